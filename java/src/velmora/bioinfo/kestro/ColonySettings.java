package velmora.bioinfo.kestro;

import java.util.Objects;

/**
 * The nine settings of one colony run, as an immutable value, and the calls that solve a
 * distance matrix with them.
 *
 * <p>Start from {@link #defaults()} and change what you need; every {@code with} method returns
 * a new value and leaves this one as it is:
 *
 * <pre>{@code
 * ColonySettings settings = ColonySettings.defaults().withIterationCount(300).withAntCount(40);
 * OpenPath path = settings.solve(distances, 5489L);
 * }</pre>
 *
 * <p>Which way a matrix is read: everywhere in this API ({@code solve} here,
 * {@link MultiStart}, {@link PathImprover}, the length of an {@link OpenPath}) cell (i, j), at
 * index i * n + j of a row-major array or {@code distances[i][j]} of rows, is the cost of the
 * step from node i to node j, as TSPLIB files write it. The native
 * {@link AntColonyJNI#findBestTour} alone reads it the other way round, the step from i to j at
 * index j * n + i; {@code solve} hands it the transpose of an asymmetric matrix (a copy) and a
 * symmetric one as it is.
 *
 * <p>No setting is checked when it is set: every value reaches the native library unchanged,
 * and the library refuses, with an {@link IllegalArgumentException} from {@code solve}, only
 * what it cannot run (see {@link AntColonyJNI#findBestTour}). The ranges given for each setting
 * are those in which it behaves as its description says.
 *
 * <p>Two values are equal when every setting is equal in the sense of {@link Double#compare}:
 * NaN equals NaN, and 0.0 differs from -0.0.
 */
public final class ColonySettings {
    private static final ColonySettings DEFAULTS =
            new ColonySettings(1.0, 5.0, 0.5, 10.0, 100, 20, 1e-8, 0.005, 2.0);

    private final double alpha;
    private final double beta;
    private final double trailPersistence;
    private final double depositConstant;
    private final int iterationCount;
    private final int antCount;
    private final double initialPheromone;
    private final double randomMoveRate;
    private final double eliteWeight;

    private ColonySettings(double alpha, double beta, double trailPersistence,
            double depositConstant, int iterationCount, int antCount, double initialPheromone,
            double randomMoveRate, double eliteWeight) {
        this.alpha = alpha;
        this.beta = beta;
        this.trailPersistence = trailPersistence;
        this.depositConstant = depositConstant;
        this.iterationCount = iterationCount;
        this.antCount = antCount;
        this.initialPheromone = initialPheromone;
        this.randomMoveRate = randomMoveRate;
        this.eliteWeight = eliteWeight;
    }

    /**
     * The library's defaults: alpha 1.0, beta 5.0, trailPersistence 0.5, depositConstant 10.0,
     * iterationCount 100, antCount 20, initialPheromone 1e-8, randomMoveRate 0.005 and
     * eliteWeight 2.0.
     *
     * @return the default settings
     */
    public static ColonySettings defaults() {
        return DEFAULTS;
    }

    /**
     * The power of the trail in every choice weight, truncated toward zero to an integer (1.9
     * acts as 1, 0.7 as 0, -1.5 as -1). Default 1.0. Meaningful from 0 (trails are ignored,
     * the choice follows the distances only) to about 5; the higher, the more the ants follow
     * the paths found so far.
     *
     * @return the trail exponent
     */
    public double alpha() {
        return alpha;
    }

    /**
     * The power of the inverse distance (1 / d) in every choice weight; a distance not above 0
     * counts as 1e-8. Default 5.0. Meaningful from 0 (distances are ignored) to about 10; the
     * higher, the more the ants prefer near nodes. Very high values overflow the weights of
     * short steps to infinity.
     *
     * @return the distance exponent
     */
    public double beta() {
        return beta;
    }

    /**
     * The share of every trail kept from one iteration to the next, before the new deposits.
     * Default 0.5. Meaningful from 0 (every iteration forgets the previous ones) to 1 (trails
     * never fade).
     *
     * @return the trail persistence
     */
    public double trailPersistence() {
        return trailPersistence;
    }

    /**
     * What an ant deposits on each step of its path: this divided by the path's length. Default
     * 10.0. Meaningful above 0; what counts is its size relative to {@link #initialPheromone()}.
     *
     * @return the deposit constant
     */
    public double depositConstant() {
        return depositConstant;
    }

    /**
     * The number of iterations; each one lets every ant build a path. Default 100. At least 1
     * when there is more than one node; the run time grows in proportion.
     *
     * @return the iteration count
     */
    public int iterationCount() {
        return iterationCount;
    }

