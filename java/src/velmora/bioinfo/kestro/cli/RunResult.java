package velmora.bioinfo.kestro.cli;

/**
 * One call of the chain (1-based {@code run}), which ran {@code startsRun} colonies from the seeds
 * {@code seed} to {@code seed + startsRun - 1}: the seed of the best of them, the path found and
 * the seed left for the next call. {@code colonyLength} is the best start's colony length before
 * any improvement, {@code length} that of {@code tour}, and {@code startLength} that of the best
 * start's own path, longer than {@code length} when recombining the starts' paths paid.
 */
record RunResult(int run, long seed, int startsRun, long bestSeed, int[] tour,
                 double colonyLength, double length, long nextSeed, double startLength) {
    long lastSeed() {
        return seed + startsRun - 1;
    }
}
