package velmora.bioinfo.kestro.search;

/**
 * The search space of one matrix for the starts of a multi-start: made once, by the first
 * start that needs it, while the others wait; it depends on the matrix alone, so whichever
 * start makes it, it is the same.
 */
public final class SharedSearchSpace {
    private final double[] distances;
    private final int nodeCount;
    private SearchSpace space;

    /**
     * @param distances the n x n matrix, row-major; it must not change while in use
     * @param nodeCount n
     */
    public SharedSearchSpace(double[] distances, int nodeCount) {
        this.distances = distances;
        this.nodeCount = nodeCount;
    }

    /**
     * The search space, made on the first call.
     *
     * @return the search space of the matrix
     */
    public synchronized SearchSpace get() {
        if (space == null) {
            space = SearchSpace.of(distances, nodeCount);
        }
        return space;
    }
}
