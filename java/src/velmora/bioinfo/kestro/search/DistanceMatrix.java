package velmora.bioinfo.kestro.search;

/**
 * The caller's n x n distance array read as step costs: a step from {@code from} to {@code to}
 * costs the cell in row {@code from}, column {@code to}. Every read of the array goes through
 * this class.
 */
public final class DistanceMatrix {
    private final double[] cells;
    private final int nodeCount;

    /**
     * @param cells the n x n array, row-major; entries beyond n * n are ignored
     * @param nodeCount n
     */
    public DistanceMatrix(double[] cells, int nodeCount) {
        this.cells = cells;
        this.nodeCount = nodeCount;
    }

    public int nodeCount() {
        return nodeCount;
    }

    double step(int from, int to) {
        return cells[from * nodeCount + to];
    }

    /**
     * The open path's length: its steps summed left to right.
     *
     * @param path n nodes
     * @return the sum of its n - 1 steps, from 0.0
     */
    public double measure(int[] path) {
        double sum = 0.0;
        for (int k = 1; k < nodeCount; k++) {
            sum = sum + step(path[k - 1], path[k]);
        }
        return sum;
    }

    /** Copies the step from {@code from} to every node into {@code row}: one row of the cells. */
    void copyStepsFrom(int from, double[] row) {
        System.arraycopy(cells, from * nodeCount, row, 0, nodeCount);
    }

    /** Copies the step from every node to {@code to} into {@code row}. */
    void copyStepsTo(int to, double[] row) {
        for (int from = 0; from < nodeCount; from++) {
            row[from] = step(from, to);
        }
    }

    /**
     * True when every step is a whole number of magnitude at most 2^53 / n, so that every
     * path's length is a whole number, summed without rounding.
     */
    boolean sumsWholeNumbersExactly() {
        double limit = 0x1p53 / nodeCount;
        int cellCount = nodeCount * nodeCount;
        for (int k = 0; k < cellCount; k++) {
            double c = cells[k];
            if (k % (nodeCount + 1) != 0 && !(c == Math.rint(c) && Math.abs(c) <= limit)) {
                return false;
            }
        }
        return true;
    }

    /** True when every cell (i, j) equals (j, i) by {@link Double#compare}. */
    boolean isSymmetric() {
        int n = nodeCount;
        return MatrixPairs.allPairs(n, (i, j) -> {
            double a = cells[i * n + j];
            double b = cells[j * n + i];
            // Equal bits are equal by Double.compare; only NaNs can differ in bits and not.
            return Double.doubleToRawLongBits(a) == Double.doubleToRawLongBits(b)
                    || Double.compare(a, b) == 0;
        });
    }
}
