package velmora.bioinfo.kestro;

import java.util.Objects;

/**
 * Shortens an open path, such as one {@link AntColonyJNI#findBestTour} returns, by a
 * Lin–Kernighan search: exchanges of variable depth, each level a sequential move of up to five
 * edges, tried only between each node and its five candidates (eight under an asymmetric
 * matrix), the nodes of least alpha-nearness under a Held–Karp ascent of minimum 1-trees; and
 * optionally by kicks, each a double bridge among near places of the path followed by the
 * search around the changed edges.
 * {@link #lowerBound} gives the ascent's lower bound on every path's length.
 *
 * <p>With n = {@code tour.length}, {@code distances} holds the n x n matrix row-major, row = from:
 * a step from node a to node b costs {@code distances[a * n + b]}, as for
 * {@link ColonySettings#solve(double[], long)}, and a path's length is the sum of its n - 1 steps
 * in path order, left to right, from 0.0. The path is searched as a tour through one more node
 * whose steps cost nothing, so neither end is held in place: the new path may start and end at
 * any nodes, and under a symmetric matrix it may come back read backwards; unless the ends are
 * fixed by a {@link PathEnds}, when the path is first rearranged to start and end there (the
 * fixed nodes moved to the ends, the others kept in order) and the search keeps them there.
 * Under an asymmetric matrix (some cell (i, j) differs from (j, i) by {@link Double#compare})
 * every step keeps its direction and is weighed as it is taken.
 *
 * <p>Never longer: the returned path's length, measured as above, is at most the length of the
 * path passed in, with a NaN length ranking after every other, +infinity included. A path of
 * length +infinity or NaN may thus come back finite; whatever the search finds that ranks after
 * the input is dropped, and the input comes back unchanged. A move is taken only when its gain
 * is clear of rounding, never in exchange of one infinite or NaN step for another, so the
 * search ends on every matrix. Equal arguments give equal results; the methods keep no state
 * and may run on many threads at once.
 *
 * <p>Each call first prepares the matrix (the ascent and the candidates, from the matrix alone):
 * O(n^2) reading of the matrix plus an ascent of at most 200 steps on a sparse graph, about as
 * long as the first search itself at a few thousand nodes. The search runs in the native engine,
 * on a copy of the matrix in native memory (n x n doubles) made for the call.
 */
public final class PathImprover {
    private PathImprover() {}

    /**
     * Rewrites {@code tour} into a local optimum of the search, never longer than before.
     *
     * @param distances the n x n distance matrix, row-major, the step from i to j at index
     *     i * n + j; never written
     * @param tour the path, each node 0 ... n-1 once, first node first; receives the new path
     * @return the length of the path left in {@code tour}
     * @throws NullPointerException if {@code distances} or {@code tour} is null
     * @throws IllegalArgumentException if {@code tour} is empty or not a permutation of
     *     0 ... n-1, or {@code distances} does not hold exactly n * n entries; {@code tour} is
     *     then unchanged
     * @throws OutOfMemoryError if the native copy of the matrix does not fit into memory;
     *     {@code tour} is then unchanged
     */
    public static double improve(double[] distances, int[] tour) {
        return improve(distances, tour, 0, 0L);
    }

    /**
     * Rewrites {@code tour} into a local optimum, then {@code rounds} times kicks it: replaces
     * four edges among the next hundred after a random place by a double bridge (the three
     * segments between them change places, none turned round), searches again around the
     * change, and keeps the result when it is strictly shorter than the best so far, else
     * undoes it. Once n kicks in a row (at least 100) have found nothing shorter, the kicks go to
     * trials instead: the best path is kicked in one place per 100 nodes at once and searched,
     * kicked on its own until n / 4 kicks in a row (at least 50) find nothing shorter, and then
     * merged with the best path by a search that joins every node only to its neighbours in the
     * two, with n / 20 kicks (at least 20) of its own; a shorter path from a trial becomes the
     * best. Paths of fewer than three nodes get no kicks. The random places come from
     * {@code seed} alone, so equal arguments give equal results on every JVM, and a search of
     * fewer rounds is the beginning of one of more. With {@code rounds} = 0 this is
     * {@link #improve(double[], int[])}.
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
     * @throws OutOfMemoryError if the native copy of the matrix does not fit into memory;
     *     {@code tour} is then unchanged
     */
    public static double improve(double[] distances, int[] tour, int rounds, long seed) {
        return improve(distances, tour, rounds, seed, PathEnds.NONE);
    }

