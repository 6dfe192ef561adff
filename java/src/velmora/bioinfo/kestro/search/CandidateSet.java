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
}
