package velmora.bioinfo.kestro;

/**
 * The outcome of {@link MultiStart#solve}: the best start and which starts ran.
 *
 * <p>The starts that ran are starts 0 ... {@code startsRun - 1}, with the seeds
 * {@code firstSeed} ... {@code firstSeed + startsRun - 1}; so a run that a time limit cut short
 * is repeated exactly by a multi-start of {@code startsRun} starts without the limit.
 *
 * @param best the start with the shortest path; among equally short ones, the lowest start
 * @param startsRun how many starts ran
 * @param firstSeed the seed of start 0
 */
public record MultiStartResult(StartResult best, int startsRun, long firstSeed) {}