    /**
     * {@link #improve(double[], int[], int, long)} for the paths with the given ends: the path
     * in {@code tour} is first rearranged to start and end there (the fixed nodes moved to the
     * ends, the others kept in order), then searched without moving them. The path left is
     * never longer than that rearranged path; paths of fewer than five nodes with both ends
     * fixed, or of fewer than four with one, get no kicks.
     *
     * @param distances the n x n distance matrix, as for {@link #improve(double[], int[])}
     * @param tour the path; receives the new path, which has the given ends
     * @param rounds the number of kicks, not negative
     * @param seed the seed of the kicks
     * @param ends the fixed ends, {@link PathEnds#NONE} for none
     * @return the length of the path left in {@code tour}
     * @throws NullPointerException if {@code distances}, {@code tour} or {@code ends} is null
     * @throws IllegalArgumentException as {@link #improve(double[], int[], int, long)} does,
     *     or if an end is not a node of 0 ... n-1, or both are the same node and n is above 1;
     *     {@code tour} is then unchanged
     * @throws OutOfMemoryError if the native copy of the matrix does not fit into memory;
     *     {@code tour} is then unchanged
     */
    public static double improve(double[] distances, int[] tour, int rounds, long seed,
            PathEnds ends) {
        checkArrays(distances, tour);
        Objects.requireNonNull(ends, "ends");
        if (rounds < 0) {
            throw new IllegalArgumentException("rounds must not be negative, got " + rounds);
        }
        checkPermutation(tour);
        ends.check(tour.length);
        return SearchEngine.improve(distances, tour, rounds, seed, ends.first(), ends.last());
    }

    /**
     * A lower bound on the length of every open path through the matrix whose steps are all
     * numbers: no such path is shorter. It is the weight of a minimum 1-tree under node
     * penalties that a Held–Karp ascent has raised, less twice their sum and a bound on its
     * rounding error, rounded up to a whole number when every cell is one; for a matrix of
     * random points it lies about 1 % below the shortest path. It reads the whole matrix a few
     * times, O(n^2) each (about 1 s at 3000 nodes), and depends on the matrix alone.
     *
     * @param distances the n x n matrix, row-major, in the convention of
     *     {@link #improve(double[], int[])}; its length must be the square of n, at least 1
     * @return the bound; negative infinity when a cell is below -2^900 (or negative infinity)
     * @throws NullPointerException if {@code distances} is null
     * @throws IllegalArgumentException if the length of {@code distances} is not a square
     *     above 0
     * @throws OutOfMemoryError if the native copy of the matrix does not fit into memory
     */
    public static double lowerBound(double[] distances) {
        return lowerBound(distances, PathEnds.NONE);
    }

    /**
     * {@link #lowerBound(double[])} for the open paths with the given ends: no path that starts
     * and ends there is shorter.
     *
     * @param distances the n x n matrix, as for {@link #lowerBound(double[])}
     * @param ends the fixed ends, {@link PathEnds#NONE} for none
     * @return the bound
     * @throws NullPointerException if {@code distances} or {@code ends} is null
     * @throws IllegalArgumentException as {@link #lowerBound(double[])} does, or if an end is
     *     not a node of 0 ... n-1, or both are the same node and n is above 1
     * @throws OutOfMemoryError if the native copy of the matrix does not fit into memory
     */
    public static double lowerBound(double[] distances, PathEnds ends) {
        int n = MatrixArguments.nodeCount(distances);
        Objects.requireNonNull(ends, "ends").check(n);
        return SearchEngine.lowerBound(distances, n, ends.first(), ends.last());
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