    /**
     * The number of ants, each building one path per iteration. Default 20. At least 1 when
     * there is more than one node, never negative; the run time grows in proportion.
     *
     * @return the ant count
     */
    public int antCount() {
        return antCount;
    }

    /**
     * The value of every trail before the first iteration. Default 1e-8. Meaningful above 0 and
     * small compared with the deposits, so that the first paths found soon dominate.
     *
     * @return the initial trail
     */
    public double initialPheromone() {
        return initialPheromone;
    }

    /**
     * The chance that a weighted choice picks the next node uniformly at random instead.
     * Default 0.005. Meaningful from 0 to 1; 0, -0.0 and NaN turn random moves off, 1 or more
     * makes every weighted choice random.
     *
     * @return the random move rate
     */
    public double randomMoveRate() {
        return randomMoveRate;
    }

    /**
     * The weight of the extra deposit on the best path so far: each iteration lays
     * {@code eliteWeight * depositConstant / best length} on it. Default 2.0. Meaningful from 0
     * up; 0, a negative value or NaN skips the extra deposit.
     *
     * @return the elite weight
     */
    public double eliteWeight() {
        return eliteWeight;
    }

    /**
     * These settings with another {@link #alpha()}.
     *
     * @param alpha the trail exponent
     * @return the changed settings
     */
    public ColonySettings withAlpha(double alpha) {
        return new ColonySettings(alpha, beta, trailPersistence, depositConstant, iterationCount,
                antCount, initialPheromone, randomMoveRate, eliteWeight);
    }

    /**
     * These settings with another {@link #beta()}.
     *
     * @param beta the distance exponent
     * @return the changed settings
     */
    public ColonySettings withBeta(double beta) {
        return new ColonySettings(alpha, beta, trailPersistence, depositConstant, iterationCount,
                antCount, initialPheromone, randomMoveRate, eliteWeight);
    }

    /**
     * These settings with another {@link #trailPersistence()}.
     *
     * @param trailPersistence the share of every trail kept per iteration
     * @return the changed settings
     */
    public ColonySettings withTrailPersistence(double trailPersistence) {
        return new ColonySettings(alpha, beta, trailPersistence, depositConstant, iterationCount,
                antCount, initialPheromone, randomMoveRate, eliteWeight);
    }

    /**
     * These settings with another {@link #depositConstant()}.
     *
     * @param depositConstant the deposit of an ant times its path's length
     * @return the changed settings
     */
    public ColonySettings withDepositConstant(double depositConstant) {
        return new ColonySettings(alpha, beta, trailPersistence, depositConstant, iterationCount,
                antCount, initialPheromone, randomMoveRate, eliteWeight);
    }

    /**
     * These settings with another {@link #iterationCount()}.
     *
     * @param iterationCount the number of iterations
     * @return the changed settings
     */
    public ColonySettings withIterationCount(int iterationCount) {
        return new ColonySettings(alpha, beta, trailPersistence, depositConstant, iterationCount,
                antCount, initialPheromone, randomMoveRate, eliteWeight);
    }

    /**
     * These settings with another {@link #antCount()}.
     *
     * @param antCount the number of ants
     * @return the changed settings
     */
    public ColonySettings withAntCount(int antCount) {
        return new ColonySettings(alpha, beta, trailPersistence, depositConstant, iterationCount,
                antCount, initialPheromone, randomMoveRate, eliteWeight);
    }

    /**
     * These settings with another {@link #initialPheromone()}.
     *
     * @param initialPheromone the trail before the first iteration
     * @return the changed settings
     */
    public ColonySettings withInitialPheromone(double initialPheromone) {
        return new ColonySettings(alpha, beta, trailPersistence, depositConstant, iterationCount,
                antCount, initialPheromone, randomMoveRate, eliteWeight);
    }

    /**
     * These settings with another {@link #randomMoveRate()}.
     *
     * @param randomMoveRate the chance of a uniformly random choice
     * @return the changed settings
     */
    public ColonySettings withRandomMoveRate(double randomMoveRate) {
        return new ColonySettings(alpha, beta, trailPersistence, depositConstant, iterationCount,
                antCount, initialPheromone, randomMoveRate, eliteWeight);
    }

    /**
     * These settings with another {@link #eliteWeight()}.
     *
     * @param eliteWeight the weight of the extra deposit on the best path so far
     * @return the changed settings
     */
    public ColonySettings withEliteWeight(double eliteWeight) {
        return new ColonySettings(alpha, beta, trailPersistence, depositConstant, iterationCount,
                antCount, initialPheromone, randomMoveRate, eliteWeight);
    }

