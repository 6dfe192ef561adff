package velmora.bioinfo.kestro.cli;

/**
 * One call of the chain (1-based {@code run}), which ran {@code startsRun} colonies from the seeds
 * {@code seed} to {@code seed + startsRun - 1}: the seed of the best of them, its path and the
 * seed left for the next call. {@code colonyLength} is the colony's own length before any
 * improvement, {@code length} that of {@code tour}.
 */
record RunResult(int run, long seed, int startsRun, long bestSeed, int[] tour,
                 double colonyLength, double length, long nextSeed) {
    long lastSeed() {
        return seed + startsRun - 1;
    }
}
