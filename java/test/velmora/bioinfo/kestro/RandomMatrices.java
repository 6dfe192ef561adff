package velmora.bioinfo.kestro;

import java.util.SplittableRandom;

/** Distance matrices the tests draw from a seed. */
final class RandomMatrices {
    private RandomMatrices() {
    }

    /** Distances between n random points of the unit square, row-major. */
    static double[] euclidean(int n, long seed) {
        SplittableRandom random = new SplittableRandom(seed);
        double[] x = random.doubles(n).toArray();
        double[] y = random.doubles(n).toArray();
        double[] distances = new double[n * n];
        for (int i = 0; i < n; i++) {
            for (int j = 0; j < n; j++) {
                distances[i * n + j] = Math.hypot(x[i] - x[j], y[i] - y[j]);
            }
        }
        return distances;
    }
}
