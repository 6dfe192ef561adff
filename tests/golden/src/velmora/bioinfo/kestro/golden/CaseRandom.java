package velmora.bioinfo.kestro.golden;

/**
 * SplitMix64, the generator of the golden cases: the C++ test draws the same numbers from the
 * same seed, so both languages build the same matrices and paths.
 */
final class CaseRandom {
    private long state;

    CaseRandom(long seed) {
        state = seed;
    }

    long next() {
        state += 0x9e3779b97f4a7c15L;
        long z = (state ^ (state >>> 30)) * 0xbf58476d1ce4e5b9L;
        z = (z ^ (z >>> 27)) * 0x94d049bb133111ebL;
        return z ^ (z >>> 31);
    }

    /** A number in 0 ... bound - 1: the next draw, unsigned, modulo bound. */
    int below(int bound) {
        return (int) Long.remainderUnsigned(next(), bound);
    }
}
