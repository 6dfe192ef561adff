package velmora.bioinfo.kestro;

import velmora.bioinfo.kestro.search.SearchMonitor;
import velmora.bioinfo.kestro.search.SearchOutcome;

/**
 * Shortens an open path, such as one {@link AntColonyJNI#findBestTour} returns, by local
 * search: 2-opt (reversing a stretch of the path, its prefix or its suffix included), Or-opt
 * (moving a segment of one to three nodes elsewhere, turned round too when the matrix is
 * symmetric) and two 3-opt moves (moving a longer segment; reversing two stretches side by
 * side, for a symmetric matrix), looking only at the nearest nodes of each node; and
 * optionally by rounds of random kicks, each followed by a new local search that leaves out
 * the longer segments.
 *
 * <p>With n = {@code tour.length}, {@code distances} holds the n x n matrix row-major, row = from:
 * a step from node a to node b costs {@code distances[a * n + b]}, as for
 * {@link ColonySettings#solve(double[], long)}, and a path's length is the sum of its n - 1 steps
 * in path order, left to right, from 0.0. Under an asymmetric matrix (some cell (i, j) differs
 * from (j, i) by {@link Double#compare}) a reversal is weighed with the cost of its inside in
 * the new direction, and only up to a stretch of 50 nodes; segments keep their direction.
 * Neither end of the path is held in place: the new path may start and end at any nodes, and
 * under a symmetric matrix it may come back read backwards.
 *
 * <p>Never longer: the returned path's length, measured as above, is at most the length of the
 * path passed in, with a NaN length ranking after every other, +infinity included. A path of
 * length +infinity or NaN may thus come back finite; whatever the search finds that ranks after
 * the input is dropped, and the input comes back unchanged. A move is taken only when its gain
 * is clear of rounding, never in exchange of one infinite or NaN step for another, so the
 * search ends on every matrix. Equal arguments give equal results; the methods keep no state
 * and may run on many threads at once.
 */
public final class PathImprover {
    private PathImprover() {}

    /**
     * Rewrites {@code tour} into a local optimum of the moves, never longer than before.
     *
     * @param distances the n x n distance matrix, row-major, the step from i to j at index
     *     i * n + j; never written
     * @param tour the path, each node 0 ... n-1 once, first node first; receives the new path
     * @return the length of the path left in {@code tour}
     * @throws NullPointerException if {@code distances} or {@code tour} is null
     * @throws IllegalArgumentException if {@code tour} is empty or not a permutation of
     *     0 ... n-1, or {@code distances} does not hold exactly n * n entries; {@code tour} is
     *     then unchanged
     */
    public static double improve(double[] distances, int[] tour) {
        return improve(distances, tour, 0, 0L);
    }

    /**
     * Rewrites {@code tour} into a local optimum, then {@code rounds} times reverses the order
     * of three neighbouring segments of at most 30 nodes each at a random place (B C D becomes
     * D C B), searches again around the change, and keeps the result when it is strictly
     * shorter than the best so far; paths of fewer than three nodes get no kicks. The
     * random places come from {@code seed} alone, so equal arguments give equal results on
     * every JVM. With {@code rounds} = 0 this is {@link #improve(double[], int[])}.
     *
     * @param distances the n x n distance matrix, as for {@link #improve(double[], int[])}
     * @param tour the path; receives the new path
     * @param rounds the number of kicks, not negative
     * @param seed the seed of the kicks
     * @return the length of the path left in {@code tour}
     * @throws NullPointerException if {@code distances} or {@code tour} is null
     * @throws IllegalArgumentException if {@code tour} is empty or not a permutation of
     *     0 ... n-1, {@code distances} does not hold exactly n * n entries, or
     *     {@code rounds} is negative; {@code tour} is then unchanged
     */
    public static double improve(double[] distances, int[] tour, int rounds, long seed) {
        if (rounds < 0) {
            checkArrays(distances, tour);
            throw new IllegalArgumentException("rounds must not be negative, got " + rounds);
        }
        return improve(distances, tour, rounds, seed, SearchMonitor.NONE).length();
    }

    /**
     * {@link #improve(double[], int[], int, long)} under a monitor that may stop the kicks early
     * and hears of each one; a search it stops leaves the path that the same call with
     * {@link SearchOutcome#kicksDone()} kicks leaves.
     */
    static SearchOutcome improve(double[] distances, int[] tour, long kicks, long seed,
            SearchMonitor monitor) {
        checkArrays(distances, tour);
        checkPermutation(tour);
        DistanceMatrix matrix = new DistanceMatrix(distances, tour.length);
        double inputLength = matrix.measure(tour);
        if (tour.length < 2) {
            return new SearchOutcome(inputLength, 0, false);
        }
        int[] path = new int[tour.length];
        SearchOutcome outcome = search(matrix, tour, path, kicks, seed, monitor);
        if (ranksBefore(inputLength, outcome.length())) {
            return new SearchOutcome(inputLength, outcome.kicksDone(), outcome.stopped());
        }
        System.arraycopy(path, 0, tour, 0, path.length);
        return outcome;
    }

    /** Runs the local search and the kicks; leaves the best path in {@code path}. */
    private static SearchOutcome search(DistanceMatrix matrix, int[] tour, int[] path,
            long kicks, long seed, SearchMonitor monitor) {
        LocalSearch search = new LocalSearch(matrix, tour);
        search.optimise();
        search.writePath(path);
        double best = matrix.measure(path);
        if (kicks == 0) {
            return new SearchOutcome(best, 0, false);
        }
        SplitMix64 random = new SplitMix64(seed);
        search.dropLongSegmentMoves();
        search.remember();
        long done = 0;
        while (done < kicks) {
            if (monitor.stopRequested()) {
                break;
            }
            search.kick(random);
            search.optimise();
            search.writePath(path);
            double length = matrix.measure(path);
            if (ranksBefore(length, best)) {
                best = length;
                search.remember();
            } else {
                search.restoreRemembered();
            }
            done++;
            monitor.kicksDone(done, best);
        }
        search.writePath(path);
        return new SearchOutcome(best, done, done < kicks);
    }

    /** Whether length a is strictly shorter than b, a NaN ranking after every other length. */
    private static boolean ranksBefore(double a, double b) {
        return a < b || (Double.isNaN(b) && !Double.isNaN(a));
    }

    private static void checkArrays(double[] distances, int[] tour) {
        if (distances == null) {
            throw new NullPointerException("distances must not be null");
        }
        if (tour == null) {
            throw new NullPointerException("tour must not be null");
        }
        if (tour.length < 1) {
            throw new IllegalArgumentException(
                    "tour.length must be at least 1, got " + tour.length);
        }
        long cells = (long) tour.length * tour.length;
        if (distances.length != cells) {
            throw new IllegalArgumentException("distances.length must be tour.length squared ("
                    + cells + "), got " + distances.length);
        }
    }

    private static void checkPermutation(int[] tour) {
        int n = tour.length;
        int[] seenAt = new int[n];
        for (int k = 0; k < n; k++) {
            int node = tour[k];
            if (node < 0 || node >= n) {
                throw new IllegalArgumentException("tour must hold each node 0 ... " + (n - 1)
                        + " once, got " + node + " at tour[" + k + "]");
            }
            if (seenAt[node] != 0) {
                throw new IllegalArgumentException("tour must hold each node 0 ... " + (n - 1)
                        + " once, got " + node + " at tour[" + (seenAt[node] - 1) + "] and tour["
                        + k + "]");
            }
            seenAt[node] = k + 1;
        }
    }
}
