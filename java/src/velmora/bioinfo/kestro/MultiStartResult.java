package velmora.bioinfo.kestro;

/**
 * The outcome of {@link MultiStart#solve}: the best start, which starts ran and the best path.
 *
 * <p>The starts that ran are starts 0 ... {@code startsRun - 1}, with the seeds
 * {@code firstSeed} ... {@code firstSeed + startsRun - 1}; so a run that a time limit cut short
 * is repeated exactly by a multi-start of {@code startsRun} starts without the limit.
 *
 * @param best the start with the shortest path; among equally short ones, the lowest start.
 *     Its seed alone (a multi-start of one start from it) gives its path again.
 * @param startsRun how many starts ran
 * @param firstSeed the seed of start 0
 * @param path the shortest path found: when the starts improve their paths and more than one
 *     ran, the starts' paths recombined, which is never longer than the best start's and often
 *     shorter; otherwise the best start's path. Its next seed is the best start's.
 */
public record MultiStartResult(StartResult best, int startsRun, long firstSeed, OpenPath path) {}
