package velmora.bioinfo.kestro;

import java.util.SplittableRandom;

/**
 * Matrices for the path improver's tests, written and read through {@link #setStep} and
 * {@link #step} only, so that the direction a cell stands for is said in one place; and the
 * shortest open path by trying every order.
 */
final class PathMatrices {
    private PathMatrices() {}

    /** The cost of the step from {@code from} to {@code to}: row from, column to. */
    static double step(double[] distances, int n, int from, int to) {
        return distances[from * n + to];
    }

    static void setStep(double[] distances, int n, int from, int to, double cost) {
        distances[from * n + to] = cost;
    }

    /** The open path's length, its steps summed left to right. */
    static double measure(double[] distances, int[] path) {
        int n = path.length;
        double sum = 0.0;
        for (int k = 1; k < n; k++) {
            sum = sum + step(distances, n, path[k - 1], path[k]);
        }
        return sum;
    }

    /** A matrix whose steps, both ways for a symmetric one, are drawn from {@code values}. */
    static double[] drawn(int n, long seed, boolean symmetric, double... values) {
        SplittableRandom random = new SplittableRandom(seed);
        double[] distances = new double[n * n];
        for (int from = 0; from < n; from++) {
            for (int to = 0; to < n; to++) {
                if (from != to && (!symmetric || from < to)) {
                    double cost = values[random.nextInt(values.length)];
                    setStep(distances, n, from, to, cost);
                    if (symmetric) {
                        setStep(distances, n, to, from, cost);
                    }
                }
            }
        }
        return distances;
    }

    /** The length of the shortest open path, over all n! orders; n at most 10. */
    static double shortest(double[] distances, int n) {
        int[] path = new int[n];
        boolean[] used = new boolean[n];
        return shortestFrom(distances, n, path, used, 0);
    }

    private static double shortestFrom(double[] distances, int n, int[] path, boolean[] used,
            int placed) {
        if (placed == n) {
            return measure(distances, path);
        }
        double best = Double.POSITIVE_INFINITY;
        for (int node = 0; node < n; node++) {
            if (!used[node]) {
                used[node] = true;
                path[placed] = node;
                best = Math.min(best, shortestFrom(distances, n, path, used, placed + 1));
                used[node] = false;
            }
        }
        return best;
    }
}
