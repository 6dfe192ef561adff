package velmora.bioinfo.kestro;

import java.time.Duration;
import java.util.List;
import java.util.Optional;
import java.util.OptionalDouble;

/**
 * A view of a running {@link MultiStart#solve}, handed to the listener of
 * {@link MultiStart#withProgressListener}.
 *
 * @param elapsed the time since {@code solve} began
 * @param timeLeft the time left before the time limit, zero once it has passed; empty without a
 *     limit
 * @param starts the number of starts the multi-start was given
 * @param startsBegun how many starts have begun, starts 0 ... {@code startsBegun - 1}
 * @param startsEnded how many of them have ended, finished or stopped
 * @param threads the number of threads the starts run on
 * @param kicksPerStart the kicks each start is given after its first local search: 0 without
 *     kicks, {@link Long#MAX_VALUE} for kicks until the time limit or an interrupt
 * @param bestLength the length of the shortest path so far, of the ended starts and of those
 *     being improved; empty until the first colony has returned
 * @param running the starts running now, in start order
 */
public record MultiStartProgress(Duration elapsed, Optional<Duration> timeLeft, int starts,
        int startsBegun, int startsEnded, int threads, long kicksPerStart,
        OptionalDouble bestLength, List<StartProgress> running) {
    /**
     * A view holding its own copy of {@code running}.
     *
     * @param elapsed the time since {@code solve} began
     * @param timeLeft the time left, empty without a limit
     * @param starts the number of starts given
     * @param startsBegun how many starts have begun
     * @param startsEnded how many have ended
     * @param threads the number of threads
     * @param kicksPerStart the kicks each start is given
     * @param bestLength the length of the shortest path so far
     * @param running the running starts
     * @throws NullPointerException if {@code running} or one of its entries is null
     */
    public MultiStartProgress {
        running = List.copyOf(running);
    }
}
