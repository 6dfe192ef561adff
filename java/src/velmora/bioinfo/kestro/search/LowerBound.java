package velmora.bioinfo.kestro.search;

/**
 * A lower bound on the length of every open path through a matrix, from minimum 1-trees of the
 * whole graph. A Held–Karp ascent slower than the one of the candidate sets, and so nearer to
 * the best penalties, runs in rounds, each on a sparse graph chosen anew by the penalties
 * reached; each round begins with a 1-tree of the whole graph, whose weight less twice the
 * penalties' sum (and a bound on its rounding error) is a lower bound, and the best of these
 * is the bound.
 */
public final class LowerBound {
    /** The rounds of the ascent. */
    static final int ROUNDS = 4;
    /** The steps of each round, at most. */
    static final int STEPS = 200;
    /** Steps without a heavier tree before the step size halves. */
    static final int PATIENCE = 20;

    private LowerBound() {}

    /**
     * The bound for every open path through an n x n matrix whose steps are all numbers; when
     * every cell is a whole number small enough for any path's sum to be exact, the bound is
     * rounded up to a whole number. Each round reads the whole matrix, O(n^2) (four times that
     * for an asymmetric matrix).
     *
     * @param distances the matrix, row-major, at least n * n entries; read, never written
     * @param nodeCount n, at least 1
     * @return the bound; negative infinity for a matrix with a step below -2^900
     */
    public static double of(double[] distances, int nodeCount) {
        DistanceMatrix matrix = new DistanceMatrix(distances, nodeCount);
        if (nodeCount < 2) {
            return 0.0;
        }
        SearchGraph graph = new SearchGraph(matrix, matrix.isSymmetric());
        double[] pi = new double[graph.size()];
        DenseOneTree tree = new DenseOneTree(graph);
        double bound = Double.NEGATIVE_INFINITY;
        for (int round = 0; round <= ROUNDS; round++) {
            NeighbourGraph neighbours = NeighbourGraph.of(graph, tree, SearchSpace.NEIGHBOURS, pi);
            bound = Math.max(bound, tree.lowerBound(pi));
            if (round < ROUNDS) {
                HeldKarpAscent.ascend(graph, neighbours, pi, STEPS, PATIENCE);
            }
        }
        return matrix.sumsWholeNumbersExactly() ? Math.ceil(bound) : bound;
    }
}
