package velmora.bioinfo.kestro;

/**
 * The native search engine: the local search, the lower bound and the whole multi-start, in the
 * library {@value NativeLibraryLoader#ENGINE_LIBRARY_NAME}. Matrices are read row = from, as
 * everywhere in this API, and cross into native memory once per call.
 *
 * <p>The callers check every argument first, with the messages the API gives; the native side
 * checks them again and throws rather than crash on any it is handed.
 */
final class SearchEngine {
    static {
        NativeLibraryLoader.load(NativeLibraryLoader.ENGINE_LIBRARY_NAME,
                SearchEngine::bindEntries);
    }

    private SearchEngine() {}

    /**
     * Rewrites {@code tour} into a local optimum, then kicks it {@code kicks} times seeded by
     * {@code seed}; never longer than before. {@code first} and {@code last} are the fixed ends,
     * {@link PathEnds#FREE} for a free one; every argument here and below checked as in C++.
     *
     * @return the length of the path left in {@code tour}
     */
    static native double improve(double[] distances, int[] tour, long kicks, long seed,
            int first, int last);

    static native double lowerBound(double[] distances, int nodeCount, int first, int last);

    /**
     * How many colonies a solve with these settings runs at once, or an OutOfMemoryError naming
     * the limit that is short when not even one fits.
     *
     * @param colony the colony's real settings, {@link ColonySettings#realSettings()}
     * @param kicks the kicks of each start, negative when the starts are not improved
     * @param reservedBytes the heap that the call itself will allocate
     */
    static native int coloniesAtOnce(int nodeCount, double[] colony, int iterationCount,
            int antCount, int starts, int threads, long kicks, long reservedBytes);

    /**
     * Runs the starts, telling {@code call} of the progress and of every ended start on this
     * thread and handing it the result; a Java exception thrown by {@code call} stops the run
     * and is thrown again from here.
     *
     * @param limitNanos the time limit, negative for none
     */
    static native void solve(double[] distances, int nodeCount, long seed, double[] colony,
            int iterationCount, int antCount, int starts, int threads, long kicks,
            long limitNanos, long reservedBytes, int first, int last, MultiStartCall call);

    /** Binds every native method: each refuses these arguments at once. */
    private static void bindEntries() {
        bound(() -> improve(null, null, 0, 0, PathEnds.FREE, PathEnds.FREE));
        bound(() -> lowerBound(null, 1, PathEnds.FREE, PathEnds.FREE));
        bound(() -> coloniesAtOnce(1, null, 0, 0, 1, 1, -1, 0));
        bound(() -> solve(null, 1, 0, null, 0, 0, 1, 1, -1, -1, 0, PathEnds.FREE, PathEnds.FREE,
                null));
    }

    private static void bound(Runnable refusedCall) {
        try {
            refusedCall.run();
        } catch (RuntimeException refused) {
            // The entry is there: it refused the call.
        }
    }
}
