package velmora.bioinfo.kestro.search;

import java.util.Arrays;

/**
 * A minimum 1-tree of a {@link NeighbourGraph} under node penalties pi, its special node the
 * joint: a minimum spanning tree of the other nodes under the costs c(u, v) + pi(u) + pi(v), by
 * Prim's algorithm with a binary heap from node 0, plus the joint's two edges (see
 * {@link SearchGraph#jointEdges}). The ascent reads its node degrees and its weight; the
 * candidate sets read the tree itself.
 */
final class SparseOneTree {
    private final SearchGraph searchGraph;
    private final NeighbourGraph graph;
    private final int size;
    private final int[] parent;
    private final double[] parentCost;
    private final int[] order;
    private final int[] degree;
    private final double[] key;
    private final boolean[] done;
    private final int[] heap;
    private final int[] heapIndex;
    private int heapSize;
    private int[] jointEdges;
    private double weight;

    SparseOneTree(SearchGraph searchGraph, NeighbourGraph graph) {
        this.searchGraph = searchGraph;
        this.graph = graph;
        this.size = graph.size();
        this.parent = new int[size];
        this.parentCost = new double[size];
        this.order = new int[searchGraph.treeSize()];
        this.degree = new int[size];
        this.key = new double[size];
        this.done = new boolean[size];
        this.heap = new int[size];
        this.heapIndex = new int[size];
    }

    /** Builds the 1-tree under {@code pi}. */
    void build(double[] pi) {
        spanningTree(pi);
        Arrays.fill(degree, 0);
        double sum = 0.0;
        for (int k = 1; k < order.length; k++) {
            int v = order[k];
            int p = parent[v];
            degree[v]++;
            degree[p]++;
            double c = parentCost[v];
            sum += c == SearchGraph.FIXED ? pi[v] + pi[p] : c + pi[v] + pi[p];
        }
        jointEdges = searchGraph.jointEdges(pi);
        for (int k = 0; k < jointEdges.length; k += 2) {
            degree[jointEdges[k]]++;
            degree[jointEdges[k + 1]]++;
            sum += pi[jointEdges[k]] + pi[jointEdges[k + 1]];
        }
        if (searchGraph.isDoubled()) {
            degree[jointEdges[0]]++;
            degree[jointEdges[2]]++;
            sum += pi[jointEdges[0]] + pi[jointEdges[2]];
        }
        double penalties = 0.0;
        for (int v = 0; v < size; v++) {
            penalties += pi[v];
        }
        weight = sum - 2 * penalties;
    }

    /** The 1-tree's weight less twice the sum of the penalties. */
    double weight() {
        return weight;
    }

    int degree(int v) {
        return degree[v];
    }

    /** The node's parent in the spanning tree, -1 for the root, node 0. */
    int parent(int v) {
        return parent[v];
    }

    /** The cost (as the trees see it) of the edge from the node to its parent. */
    double parentCost(int v) {
        return parentCost[v];
    }

    /** The number of nodes in the spanning tree: all but the joint's. */
    int treeSize() {
        return order.length;
    }

    /** The nodes in the order they joined the tree: every parent before its children. */
    int orderAt(int k) {
        return order[k];
    }

    /** The joint's edges, as {@link SearchGraph#jointEdges} gives them. */
    int jointPartner(int k) {
        return jointEdges[2 * k + 1];
    }

    private void spanningTree(double[] pi) {
        Arrays.fill(key, Double.POSITIVE_INFINITY);
        for (int v = 0; v < size; v++) {
            done[v] = searchGraph.isJoint(v);
        }
        heapSize = 0;
        parent[0] = -1;
        key[0] = Double.NEGATIVE_INFINITY;
        siftUp(0, heapSize++);
        int joined = 0;
        while (heapSize > 0) {
            int u = pop();
            done[u] = true;
            order[joined++] = u;
            double piU = pi[u];
            for (int e = graph.firstEdge(u); e < graph.endEdge(u); e++) {
                int v = graph.target(e);
                if (done[v]) {
                    continue;
                }
                double c = graph.cost(e);
                double d = c + piU + pi[v];
                if (d < key[v]) {
                    boolean queued = key[v] != Double.POSITIVE_INFINITY;
                    key[v] = d;
                    parent[v] = u;
                    parentCost[v] = c;
                    siftUp(v, queued ? heapIndex[v] : heapSize++);
                }
            }
        }
    }

    /** Moves node v, whose key has fallen, up from heap place {@code at} of the 4-ary heap. */
    private void siftUp(int v, int at) {
        double d = key[v];
        while (at > 0) {
            int up = (at - 1) >> 2;
            int above = heap[up];
            if (!(d < key[above])) {
                break;
            }
            heap[at] = above;
            heapIndex[above] = at;
            at = up;
        }
        heap[at] = v;
        heapIndex[v] = at;
    }

    private int pop() {
        int top = heap[0];
        int v = heap[--heapSize];
        double d = key[v];
        int at = 0;
        while (true) {
            int child = 4 * at + 1;
            if (child >= heapSize) {
                break;
            }
            int least = child;
            double leastKey = key[heap[child]];
            int end = Math.min(child + 4, heapSize);
            for (int c = child + 1; c < end; c++) {
                double k = key[heap[c]];
                if (k < leastKey) {
                    least = c;
                    leastKey = k;
                }
            }
            if (!(leastKey < d)) {
                break;
            }
            heap[at] = heap[least];
            heapIndex[heap[at]] = at;
            at = least;
        }
        heap[at] = v;
        heapIndex[v] = at;
        return top;
    }
}
