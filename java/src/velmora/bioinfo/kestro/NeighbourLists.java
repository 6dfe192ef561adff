package velmora.bioinfo.kestro;

/**
 * For every node, the nodes nearest to it, nearest first, each with its nearness; NaN ranks
 * last and equal nearness goes to the lower index. Every list starts with a given extra node at
 * nearness 0.0, and that node's own list is empty.
 */
final class NeighbourLists {
    private final int width;
    private final int extraNode;
    private final int[] nodes;
    private final double[] nearness;

    /**
     * @param matrix the distances
     * @param symmetric whether the matrix is symmetric; otherwise a pair is as near as its
     *     cheaper direction
     * @param nearestCount how many nearest nodes each list holds beside the extra node
     * @param extraNode the node put first into every list, numbered {@code matrix.nodeCount()}
     */
    NeighbourLists(DistanceMatrix matrix, boolean symmetric, int nearestCount, int extraNode) {
        int n = matrix.nodeCount();
        this.width = Math.min(nearestCount, n - 1) + 1;
        this.extraNode = extraNode;
        this.nodes = new int[n * width];
        this.nearness = new double[n * width];
        for (int i = 0; i < n; i++) {
            fillList(matrix, symmetric, i);
        }
    }

    /** The number of entries in the list of {@code node}. */
    int size(int node) {
        return node == extraNode ? 0 : width;
    }

    int neighbour(int node, int k) {
        return nodes[node * width + k];
    }

    double nearness(int node, int k) {
        return nearness[node * width + k];
    }

    private void fillList(DistanceMatrix matrix, boolean symmetric, int i) {
        int first = i * width;
        nodes[first] = extraNode;
        nearness[first] = 0.0;
        int filled = 0;
        int capacity = width - 1;
        for (int j = 0; j < matrix.nodeCount(); j++) {
            if (j == i) {
                continue;
            }
            // A symmetric matrix is read along the row of i, where the cells lie side by side.
            double key = symmetric ? matrix.step(j, i) : matrix.nearness(i, j);
            if (filled < capacity) {
                insert(first + 1, filled++, j, key);
            } else if (Double.compare(key, nearness[first + capacity]) < 0) {
                insert(first + 1, capacity - 1, j, key);
            }
        }
    }

    /** Inserts (node, key) into the sorted run of {@code used} entries at {@code start}. */
    private void insert(int start, int used, int node, double key) {
        int k = start + used;
        while (k > start && Double.compare(key, nearness[k - 1]) < 0) {
            nodes[k] = nodes[k - 1];
            nearness[k] = nearness[k - 1];
            k--;
        }
        nodes[k] = node;
        nearness[k] = key;
    }
}