    /**
     * Runs one colony with these settings on a row-major matrix: cell (i, j) at index
     * i * n + j is the cost of the step from node i to node j. The library reads its matrix the
     * other way round (see {@link AntColonyJNI#findBestTour}); this call hands it the transpose
     * of an asymmetric matrix, copied, and a symmetric matrix as it is.
     *
     * <p>Thread-safe: the call uses an {@link AntColonyJNI} of its own and never writes
     * {@code distances}. Equal settings, matrices and seeds give equal paths, bit for bit.
     *
     * @param distances the n x n matrix; its length must be the square of n, at least 1
     * @param seed the seed of the run (only its low 32 bits count)
     * @return the best path found, its length (the sum of {@code distances[a * n + b]} over
     *     its steps from a to b) and the seed for a next run
     * @throws NullPointerException if {@code distances} is null
     * @throws IllegalArgumentException if the length of {@code distances} is not a square
     *     above 0, or the library refuses the run (see {@link AntColonyJNI#findBestTour})
     * @throws OutOfMemoryError if the colony does not fit into native memory (checked first
     *     as for {@link MultiStart#coloniesAtOnce}), or the copy of an asymmetric matrix into
     *     the heap
     */
    public OpenPath solve(double[] distances, long seed) {
        int n = MatrixArguments.nodeCount(distances);
        NativeMemory.requireOneColony(n, antCount, Double.BYTES * (long) n * n);
        return run(MatrixArguments.forLibrary(distances, n), n, seed);
    }

    /**
     * Runs one colony with these settings on a matrix given by rows: {@code distances[i][j]} is
     * the cost of the step from node i to node j. Otherwise as {@link #solve(double[], long)}.
     *
     * @param distances the n rows of n entries each, n at least 1
     * @param seed the seed of the run (only its low 32 bits count)
     * @return the best path found, its length and the seed for a next run
     * @throws NullPointerException if {@code distances} or one of its rows is null
     * @throws IllegalArgumentException if there are no rows, a row's length differs from the
     *     number of rows, or the library refuses the run
     * @throws OutOfMemoryError if the colony does not fit into native memory (checked first
     *     as for {@link MultiStart#coloniesAtOnce}), or the rows do not fit into one array of
     *     the heap
     */
    public OpenPath solve(double[][] distances, long seed) {
        double[] cells = MatrixArguments.rowMajor(distances);
        NativeMemory.requireOneColony(distances.length, antCount, 0);
        return run(MatrixArguments.forLibraryInPlace(cells, distances.length), distances.length,
                seed);
    }

    /**
     * The real-valued settings in the order the native engine takes them: alpha, beta, trail
     * persistence, deposit constant, initial pheromone, random move rate and elite weight.
     */
    double[] realSettings() {
        return new double[] {alpha, beta, trailPersistence, depositConstant, initialPheromone,
                randomMoveRate, eliteWeight};
    }

    /**
     * One colony on a matrix already in the library's convention (see
     * {@link MatrixArguments#forLibrary}).
     */
    OpenPath run(double[] libraryMatrix, int n, long seed) {
        AntColonyJNI colony = new AntColonyJNI(seed);
        int[] tour = new int[n];
        double length = colony.findBestTour(alpha, beta, trailPersistence, depositConstant,
                iterationCount, antCount, initialPheromone, randomMoveRate, eliteWeight,
                libraryMatrix, tour);
        return new OpenPath(tour, length, colony.seed);
    }

    @Override
    public boolean equals(Object other) {
        return other instanceof ColonySettings o
                && Double.compare(alpha, o.alpha) == 0
                && Double.compare(beta, o.beta) == 0
                && Double.compare(trailPersistence, o.trailPersistence) == 0
                && Double.compare(depositConstant, o.depositConstant) == 0
                && iterationCount == o.iterationCount
                && antCount == o.antCount
                && Double.compare(initialPheromone, o.initialPheromone) == 0
                && Double.compare(randomMoveRate, o.randomMoveRate) == 0
                && Double.compare(eliteWeight, o.eliteWeight) == 0;
    }

    @Override
    public int hashCode() {
        return Objects.hash(alpha, beta, trailPersistence, depositConstant, iterationCount,
                antCount, initialPheromone, randomMoveRate, eliteWeight);
    }

    @Override
    public String toString() {
        return "ColonySettings[alpha=" + alpha + ", beta=" + beta
                + ", trailPersistence=" + trailPersistence
                + ", depositConstant=" + depositConstant
                + ", iterationCount=" + iterationCount + ", antCount=" + antCount
                + ", initialPheromone=" + initialPheromone
                + ", randomMoveRate=" + randomMoveRate + ", eliteWeight=" + eliteWeight + "]";
    }
}
