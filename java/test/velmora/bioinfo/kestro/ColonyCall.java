package velmora.bioinfo.kestro;

import java.util.Arrays;
import java.util.SplittableRandom;

/** The arguments of one findBestTour call, starting from the golden case, and its outcome. */
final class ColonyCall {
    static final double[] GOLDEN_DISTANCES = {
        0, 3, 4, 2, 7, 5,
        3, 0, 4, 6, 3, 8,
        4, 4, 0, 5, 8, 6,
        2, 6, 5, 0, 6, 4,
        7, 3, 8, 6, 0, 9,
        5, 8, 6, 4, 9, 0,
    };
    static final long GOLDEN_SEED = 12345;
    static final int[] GOLDEN_TOUR = {4, 1, 0, 3, 5, 2};
    static final long GOLDEN_LENGTH_BITS = 0x4032000000000000L;
    static final long GOLDEN_NEXT_SEED = 3010035782L;

    double alpha = 1;
    double beta = 2;
    double trailPersistence = 0.5;
    double depositConstant = 10;
    int iterationCount = 20;
    int antCount = 8;
    double initialPheromone = 1e-8;
    double randomMoveRate = 0.05;
    double eliteWeight = 2;
    double[] distances = GOLDEN_DISTANCES.clone();
    int[] tour = new int[6];

    /** What a call leaves behind: the written tour, the result's bits and the object's seed. */
    record Outcome(int[] tour, long lengthBits, long seed) {
        @Override
        public boolean equals(Object other) {
            return other instanceof Outcome o && Arrays.equals(tour, o.tour)
                    && lengthBits == o.lengthBits && seed == o.seed;
        }

        @Override
        public int hashCode() {
            return Arrays.hashCode(tour) ^ Long.hashCode(lengthBits) ^ Long.hashCode(seed);
        }

        @Override
        public String toString() {
            return Arrays.toString(tour) + " length " + Double.longBitsToDouble(lengthBits)
                    + " seed " + seed;
        }
    }

    /** A random asymmetric instance of n nodes with distances in [1, 100). */
    static ColonyCall random(int n, long instanceSeed) {
        SplittableRandom random = new SplittableRandom(instanceSeed);
        ColonyCall call = new ColonyCall();
        call.distances = new double[n * n];
        for (int i = 0; i < n * n; i++) {
            call.distances[i] = i % (n + 1) == 0 ? 0.0 : random.nextDouble(1, 100);
        }
        call.tour = new int[n];
        return call;
    }

    /**
     * The n x n row-major matrix with its rows and columns swapped: what findBestTour, which
     * reads the step from a to b at index b * n + a, must get for a matrix read row = from.
     */
    static double[] transposed(double[] cells, int n) {
        double[] transposed = new double[n * n];
        for (int i = 0; i < n; i++) {
            for (int j = 0; j < n; j++) {
                transposed[j * n + i] = cells[i * n + j];
            }
        }
        return transposed;
    }

    ColonyCall withNodes(int n) {
        tour = new int[n];
        return this;
    }

    ColonyCall withCounts(int iterations, int ants) {
        iterationCount = iterations;
        antCount = ants;
        return this;
    }

    ColonyCall filledWith(double distance) {
        Arrays.fill(distances, distance);
        return this;
    }

    double on(AntColonyJNI colony) {
        return colony.findBestTour(alpha, beta, trailPersistence, depositConstant, iterationCount,
                antCount, initialPheromone, randomMoveRate, eliteWeight, distances, tour);
    }

    /** The arguments in declaration order, for a call through reflection. */
    Object[] arguments() {
        return new Object[] {alpha, beta, trailPersistence, depositConstant, iterationCount,
            antCount, initialPheromone, randomMoveRate, eliteWeight, distances, tour};
    }

    /** Runs the call on a fresh object holding the given seed. */
    Outcome outcome(long seed) {
        AntColonyJNI colony = new AntColonyJNI(seed);
        double length = on(colony);
        return new Outcome(tour.clone(), Double.doubleToRawLongBits(length), colony.seed);
    }

    /** The open path's length: each step reads the row of the node reached, the column left. */
    double measure(int[] path) {
        int n = path.length;
        double sum = 0.0;
        for (int k = 1; k < n; k++) {
            sum = sum + distances[path[k] * n + path[k - 1]];
        }
        return sum;
    }
}
