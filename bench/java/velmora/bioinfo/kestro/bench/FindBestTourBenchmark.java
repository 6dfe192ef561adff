package velmora.bioinfo.kestro.bench;

import velmora.bioinfo.kestro.AntColonyJNI;

/**
 * Times whole findBestTour calls through the JVM on the native benchmark's matrices (m = 20,
 * default settings): 100 iterations for 100 and 1000 nodes, 20 for 3000, as the native
 * WholeCallSpeedUp benchmark runs them, so that the figure a Java caller sees can be set beside the
 * reference solver's. Reports the median of several calls after one warm-up call.
 */
public final class FindBestTourBenchmark {
    private static final int ANT_COUNT = 20;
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

    private static double millisecondsOfCall(double[] distances, int n, int iterations) {
        AntColonyJNI colony = new AntColonyJNI();
        colony.seed = 12345;
        int[] tour = new int[n];
        long start = System.nanoTime();
        colony.findBestTour(1.0, 5.0, 0.5, 10.0, iterations, ANT_COUNT, 1e-8, 0.005, 2.0,
                distances, tour);
        return (System.nanoTime() - start) / 1e6;
    }

    public static void main(String[] args) {
        System.out.printf("%6s %11s %18s%n", "n", "iterations", "median ms/call");
        for (int n : SIZES) {
            double[] distances = euclideanMatrix(n);
            int iterations = n > 1000 ? 20 : 100;
            int calls = n <= 100 ? 21 : 5;
            millisecondsOfCall(distances, n, iterations);
            double[] times = new double[calls];
            for (int call = 0; call < calls; ++call) {
                times[call] = millisecondsOfCall(distances, n, iterations);
            }
            java.util.Arrays.sort(times);
            System.out.printf("%6d %11d %18.3f%n", n, iterations, times[calls / 2]);
        }
    }
}
