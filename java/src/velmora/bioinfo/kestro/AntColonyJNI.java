package velmora.bioinfo.kestro;

/**
 * Finds a short open path through n nodes (every node visited once, no edge back to the start)
 * by ant colony optimisation, in native code.
 *
 * <p>Each call is self-contained: it builds a colony from the arguments and the low 32 bits of
 * {@link #seed}, runs it and leaves the next seed behind. Equal arguments and equal seeds give
 * equal paths, lengths and next seeds, bit for bit. The object holds no other state; calls on
 * different objects may run at the same time on different threads. No lock is taken on the
 * object, so two simultaneous calls on one object may start from the same seed.
 *
 * <p>Loading this class loads the native library: the copy packaged in the jar beside this class
 * for the running platform, or the one on {@code java.library.path} when the jar carries none
 * for it or the system property {@code kestro.native.useLibraryPath} is {@code true}.
 */
public class AntColonyJNI {
    static {
        NativeLibraryLoader.load(NativeLibraryLoader.LIBRARY_NAME,
                () -> new AntColonyJNI().findBestTour(0, 0, 0, 0, 0, 0, 0, 0, 0, null, null));
    }

    /**
     * The seed of the next call. Only its low 32 bits are used, so seeds that differ only in the
     * upper bits give identical calls, and -1 acts as 4294967295. Every successful call
     * overwrites it with the colony's next 32-bit random output, zero-extended, which lies in
     * 0 ... 4294967295; a series of calls thus draws a chain of random streams. A failed call
     * leaves it unchanged.
     */
    public long seed;

    /** An object whose first call starts from seed 0. */
    public AntColonyJNI() {}

    /**
     * An object whose first call starts from the given seed.
     *
     * @param seed the initial value of {@link #seed}
     */
    public AntColonyJNI(long seed) {
        this.seed = seed;
    }

    /**
     * Runs one colony and writes the best open path it found into {@code tour}.
     *
     * <p>n is {@code tour.length}. After a successful call {@code tour} holds each node index
     * 0 ... n-1 once, first node first, the result is the path's length (the sum, in path order,
     * of {@code distances[next * n + previous]} over its n-1 steps) and {@link #seed} holds the
     * next seed. For n = 1 the path is [0] and the result 0.0, or {@link Double#MAX_VALUE} when
     * {@code iterationCount} or {@code antCount} is below 1 (no path was measured).
     *
     * <p>A call that throws returns -1.0 and leaves {@code tour}, {@code distances} and
     * {@link #seed} unchanged.
     *
     * @param alpha the integer power of the trail in each choice weight (truncated toward zero)
     * @param beta the power of the inverse distance in each choice weight
     * @param trailPersistence the share of every trail kept from one iteration to the next
     * @param depositConstant the deposit of an ant: this divided by its path's length
     * @param iterationCount the number of iterations; at least 1 when n &gt; 1
     * @param antCount the number of ants per iteration; not negative, and at least 1 when n &gt; 1
     * @param initialPheromone the value of every trail before the first iteration
     * @param randomMoveRate the chance that a move picks the next node uniformly at random
     * @param eliteWeight the weight of the extra deposit on the best path so far
     * @param distances the n x n distance matrix, row-major, read the other way round from the
     *     rest of the API: the step from node a to node b costs {@code distances[b * n + a]}
     *     (see {@link ColonySettings}); entries beyond n * n are ignored; never written
     * @param tour receives the path; its length is n, at least 1
     * @return the length of the best path found, or -1.0 when the call throws
     * @throws NoSuchFieldError if the object's class has no long field {@code seed}
     * @throws NullPointerException if {@code distances} or {@code tour} is null
     * @throws IllegalArgumentException if {@code tour} is empty, {@code distances} holds fewer
     *     than n * n entries, {@code antCount} is negative, n &gt; 1 with {@code iterationCount}
     *     or {@code antCount} below 1, or no ant found a path of finite length below
     *     {@link Double#MAX_VALUE}
     * @throws OutOfMemoryError if the colony does not fit into native memory or the JVM cannot
     *     pin an array
     */
    public native double findBestTour(double alpha, double beta, double trailPersistence,
            double depositConstant, int iterationCount, int antCount, double initialPheromone,
            double randomMoveRate, double eliteWeight, double[] distances, int[] tour);
}
