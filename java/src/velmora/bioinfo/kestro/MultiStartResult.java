package velmora.bioinfo.kestro;

import java.util.List;

/**
 * The outcome of {@link MultiStart#solve}: the best start and which starts ran.
 *
 * <p>The starts that ran are starts 0 ... {@code startsRun - 1}, with the seeds
 * {@code firstSeed} ... {@code firstSeed + startsRun - 1} modulo 2<sup>32</sup>. Each of them
 * either made all the kicks it was given or is one of {@code stoppedStarts}; every start,
 * stopped or not, is replayed by its seed and its {@link StartResult#kicksDone() kicksDone}
 * alone. A run that no time limit or interrupt cut short has no stopped starts.
 *
 * @param best the start with the shortest path; among equally short ones, the lowest start
 * @param startsRun how many starts ran
 * @param firstSeed the seed of start 0: the seed given to {@code solve}, modulo 2<sup>32</sup>
 * @param stoppedStarts the starts whose kicks a time limit or an interrupt stopped, in start
 *     order; at most one per thread
 */
public record MultiStartResult(StartResult best, int startsRun, long firstSeed,
        List<StartResult> stoppedStarts) {
    /**
     * A result holding its own copy of {@code stoppedStarts}.
     *
     * @param best the best start
     * @param startsRun how many starts ran
     * @param firstSeed the seed of start 0
     * @param stoppedStarts the stopped starts
     * @throws NullPointerException if {@code stoppedStarts} or one of its entries is null
     */
    public MultiStartResult {
        stoppedStarts = List.copyOf(stoppedStarts);
    }
}
