package velmora.bioinfo.kestro.cli;

/**
 * A problem read from a file: n nodes and the n x n row-major distance matrix handed to the
 * solver unchanged. {@code east} and {@code north} hold drawing positions of the nodes, or are
 * null when the file gives none.
 */
record Instance(String name, int nodeCount, double[] distances, double[] east, double[] north) {
    boolean hasCoordinates() {
        return east != null;
    }

    /** Cell (row, column) of the matrix; the solver charges a step by (node reached, node left). */
    double distance(int row, int column) {
        return distances[row * nodeCount + column];
    }
}
