package velmora.bioinfo.kestro;

import java.util.List;

/**
 * The outcome of {@link MultiStart#solve}: the best start, which starts ran and the best path.
 *
 * <p>The starts that ran are starts 0 ... {@code startsRun - 1}, with the seeds
 * {@code firstSeed} ... {@code firstSeed + startsRun - 1} modulo 2<sup>32</sup>. Each of them
 * either made all the kicks it was given or is one of {@code stoppedStarts}; every start,
 * stopped or not, is replayed by its seed and its {@link StartResult#kicksDone() kicksDone}
 * alone. A run that no time limit or interrupt cut short has no stopped starts.
 *
 * @param best the start with the shortest path; among equally short ones, the lowest start.
 *     Its seed alone (a multi-start of one start from it) gives its path again.
 * @param startsRun how many starts ran
 * @param firstSeed the seed of start 0: the seed given to {@code solve}, modulo 2<sup>32</sup>
 * @param stoppedStarts the starts whose kicks a time limit or an interrupt stopped, in start
 *     order; at most one per thread
 * @param path the shortest path found: when the starts improve their paths and more than one
 *     ran, the starts' paths recombined, which is never longer than the best start's and often
 *     shorter; otherwise the best start's path. Its next seed is the best start's.
 */
public record MultiStartResult(StartResult best, int startsRun, long firstSeed,
        List<StartResult> stoppedStarts, OpenPath path) {
    /**
     * A result holding its own copy of {@code stoppedStarts}.
     *
     * @param best the best start
     * @param startsRun how many starts ran
     * @param firstSeed the seed of start 0
     * @param stoppedStarts the stopped starts
     * @param path the shortest path found
     * @throws NullPointerException if {@code stoppedStarts} or one of its entries is null
     */
    public MultiStartResult {
        stoppedStarts = List.copyOf(stoppedStarts);
    }
}
