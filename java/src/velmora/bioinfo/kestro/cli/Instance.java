package velmora.bioinfo.kestro.cli;

/**
 * A problem read from a file: n nodes and the n x n row-major matrix in the library's
 * convention, where the step from node a to node b costs {@code distances[b * n + a]}. Files
 * write the cost from i to j in row i, column j, so a full matrix reaches here transposed.
 * {@code east} and {@code north} hold drawing positions of the nodes, or are null when the
 * file gives none.
 */
record Instance(String name, int nodeCount, double[] distances, double[] east, double[] north) {
    boolean hasCoordinates() {
        return east != null;
    }

    /**
     * Cell (row, column) of the library's matrix: the cost of the step from node column to
     * node row. For a full matrix in the file, that is the file's cell (column, row).
     */
    double distance(int row, int column) {
        return distances[row * nodeCount + column];
    }
}
