package velmora.bioinfo.kestro.search;

import java.util.Arrays;

/**
 * A minimum 1-tree of the whole graph under node penalties pi, its special node the joint: a
 * minimum spanning tree of the other nodes under the costs c(u, v) + pi(u) + pi(v), by Prim's
 * algorithm over full rows in O(N^2), plus the joint's two edges (see
 * {@link SearchGraph#jointEdges}). Every tour is such a 1-tree, so the tree's weight less twice
 * the sum of the penalties is a lower bound on every tour, and so on every open path.
 */
final class DenseOneTree {
    /** Sees the row of every node but the joint's once, as the tree reads it. */
    interface RowVisitor {
        void visit(int node, double[] row);
    }

    private final SearchGraph graph;
    private final int size;
    private final int[] parent;
    private final double[] parentCost;
    private boolean raisedCost;

    DenseOneTree(SearchGraph graph) {
        this.graph = graph;
        this.size = graph.size();
        this.parent = new int[size];
        this.parentCost = new double[size];
    }

    /**
     * Builds the spanning tree under {@code pi}, rooted at node 0, showing each row to
     * {@code visitor} (which may be null).
     */
    void build(double[] pi, RowVisitor visitor) {
        double[] row = new double[size];
        double[] scratch = new double[size];
        double[] key = new double[size];
        boolean[] done = new boolean[size];
        Arrays.fill(key, Double.POSITIVE_INFINITY);
        Arrays.fill(parent, -1);
        for (int v = 0; v < size; v++) {
            done[v] = graph.isJoint(v);
        }
        raisedCost = false;
        int u = 0;
        for (int joined = 0; joined < graph.treeSize(); joined++) {
            done[u] = true;
            raisedCost |= graph.fillTreeRow(u, row, scratch);
            if (visitor != null) {
                visitor.visit(u, row);
            }
            u = relax(u, row, pi, key, done);
        }
    }

    /**
     * Relaxes the keys of the nodes outside the tree through the row of u, which has just
     * joined it, and returns the next node to join.
     */
    private int relax(int u, double[] row, double[] pi, double[] key, boolean[] done) {
        double piU = pi[u];
        int nextNode = -1;
        double nextKey = Double.POSITIVE_INFINITY;
        for (int v = 0; v < size; v++) {
            if (done[v]) {
                continue;
            }
            double c = row[v];
            double reduced = c + piU + pi[v];
            if (reduced < key[v]) {
                key[v] = reduced;
                parent[v] = u;
                parentCost[v] = c;
            }
            if (nextNode < 0 || key[v] < nextKey) {
                nextKey = key[v];
                nextNode = v;
            }
        }
        return nextNode;
    }

    int parent(int node) {
        return parent[node];
    }

    /**
     * The 1-tree's weight less twice the sum of the penalties, lowered by a bound on its
     * rounding error: never above the length of any open path whose steps are all numbers.
     * Negative infinity when a cost below the limit of the trees was raised to it.
     */
    double lowerBound(double[] pi) {
        if (raisedCost) {
            return Double.NEGATIVE_INFINITY;
        }
        double weight = 0.0;
        double magnitude = 0.0;
        for (int v = 1; v < size; v++) {
            int p = parent[v];
            if (p < 0) {
                continue;
            }
            double c = parentCost[v];
            boolean fixed = c == SearchGraph.FIXED;
            weight += fixed ? pi[p] + pi[v] : c + pi[p] + pi[v];
            magnitude += (fixed ? 0.0 : Math.abs(c)) + Math.abs(pi[p]) + Math.abs(pi[v]);
        }
        int[] joint = graph.jointEdges(pi);
        int[] ends = graph.isDoubled() ? new int[] {joint[0], joint[1], joint[2], joint[3],
            joint[0], joint[2]} : joint;
        for (int k = 0; k < ends.length; k += 2) {
            weight += pi[ends[k]] + pi[ends[k + 1]];
            magnitude += Math.abs(pi[ends[k]]) + Math.abs(pi[ends[k + 1]]);
        }
        double penalties = 0.0;
        for (int v = 0; v < size; v++) {
            penalties += pi[v];
            magnitude += 2 * Math.abs(pi[v]);
        }
        double bound = weight - 2 * penalties;
        return bound - 0x1p-50 * (size + 8) * magnitude;
    }
}
