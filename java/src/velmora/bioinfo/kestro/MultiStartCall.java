package velmora.bioinfo.kestro;

import java.time.Duration;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;
import java.util.Optional;
import java.util.OptionalDouble;
import java.util.function.Consumer;

/**
 * One {@link MultiStart#solve} on the native engine, which calls these methods on the thread
 * that called {@code solve}, one at a time: whether to stop, the progress views, every ended
 * start and at the end the result, each as primitive arrays from which the records are built
 * here. An exception thrown here stops the run and reaches the caller of {@code solve}.
 *
 * <p>A start crosses as six longs (start, seed, next seed, improved, kicks done, stopped, the
 * booleans as 0 or 1), two doubles (the colony's length and the start's) and its path.
 */
final class MultiStartCall {
    private static final int START_LONGS = 6;
    private static final int START_DOUBLES = 2;
    private static final int RUNNING_LONGS = 5;
    private static final int RUNNING_DOUBLES = 2;

    private final Consumer<StartResult> onFinish;
    private final Consumer<MultiStartProgress> onProgress;
    private final long firstSeed;
    private MultiStartResult result;

    /**
     * @param onFinish receives each ended start; null for none
     * @param onProgress receives the progress views; null for none
     * @param firstSeed the seed of start 0, in 0 ... 2^32 - 1
     */
    MultiStartCall(Consumer<StartResult> onFinish, Consumer<MultiStartProgress> onProgress,
            long firstSeed) {
        this.onFinish = onFinish;
        this.onProgress = onProgress;
        this.firstSeed = firstSeed;
    }

    /** What the engine returned; the call must have ended without an exception. */
    MultiStartResult result() {
        return result;
    }

    /** Whether the ended starts are wanted: a start then waits until it has been heard. */
    boolean hearsStarts() {
        return onFinish != null;
    }

    boolean hearsProgress() {
        return onProgress != null;
    }

    /** Polled about every 10 ms: an interrupt of the calling thread stops the run. */
    boolean stopRequested() {
        return Thread.currentThread().isInterrupted();
    }

    /**
     * @param summary elapsed and time left in nanoseconds (-1 without a limit), starts, starts
     *     begun, starts ended, threads, kicks per start, and 1 when {@code bestLength} is one
     * @param running five longs per running start: start, seed, in colony, running nanoseconds
     *     and kicks done
     * @param runningLengths two doubles per running start: its colony's length and its best
     */
    void progress(long[] summary, double bestLength, long[] running, double[] runningLengths) {
        List<StartProgress> starts = new ArrayList<>();
        for (int k = 0; k < running.length / RUNNING_LONGS; k++) {
            int at = k * RUNNING_LONGS;
            starts.add(new StartProgress((int) running[at], running[at + 1], running[at + 2] != 0,
                    Duration.ofNanos(running[at + 3]), runningLengths[k * RUNNING_DOUBLES],
                    running[at + 4], runningLengths[k * RUNNING_DOUBLES + 1]));
        }
        Optional<Duration> timeLeft =
                summary[1] < 0 ? Optional.empty() : Optional.of(Duration.ofNanos(summary[1]));
        OptionalDouble best = summary[7] != 0 ? OptionalDouble.of(bestLength)
                : OptionalDouble.empty();
        onProgress.accept(new MultiStartProgress(Duration.ofNanos(summary[0]), timeLeft,
                (int) summary[2], (int) summary[3], (int) summary[4], (int) summary[5],
                summary[6], best, starts));
    }

    void startEnded(long[] fields, double[] lengths, int[] path) {
        onFinish.accept(start(fields, lengths, path, 0, path.length));
    }

    /** The result: the best start, the starts run, the path found and the stopped starts. */
    void solved(long[] bestFields, double[] bestLengths, int[] bestPath, int startsRun,
            int[] path, double length, long[] stoppedFields, double[] stoppedLengths,
            int[] stoppedPaths) {
        StartResult best = start(bestFields, bestLengths, bestPath, 0, bestPath.length);
        List<StartResult> stopped = new ArrayList<>();
        int n = bestPath.length;
        for (int k = 0; k < stoppedFields.length / START_LONGS; k++) {
            stopped.add(start(stoppedFields, stoppedLengths, stoppedPaths, k, n));
        }
        result = new MultiStartResult(best, startsRun, firstSeed, stopped,
                new OpenPath(path, length, best.path().nextSeed()));
    }

    /** The k-th start of these arrays, whose paths hold n nodes each. */
    private static StartResult start(long[] fields, double[] lengths, int[] paths, int k, int n) {
        int at = k * START_LONGS;
        int[] path = Arrays.copyOfRange(paths, k * n, (k + 1) * n);
        double colonyLength = lengths[k * START_DOUBLES];
        double length = lengths[k * START_DOUBLES + 1];
        return new StartResult((int) fields[at], fields[at + 1], colonyLength,
                new OpenPath(path, length, fields[at + 2]), fields[at + 3] != 0, fields[at + 4],
                fields[at + 5] != 0);
    }
}
