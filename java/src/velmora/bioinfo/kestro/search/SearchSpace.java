package velmora.bioinfo.kestro.search;

/**
 * What the search needs of a matrix before it starts, computed from the matrix alone: the graph
 * it runs on, the ascent's penalties and the candidate sets they give. A value of this class
 * does not change and may serve many searches on many threads at once; the matrix must not
 * change while it is in use.
 */
public final class SearchSpace {
    /** How many nearest nodes each node has in the ascent's sparse graph. */
    static final int NEIGHBOURS = 10;
    /** How many candidates each node has. */
    static final int CANDIDATES = 5;
    /**
     * How many candidates each node of an asymmetric matrix's graph has: there a move has one
     * way to remove an edge at a node where a symmetric graph has two, so more candidates give
     * the search back its breadth.
     */
    static final int ASYMMETRIC_CANDIDATES = 8;
    /**
     * The steps of the ascent that the candidates come from: this many node-steps in all, at
     * least {@link #FEWEST_STEPS} and at most {@link #MOST_STEPS} steps, so that the set-up of
     * a search stays a small part of it at large n.
     */
    static final int ASCENT_WORK = 300_000;
    static final int FEWEST_STEPS = 50;
    static final int MOST_STEPS = 200;
    /** Steps without a heavier tree before the step size of that ascent halves. */
    static final int PATIENCE = 5;

    private final DistanceMatrix matrix;
    private final SearchGraph graph;
    private final double[] penalties;
    private final CandidateSet candidates;

    private SearchSpace(DistanceMatrix matrix) {
        this.matrix = matrix;
        this.graph = new SearchGraph(matrix, matrix.isSymmetric());
        this.penalties = new double[graph.size()];
        if (matrix.nodeCount() < 2) {
            this.candidates = null;
            return;
        }
        NeighbourGraph neighbours =
                NeighbourGraph.of(graph, new DenseOneTree(graph), NEIGHBOURS, penalties);
        HeldKarpAscent.ascend(graph, neighbours, penalties, ascentSteps(graph.size()), PATIENCE);
        this.candidates = CandidateSet.of(graph, neighbours, penalties,
                graph.isDoubled() ? ASYMMETRIC_CANDIDATES : CANDIDATES);
    }

    /**
     * The search space of an n x n matrix.
     *
     * @param distances the matrix, row-major, at least n * n entries; read, never written
     * @param nodeCount n, at least 1
     * @return its search space
     */
    public static SearchSpace of(double[] distances, int nodeCount) {
        return new SearchSpace(new DistanceMatrix(distances, nodeCount));
    }

    public DistanceMatrix matrix() {
        return matrix;
    }

    private static int ascentSteps(int size) {
        return Math.max(FEWEST_STEPS, Math.min(MOST_STEPS, ASCENT_WORK / size));
    }

    SearchGraph graph() {
        return graph;
    }

    CandidateSet candidates() {
        return candidates;
    }
}
