package velmora.bioinfo.kestro.search;

/**
 * For every node the few nodes the search may join it to, in the order it tries them, each with
 * the cost of the edge. They are the nodes of least alpha-nearness: how much a minimum 1-tree
 * under the ascent's penalties grows when it is made to contain the edge. An edge of the tree
 * has nearness 0; another edge (u, v) costs its own cost less that of the costliest edge on the
 * tree's path from u to v, which it would replace (at the joint, the 1-tree's special node, the
 * costlier of the joint's two edges). Optimal tours mostly use edges of small nearness, far
 * more often than they use a node's nearest neighbours.
 */
final class CandidateSet {
    private final int width;
    private final int[] nodes;
    private final double[] costs;
    private final int[] counts;

    private CandidateSet(int size, int width) {
        this.width = width;
        this.nodes = new int[size * width];
        this.costs = new double[size * width];
        this.counts = new int[size];
    }

    /**
     * The {@code width} nodes of least nearness among each node's neighbours in
     * {@code neighbours}, by the 1-tree under {@code pi}; equal nearness goes to the cheaper
     * edge, then to the lower node.
     */
    static CandidateSet of(SearchGraph graph, NeighbourGraph neighbours, double[] pi, int width) {
        int size = graph.size();
        SparseOneTree tree = new SparseOneTree(graph, neighbours);
        tree.build(pi);
        PathMaxima maxima = new PathMaxima(graph, tree, pi, size);
        CandidateSet set = new CandidateSet(size, width);
        double[] nearness = new double[width];
        double[] treeCosts = new double[width];
        for (int u = 0; u < size; u++) {
            int count = 0;
            int first = u * set.width;
            for (int e = neighbours.firstEdge(u); e < neighbours.endEdge(u); e++) {
                int v = neighbours.target(e);
                double c = neighbours.cost(e);
                if (c == SearchGraph.FIXED) {
                    continue;
                }
                double alpha = maxima.nearness(u, v, c + pi[u] + pi[v]);
                int k;
                if (count < width) {
                    k = count++;
                } else if (before(alpha, c, v, nearness[width - 1], treeCosts[width - 1],
                        set.nodes[first + width - 1])) {
                    k = width - 1;
                } else {
                    continue;
                }
                while (k > 0 && before(alpha, c, v, nearness[k - 1], treeCosts[k - 1],
                        set.nodes[first + k - 1])) {
                    nearness[k] = nearness[k - 1];
                    treeCosts[k] = treeCosts[k - 1];
                    set.nodes[first + k] = set.nodes[first + k - 1];
                    k--;
                }
                nearness[k] = alpha;
                treeCosts[k] = c;
                set.nodes[first + k] = v;
            }
            set.counts[u] = count;
            for (int k = 0; k < count; k++) {
                set.costs[first + k] = graph.cost(u, set.nodes[first + k]);
            }
        }
        return set;
    }

    /**
     * The edges of the given tours, for every node its distinct neighbours in them, cheapest
     * first (equal costs by node): a small graph in which the search recombines the tours.
     */
    static CandidateSet ofTours(SearchGraph graph, int[][] tours) {
        int size = graph.size();
        int width = 2 * tours.length;
        CandidateSet set = new CandidateSet(size, width);
        for (int[] tour : tours) {
            for (int k = 0; k < size; k++) {
                int u = tour[k];
                int v = tour[(k + 1) % size];
                if (!graph.isFixed(u, v)) {
                    set.addDistinct(u, v, graph.cost(u, v));
                    set.addDistinct(v, u, graph.cost(u, v));
                }
            }
        }
        for (int u = 0; u < size; u++) {
            set.sortList(u);
        }
        return set;
    }

    private void addDistinct(int u, int v, double cost) {
        int first = u * width;
        for (int k = 0; k < counts[u]; k++) {
            if (nodes[first + k] == v) {
                return;
            }
        }
        nodes[first + counts[u]] = v;
        costs[first + counts[u]++] = cost;
    }

    /** Sorts a list by cost, equal costs by node, NaN last. */
    private void sortList(int u) {
        int first = u * width;
        for (int i = 1; i < counts[u]; i++) {
            int node = nodes[first + i];
            double cost = costs[first + i];
            int k = i;
            while (k > 0 && (Double.compare(cost, costs[first + k - 1]) < 0
                    || Double.compare(cost, costs[first + k - 1]) == 0
                    && node < nodes[first + k - 1])) {
                nodes[first + k] = nodes[first + k - 1];
                costs[first + k] = costs[first + k - 1];
                k--;
            }
            nodes[first + k] = node;
            costs[first + k] = cost;
        }
    }

    private static boolean before(double alpha, double cost, int node, double otherAlpha,
            double otherCost, int otherNode) {
        if (alpha != otherAlpha) {
            return alpha < otherAlpha;
        }
        if (cost != otherCost) {
            return cost < otherCost;
        }
        return node < otherNode;
    }

    int count(int node) {
        return counts[node];
    }

    int node(int node, int k) {
        return nodes[node * width + k];
    }

    /** The cost of the edge from {@code node} to its k-th candidate. */
    double cost(int node, int k) {
        return costs[node * width + k];
    }

    /**
     * The costliest edge on the paths of a spanning tree, found by jumps of 1, 2, 4, ... levels
     * up the tree: O(N log N) to set up, O(log N) a pair.
     */
    private static final class PathMaxima {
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
}
