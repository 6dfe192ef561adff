package velmora.bioinfo.kestro.search;

/**
 * The alpha-nearness of edges in a 1-tree whose special node is the joint (see
 * {@link CandidateSet}), from the costliest edge on the tree's path between two nodes, found by
 * jumps of 1, 2, 4, ... levels up the tree: O(N log N) to set up, O(log N) a pair.
 */
final class PathMaxima {
    private final SearchGraph graph;
    private final SparseOneTree tree;
    private final double[] pi;
    private final int levels;
    private final int[] depth;
    private final int[][] ancestor;
    private final double[][] costliest;

    PathMaxima(SearchGraph graph, SparseOneTree tree, double[] pi, int size) {
        this.graph = graph;
        this.tree = tree;
        this.pi = pi;
        this.levels = Math.max(1, 32 - Integer.numberOfLeadingZeros(size));
        this.depth = new int[size];
        this.ancestor = new int[levels][size];
        this.costliest = new double[levels][size];
        for (int v = 0; v < size; v++) {
            ancestor[0][v] = v;
            costliest[0][v] = Double.NEGATIVE_INFINITY;
        }
        for (int k = 1; k < tree.treeSize(); k++) {
            int v = tree.orderAt(k);
            int p = tree.parent(v);
            depth[v] = depth[p] + 1;
            ancestor[0][v] = p;
            double c = tree.parentCost(v);
            costliest[0][v] = c == SearchGraph.FIXED ? c : c + pi[v] + pi[p];
        }
        for (int level = 1; level < levels; level++) {
            for (int v = 0; v < size; v++) {
                int half = ancestor[level - 1][v];
                ancestor[level][v] = ancestor[level - 1][half];
                costliest[level][v] =
                        Math.max(costliest[level - 1][v], costliest[level - 1][half]);
            }
        }
    }

    /** The nearness of the edge (u, v) whose penalised cost is {@code reduced}. */
    double nearness(int u, int v, double reduced) {
        if (graph.isJoint(u) || graph.isJoint(v)) {
            int joint = graph.isJoint(u) ? u : v;
            int other = u + v - joint;
            // Joining the joint to another node drops the costlier of its tree edges.
            int first = graph.isDoubled() ? jointPartnerOf(joint) : tree.jointPartner(0);
            int dropped = graph.isDoubled() ? first : tree.jointPartner(1);
            if (other == first || other == dropped) {
                return 0.0;
            }
            return reduced - (pi[joint] + pi[dropped]);
        }
        return reduced - costliestOnPath(u, v);
    }

    private int jointPartnerOf(int joint) {
        return tree.jointPartner((joint & 1) == 0 ? 0 : 1);
    }

    private double costliestOnPath(int u, int v) {
        double most = Double.NEGATIVE_INFINITY;
        if (depth[u] < depth[v]) {
            int swap = u;
            u = v;
            v = swap;
        }
        int climb = depth[u] - depth[v];
        for (int level = 0; climb > 0; level++, climb >>= 1) {
            if ((climb & 1) != 0) {
                most = Math.max(most, costliest[level][u]);
                u = ancestor[level][u];
            }
        }
        if (u == v) {
            return most;
        }
        for (int level = levels - 1; level >= 0; level--) {
            if (ancestor[level][u] != ancestor[level][v]) {
                most = Math.max(most, Math.max(costliest[level][u], costliest[level][v]));
                u = ancestor[level][u];
                v = ancestor[level][v];
            }
        }
        return Math.max(most, Math.max(costliest[0][u], costliest[0][v]));
    }
}
