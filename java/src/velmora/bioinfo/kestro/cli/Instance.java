package velmora.bioinfo.kestro.cli;

/**
 * A problem read from a file: n nodes and the n x n row-major matrix as files write it and the
 * API reads it, the step from node a to node b costing {@code distances[a * n + b]}.
 * {@code east} and {@code north} hold drawing positions of the nodes, or are null when the
 * file gives none. A plain matrix numbers its nodes by rows, a TSPLIB file by node numbers.
 */
record Instance(String name, int nodeCount, double[] distances, double[] east, double[] north,
                boolean plainMatrix) {
    boolean hasCoordinates() {
        return east != null;
    }

    /** What the file calls the node printed as index i: "node" or "row" (i + 1). */
    String nodeWord() {
        return plainMatrix ? "row" : "node";
    }

    /** "1 node" or "n nodes". */
    String nodesText() {
        return nodeCount + (nodeCount == 1 ? " node" : " nodes");
    }

    /** The cost of the step from node {@code from} to node {@code to}. */
    double distance(int from, int to) {
        return distances[from * nodeCount + to];
    }
}
