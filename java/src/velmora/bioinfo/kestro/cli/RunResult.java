package velmora.bioinfo.kestro.cli;

/** One call of the solver: the seed it started from, the path it found and the seed it left. */
record RunResult(long seed, int[] tour, double length, long nextSeed) {
}
