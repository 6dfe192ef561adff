package velmora.bioinfo.kestro.search;

import java.util.Arrays;

/**
 * The symmetric graph the search runs on, whose closed tours are the open paths of the matrix.
 *
 * <p>A joint node, numbered n, costs nothing to step to or from: a tour through it, cut there,
 * is an open path of the same length. For a symmetric matrix the graph has the n + 1 nodes and
 * an edge costs the step either way. For an asymmetric matrix every node v becomes two, an
 * entry 2v and an exit 2v + 1, joined by a fixed edge that no move removes and that costs
 * nothing; an exit u and an entry v are joined at the cost of the step from u to v, two
 * entries or two exits never. A tour then alternates entries and exits, and read in the
 * direction in which each entry precedes its own exit it is the path, every step in its own
 * direction.
 */
final class SearchGraph {
    /** The cost a row gives to an edge that every tree takes: a fixed one. */
    static final double FIXED = Double.NEGATIVE_INFINITY;
    /** The cost a row gives to an edge that no tree or tour takes. */
    static final double FORBIDDEN = Double.POSITIVE_INFINITY;
    /**
     * The bound on the magnitude of the costs that the trees see: a larger, infinite or NaN
     * cost counts as this, so that sums of a tree's costs stay finite.
     */
    static final double COST_LIMIT = 0x1p900;

    private final DistanceMatrix matrix;
    private final int pathNodes;
    private final boolean doubled;
    private final int size;

    SearchGraph(DistanceMatrix matrix, boolean symmetric) {
        this.matrix = matrix;
        this.pathNodes = matrix.nodeCount();
        this.doubled = !symmetric;
        this.size = doubled ? 2 * (pathNodes + 1) : pathNodes + 1;
    }

    /** The number of nodes, the joint's included. */
    int size() {
        return size;
    }

    boolean isDoubled() {
        return doubled;
    }

    /** The cost of the edge between u and v, which must not be a forbidden one. */
    double cost(int u, int v) {
        if (!doubled) {
            return u == pathNodes || v == pathNodes ? 0.0 : matrix.step(u, v);
        }
        if ((u ^ v) == 1) {
            return 0.0;
        }
        int exit = (u & 1) == 1 ? u : v;
        int entry = u + v - exit;
        return step(exit >> 1, entry >> 1);
    }

    /** Whether v is the joint, or for an asymmetric matrix its entry or exit. */
    boolean isJoint(int v) {
        return (doubled ? v >> 1 : v) == pathNodes;
    }

    /**
     * The joint node that u may be joined to: the joint, or for an asymmetric matrix its entry
     * for an exit and its exit for an entry; u itself when u is the joint's.
     */
    int jointFor(int u) {
        if (!doubled) {
            return u == pathNodes ? u : pathNodes;
        }
        return u >> 1 == pathNodes ? u : 2 * pathNodes + 1 - (u & 1);
    }

    /** The number of nodes that are not the joint's. */
    int treeSize() {
        return doubled ? size - 2 : size - 1;
    }

    /**
     * The joint's edges in a minimum 1-tree under the penalties pi, whose special node is the
     * joint: as every joint edge costs 0, the edges to the two nodes of least penalty (for an
     * asymmetric matrix, from the joint's entry to the exit of least penalty and from its exit
     * to the entry of least penalty, beside the fixed edge). Equal penalties go to the lower
     * node.
     *
     * @return the two edges as {joint node, partner, joint node, partner}
     */
    int[] jointEdges(double[] pi) {
        int first = -1;
        int second = -1;
        for (int v = 0; v < size; v++) {
            if (isJoint(v)) {
                continue;
            }
            if (doubled) {
                if ((v & 1) == 1) {
                    first = first < 0 || pi[v] < pi[first] ? v : first;
                } else {
                    second = second < 0 || pi[v] < pi[second] ? v : second;
                }
            } else if (first < 0 || pi[v] < pi[first]) {
                second = first;
                first = v;
            } else if (second < 0 || pi[v] < pi[second]) {
                second = v;
            }
        }
        if (doubled) {
            return new int[] {2 * pathNodes, first, 2 * pathNodes + 1, second};
        }
        return new int[] {pathNodes, first, pathNodes, second};
    }

    /** Whether the edge between u and v is a fixed one, which no move may remove. */
    boolean isFixed(int u, int v) {
        return doubled && (u ^ v) == 1;
    }

