package velmora.bioinfo.kestro.search;

import java.util.Arrays;

/**
 * A sparse part of the graph on which the ascent builds its trees quickly: for every node the
 * edges to its nearest nodes under node penalties and to the joint, the edges of a minimum
 * spanning tree (so that it is connected) and, for an asymmetric matrix, the fixed edges; each
 * edge once in each direction, with the cost the trees see.
 */
final class NeighbourGraph {
    private final int size;
    private final int[] start;
    private final int[] target;
    private final double[] cost;

    private NeighbourGraph(int size, long[] edges, int edgeCount, SearchGraph graph) {
        this.size = size;
        this.start = new int[size + 1];
        for (int k = 0; k < edgeCount; k++) {
            start[(int) (edges[k] >>> 32) + 1]++;
            start[(int) edges[k] + 1]++;
        }
        for (int v = 0; v < size; v++) {
            start[v + 1] += start[v];
        }
        this.target = new int[2 * edgeCount];
        this.cost = new double[2 * edgeCount];
        int[] fill = Arrays.copyOf(start, size);
        for (int k = 0; k < edgeCount; k++) {
            int u = (int) (edges[k] >>> 32);
            int v = (int) edges[k];
            double c = graph.treeCost(u, v);
            target[fill[u]] = v;
            cost[fill[u]++] = c;
            target[fill[v]] = u;
            cost[fill[v]++] = c;
        }
    }

    /**
     * The graph of the {@code nearest} cheapest edges of every node under the penalties pi and
     * of a minimum spanning tree under them, found in one pass of Prim's algorithm over the full
     * rows, O(N^2), which leaves {@code tree} built under pi.
     */
    static NeighbourGraph of(SearchGraph graph, DenseOneTree tree, int nearest, double[] pi) {
        int size = graph.size();
        int width = Math.min(nearest, size - 1);
        int[] nodes = new int[size * width];
        double[] costs = new double[size * width];
        int[] counts = new int[size];
        tree.build(pi, (u, row) -> counts[u] = cheapestOf(graph, row, pi, u, width, nodes, costs));
        long[] edges = new long[size * (width + 4)];
        int edgeCount = 0;
        for (int u = 0; u < size; u++) {
            for (int k = 0; k < counts[u]; k++) {
                edges[edgeCount++] = edge(u, nodes[u * width + k]);
            }
            if (tree.parent(u) >= 0) {
                edges[edgeCount++] = edge(u, tree.parent(u));
            }
            if (graph.isDoubled() && (u & 1) == 0) {
                edges[edgeCount++] = edge(u, u + 1);
            }
            int joint = graph.jointFor(u);
            if (joint != u) {
                edges[edgeCount++] = edge(u, joint);
            }
        }
        Arrays.sort(edges, 0, edgeCount);
        int distinct = 0;
        for (int k = 0; k < edgeCount; k++) {
            if (distinct == 0 || edges[k] != edges[distinct - 1]) {
                edges[distinct++] = edges[k];
            }
        }
        return new NeighbourGraph(size, edges, distinct, graph);
    }

    int size() {
        return size;
    }

    /** The first index of node u's edges; they end where those of u + 1 begin. */
    int firstEdge(int u) {
        return start[u];
    }

    int endEdge(int u) {
        return start[u + 1];
    }

    int target(int edge) {
        return target[edge];
    }

    double cost(int edge) {
        return cost[edge];
    }

    /**
     * Puts the {@code width} cheapest edges of a row to nodes other than the joint, by their
     * cost plus the penalty of the node they lead to, cheapest first (equal costs by
     * node), into u's part of {@code nodes} and {@code costs}; returns how many there are.
     */
    private static int cheapestOf(SearchGraph graph, double[] row, double[] pi, int u, int width,
            int[] nodes, double[] costs) {
        int first = u * width;
        int count = 0;
        for (int v = 0; v < row.length; v++) {
            double c = row[v];
            if (c == SearchGraph.FORBIDDEN || c == SearchGraph.FIXED || graph.isJoint(v)) {
                continue;
            }
            c += pi[v];
            if (count < width) {
                count++;
            } else if (!(c < costs[first + width - 1])) {
                continue;
            }
            int k = first + count - 1;
            while (k > first && c < costs[k - 1]) {
                nodes[k] = nodes[k - 1];
                costs[k] = costs[k - 1];
                k--;
            }
            nodes[k] = v;
            costs[k] = c;
        }
        return count;
    }

    /** An undirected edge as one long: the smaller node in the high half. */
    private static long edge(int u, int v) {
        return ((long) Math.min(u, v) << 32) | Math.max(u, v);
    }
}
