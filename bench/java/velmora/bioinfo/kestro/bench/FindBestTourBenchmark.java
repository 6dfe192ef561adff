package velmora.bioinfo.kestro.bench;

import velmora.bioinfo.kestro.AntColonyJNI;

/**
 * Times findBestTour through the JVM on the native benchmark's matrices (m = 20, default
 * settings), so that the figure a Java caller sees is measured too. A call with one iteration
 * and a call with several are timed; their difference gives the cost of one iteration without
 * the call's set-up.
 */
public final class FindBestTourBenchmark {
    private static final int ANT_COUNT = 20;
    private static final int LONG_RUN = 6;
    private static final int[] SIZES = {100, 1000, 3000};

    private FindBestTourBenchmark() {}

    /** The same SplitMix64 points in [0, 1000)^2 and distances as bench/euclidean_matrix.h. */
    static double[] euclideanMatrix(int n) {
        long[] state = {20240601L};
        double[] x = new double[n];
        double[] y = new double[n];
        for (int i = 0; i < n; ++i) {
            x[i] = coordinate(state);
            y[i] = coordinate(state);
        }
        double[] distances = new double[n * n];
        for (int i = 0; i < n; ++i) {
            for (int j = 0; j < n; ++j) {
                double dx = x[i] - x[j];
                double dy = y[i] - y[j];
                distances[i * n + j] = Math.sqrt(dx * dx + dy * dy);
            }
        }
        return distances;
    }

    private static double coordinate(long[] state) {
        long z = (state[0] += 0x9e3779b97f4a7c15L);
        z = (z ^ (z >>> 30)) * 0xbf58476d1ce4e5b9L;
        z = (z ^ (z >>> 27)) * 0x94d049bb133111ebL;
        z ^= z >>> 31;
        return (double) (z >>> 11) * 0x1p-53 * 1000.0;
    }

    private static double millisecondsPerCall(double[] distances, int n, int iterations, int calls) {
        AntColonyJNI colony = new AntColonyJNI();
        colony.seed = 12345;
        int[] tour = new int[n];
        long start = System.nanoTime();
        for (int call = 0; call < calls; ++call) {
            colony.findBestTour(1.0, 5.0, 0.5, 10.0, iterations, ANT_COUNT, 1e-8, 0.005, 2.0,
                    distances, tour);
        }
        return (System.nanoTime() - start) / 1e6 / calls;
    }

    public static void main(String[] args) {
        System.out.printf("%6s %14s %14s %16s%n", "n", "T=1 ms/call", "T=" + LONG_RUN + " ms/call",
                "ms/iteration");
        for (int n : SIZES) {
            double[] distances = euclideanMatrix(n);
            int calls = n <= 100 ? 50 : 3;
            millisecondsPerCall(distances, n, 1, 1);
            double one = millisecondsPerCall(distances, n, 1, calls);
            double many = millisecondsPerCall(distances, n, LONG_RUN, calls);
            System.out.printf("%6d %14.3f %14.3f %16.3f%n", n, one, many,
                    (many - one) / (LONG_RUN - 1));
        }
    }
}