    /** Whether u and v may be neighbours in a tour. */
    boolean mayJoin(int u, int v) {
        return !doubled || ((u ^ v) & 1) == 1;
    }

    /**
     * Fills {@code row} with the costs from u to every node as the trees see them: limited to
     * {@link #COST_LIMIT} in magnitude (NaN counting as the limit), {@link #FIXED} for a fixed
     * edge and {@link #FORBIDDEN} for u itself and the edges no tour takes.
     *
     * @param row at least {@link #size()} entries
     * @param scratch at least n entries, overwritten
     * @return whether a cost below the limit was raised to it
     */
    boolean fillTreeRow(int u, double[] row, double[] scratch) {
        boolean raised;
        if (!doubled) {
            if (u == pathNodes) {
                Arrays.fill(row, 0, pathNodes, 0.0);
                raised = false;
            } else {
                matrix.copyStepsFrom(u, row);
                row[u] = 0.0;
                raised = limit(row, pathNodes);
                row[pathNodes] = 0.0;
            }
            row[u] = FORBIDDEN;
            return raised;
        }
        int v = u >> 1;
        boolean exit = (u & 1) == 1;
        if (v == pathNodes) {
            Arrays.fill(scratch, 0, pathNodes, 0.0);
            raised = false;
        } else {
            if (exit) {
                matrix.copyStepsFrom(v, scratch);
            } else {
                matrix.copyStepsTo(v, scratch);
            }
            scratch[v] = 0.0;
            raised = limit(scratch, pathNodes);
        }
        int other = exit ? 0 : 1;
        for (int w = 0; w < pathNodes; w++) {
            row[2 * w + other] = scratch[w];
            row[2 * w + 1 - other] = FORBIDDEN;
        }
        row[2 * pathNodes + other] = 0.0;
        row[2 * pathNodes + 1 - other] = FORBIDDEN;
        row[u] = FORBIDDEN;
        row[u ^ 1] = FIXED;
        return raised;
    }

    /** The cost of the edge between u and v as the trees see it, {@link #FIXED} included. */
    double treeCost(int u, int v) {
        if (isFixed(u, v)) {
            return FIXED;
        }
        double c = cost(u, v);
        return c >= -COST_LIMIT && c <= COST_LIMIT ? c : c < 0 ? -COST_LIMIT : COST_LIMIT;
    }

    /**
     * The graph's tour of an open path: the joint, then the path's nodes (for an asymmetric
     * matrix each node's entry, then its exit).
     */
    int[] tourOf(int[] path) {
        int[] tour = new int[size];
        if (!doubled) {
            tour[0] = pathNodes;
            System.arraycopy(path, 0, tour, 1, pathNodes);
            return tour;
        }
        tour[0] = 2 * pathNodes;
        tour[1] = 2 * pathNodes + 1;
        for (int k = 0; k < pathNodes; k++) {
            tour[2 + 2 * k] = 2 * path[k];
            tour[3 + 2 * k] = 2 * path[k] + 1;
        }
        return tour;
    }

    /** The joint node where a tour is cut into the path: its exit for an asymmetric matrix. */
    int pathStart() {
        return doubled ? 2 * pathNodes + 1 : pathNodes;
    }

    /** The open path of n nodes that follows the joint in a tour read by {@code next}. */
    void writePath(TwoLevelList tour, int[] path) {
        int start = pathStart();
        boolean forward = !doubled || tour.next(start - 1) == start;
        int node = start;
        for (int k = 0; k < pathNodes; k++) {
            node = forward ? tour.next(node) : tour.previous(node);
            if (doubled) {
                node = forward ? tour.next(node) : tour.previous(node);
            }
            path[k] = doubled ? node >> 1 : node;
        }
    }

    private double step(int from, int to) {
        return from == pathNodes || to == pathNodes ? 0.0 : matrix.step(from, to);
    }

    /** Limits the costs to the magnitude the trees see; returns whether one was raised. */
    private static boolean limit(double[] costs, int count) {
        boolean raised = false;
        for (int k = 0; k < count; k++) {
            double c = costs[k];
            if (!(c >= -COST_LIMIT && c <= COST_LIMIT)) {
                raised |= c < 0;
                costs[k] = c < 0 ? -COST_LIMIT : COST_LIMIT;
            }
        }
        return raised;
    }
}
