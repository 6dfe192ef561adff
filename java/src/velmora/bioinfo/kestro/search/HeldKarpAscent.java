package velmora.bioinfo.kestro.search;

/**
 * The Held–Karp ascent: subgradient optimisation of node penalties pi that make the minimum
 * 1-tree as heavy as they can, and so nearer to a tour. Each step moves every penalty by the
 * step size times its node's degree in the tree less 2, blended with the step before. The step
 * size doubles while the tree grows heavier at first, and afterwards halves whenever the
 * heaviest tree so far has stood for a given number of steps; the ascent ends when the step
 * size is negligible, the tree is a tour, or after the steps it is given.
 *
 * <p>The trees are those of a {@link NeighbourGraph}, so that each step is cheap; the penalties
 * depend on the matrix alone.
 */
final class HeldKarpAscent {
    /** The first step size, as a share of the mean cost of the first tree's edges. */
    private static final double FIRST_STEP_SHARE = 1e-3;
    /** Below this share of that mean cost, a step size is negligible. */
    private static final double LAST_STEP_SHARE = 1e-6;

    private HeldKarpAscent() {}

    /**
     * Ascends from the penalties {@code pi} and leaves in it those of the heaviest tree found.
     *
     * @param maximumSteps the most steps taken
     * @param patience the steps without a heavier tree before the step size halves
     */
    static void ascend(SearchGraph searchGraph, NeighbourGraph graph, double[] pi,
            int maximumSteps, int patience) {
        int size = graph.size();
        double[] best = pi.clone();
        int[] direction = new int[size];
        int[] lastDirection = new int[size];
        SparseOneTree tree = new SparseOneTree(searchGraph, graph);
        tree.build(pi);
        double bestWeight = tree.weight();
        double mean = meanTreeCost(tree);
        double step = FIRST_STEP_SHARE * mean;
        if (!readDirection(tree, direction) || !(step > 0)) {
            return;
        }
        System.arraycopy(direction, 0, lastDirection, 0, size);
        boolean growing = true;
        int unchanged = 0;
        for (int steps = 0; steps < maximumSteps && step >= LAST_STEP_SHARE * mean; steps++) {
            for (int v = 0; v < size; v++) {
                if (direction[v] != 0 || lastDirection[v] != 0) {
                    pi[v] += step * (0.7 * direction[v] + 0.3 * lastDirection[v]);
                }
            }
            System.arraycopy(direction, 0, lastDirection, 0, size);
            tree.build(pi);
            boolean heavier = tree.weight() > bestWeight;
            if (heavier) {
                bestWeight = tree.weight();
                System.arraycopy(pi, 0, best, 0, size);
                unchanged = 0;
            } else {
                unchanged++;
            }
            if (!readDirection(tree, direction)) {
                break;
            }
            if (growing) {
                growing = heavier;
                step = heavier ? 2 * step : step / 2;
            } else if (unchanged >= patience) {
                step /= 2;
                unchanged = 0;
            }
        }
        System.arraycopy(best, 0, pi, 0, size);
    }

    /** Each node's degree less 2; false when the tree is a tour, which no step improves. */
    private static boolean readDirection(SparseOneTree tree, int[] direction) {
        boolean moves = false;
        for (int v = 0; v < direction.length; v++) {
            direction[v] = tree.degree(v) - 2;
            moves |= direction[v] != 0;
        }
        return moves;
    }

    private static double meanTreeCost(SparseOneTree tree) {
        double sum = 0.0;
        int count = 0;
        for (int k = 1; k < tree.treeSize(); k++) {
            double c = tree.parentCost(tree.orderAt(k));
            if (c != SearchGraph.FIXED) {
                sum += Math.abs(c);
                count++;
            }
        }
        return count == 0 ? 0.0 : sum / count;
    }
}
