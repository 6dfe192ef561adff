package velmora.bioinfo.kestro.bench;

import java.util.Arrays;
import java.util.concurrent.ExecutionException;
import java.util.concurrent.ForkJoinPool;

/**
 * The benchmark's reference: nearest neighbour from a start node, then plain 2-opt for open
 * paths (every segment reversal, prefixes and suffixes included, first improvement, until none
 * improves), the best over the given start nodes. Costs follow the Java API: a step from a to b
 * costs {@code distances[a * n + b]}; on an asymmetric matrix a reversal's gain includes the
 * reversed segment, so the gain is always exact.
 */
final class NearestNeighbourTwoOpt {
    private static final double MIN_GAIN = 1e-9;

    private final double[] distances;
    private final int n;
    private final boolean symmetric;

    NearestNeighbourTwoOpt(double[] distances) {
        this.distances = distances;
        this.n = (int) Math.round(Math.sqrt(distances.length));
        this.symmetric = isSymmetric();
    }

    /** The shortest path over the given start nodes, computed on {@code threads} threads. */
    double bestLength(int[] startNodes, int threads) throws InterruptedException {
        ForkJoinPool pool = new ForkJoinPool(threads);
        try {
            return pool.submit(() -> Arrays.stream(startNodes).parallel()
                    .mapToDouble(this::lengthFrom).min().orElseThrow()).get();
        } catch (ExecutionException e) {
            throw new IllegalStateException(e.getCause());
        } finally {
            pool.shutdown();
        }
    }

    private double lengthFrom(int start) {
        int[] path = nearestNeighbourPath(start);
        twoOpt(path);
        return length(path);
    }

    int[] nearestNeighbourPath(int start) {
        boolean[] placed = new boolean[n];
        int[] path = new int[n];
        path[0] = start;
        placed[start] = true;
        for (int k = 1; k < n; k++) {
            int from = path[k - 1];
            int nearest = -1;
            for (int to = 0; to < n; to++) {
                if (!placed[to] && (nearest < 0 || cost(from, to) < cost(from, nearest))) {
                    nearest = to;
                }
            }
            path[k] = nearest;
            placed[nearest] = true;
        }
        return path;
    }

    void twoOpt(int[] path) {
        boolean improved = true;
        while (improved) {
            improved = false;
            for (int i = 0; i < n - 1; i++) {
                for (int j = i + 1; j < n; j++) {
                    if (reversalGain(path, i, j) > MIN_GAIN) {
                        reverse(path, i, j);
                        improved = true;
                    }
                }
            }
        }
    }

    /** How much shorter the path gets when positions i ... j are reversed. */
    private double reversalGain(int[] path, int i, int j) {
        double before = 0.0;
        double after = 0.0;
        if (i > 0) {
            before += cost(path[i - 1], path[i]);
            after += cost(path[i - 1], path[j]);
        }
        if (j < n - 1) {
            before += cost(path[j], path[j + 1]);
            after += cost(path[i], path[j + 1]);
        }
        if (!symmetric) {
            for (int k = i; k < j; k++) {
                before += cost(path[k], path[k + 1]);
                after += cost(path[k + 1], path[k]);
            }
        }
        return before - after;
    }

    private static void reverse(int[] path, int i, int j) {
        for (; i < j; i++, j--) {
            int swap = path[i];
            path[i] = path[j];
            path[j] = swap;
        }
    }

    /** The length as the library measures it: the steps summed in path order. */
    double length(int[] path) {
        double sum = 0.0;
        for (int k = 1; k < n; k++) {
            sum = sum + cost(path[k - 1], path[k]);
        }
        return sum;
    }

    private double cost(int from, int to) {
        return distances[from * n + to];
    }

    private boolean isSymmetric() {
        for (int i = 0; i < n; i++) {
            for (int j = i + 1; j < n; j++) {
                if (distances[i * n + j] != distances[j * n + i]) {
                    return false;
                }
            }
        }
        return true;
    }
}
