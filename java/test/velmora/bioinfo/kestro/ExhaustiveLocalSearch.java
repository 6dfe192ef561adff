package velmora.bioinfo.kestro;

import java.util.Arrays;

/**
 * A slow, complete local search for small cases: the path is a cycle through a joint node n,
 * and every reversal of one stretch of the cycle or of two stretches side by side, and every
 * move of a segment, in either direction, to every gap is tried, in any matrix, until none
 * gives a path measured strictly shorter. Its moves include all those of {@link PathImprover},
 * so a path it leaves behind admits none of them.
 */
final class ExhaustiveLocalSearch {
    private final double[] distances;
    private final int n;
    private int[] cycle;
    private double length;

    private ExhaustiveLocalSearch(double[] distances, int[] path) {
        this.distances = distances;
        this.n = path.length;
        this.cycle = Arrays.copyOf(path, n + 1);
        cycle[n] = n;
        this.length = measure(cycle);
    }

    /** A local optimum reached from {@code path}. */
    static int[] localOptimum(double[] distances, int[] path) {
        ExhaustiveLocalSearch search = new ExhaustiveLocalSearch(distances, path);
        boolean moved = true;
        while (moved) {
            moved = search.takeReversals() || search.takeSegmentMove();
        }
        return search.pathOf(search.cycle);
    }

    /** Reverses one stretch, or two stretches side by side (the second may be empty). */
    private boolean takeReversals() {
        int m = cycle.length;
        for (int start = 0; start < m; start++) {
            for (int count = 2; count < m; count++) {
                for (int secondCount = 0; count + secondCount < m; secondCount++) {
                    int[] candidate = cycle.clone();
                    reverse(candidate, start, count);
                    reverse(candidate, start + count, secondCount);
                    if (take(candidate)) {
                        return true;
                    }
                }
            }
        }
        return false;
    }

    private static void reverse(int[] someCycle, int start, int count) {
        int m = someCycle.length;
        for (int k = 0; k < count / 2; k++) {
            int i = (start + k) % m;
            int j = (start + count - 1 - k) % m;
            int node = someCycle[i];
            someCycle[i] = someCycle[j];
            someCycle[j] = node;
        }
    }

    private boolean takeSegmentMove() {
        int m = cycle.length;
        for (int start = 0; start < m; start++) {
            for (int count = 1; count <= m - 2; count++) {
                int[] rest = new int[m - count];
                for (int k = 0; k < rest.length; k++) {
                    rest[k] = cycle[(start + count + k) % m];
                }
                for (int gap = 0; gap < rest.length - 1; gap++) {
                    if (take(inserted(rest, gap, start, count, false))
                            || take(inserted(rest, gap, start, count, true))) {
                        return true;
                    }
                }
            }
        }
        return false;
    }

    private int[] inserted(int[] rest, int gap, int start, int count, boolean reversed) {
        int m = cycle.length;
        int[] candidate = new int[m];
        int at = 0;
        for (int k = 0; k <= gap; k++) {
            candidate[at++] = rest[k];
        }
        for (int k = 0; k < count; k++) {
            candidate[at++] = cycle[(start + (reversed ? count - 1 - k : k)) % m];
        }
        for (int k = gap + 1; k < rest.length; k++) {
            candidate[at++] = rest[k];
        }
        return candidate;
    }

    private boolean take(int[] candidate) {
        double candidateLength = measure(candidate);
        if (candidateLength < length) {
            cycle = candidate;
            length = candidateLength;
            return true;
        }
        return false;
    }

    private double measure(int[] someCycle) {
        return measure(distances, pathOf(someCycle));
    }

    /** The open path's length, row = from: its steps summed left to right. */
    static double measure(double[] distances, int[] path) {
        int n = path.length;
        double sum = 0.0;
        for (int k = 1; k < n; k++) {
            sum = sum + distances[path[k - 1] * n + path[k]];
        }
        return sum;
    }

    private int[] pathOf(int[] someCycle) {
        int joint = 0;
        while (someCycle[joint] != n) {
            joint++;
        }
        int[] path = new int[n];
        for (int k = 0; k < n; k++) {
            path[k] = someCycle[(joint + 1 + k) % someCycle.length];
        }
        return path;
    }
}
