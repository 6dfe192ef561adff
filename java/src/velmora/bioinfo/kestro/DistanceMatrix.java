package velmora.bioinfo.kestro;

/**
 * The caller's n x n distance array read as step costs: a step from {@code from} to {@code to}
 * costs the cell in row {@code from}, column {@code to}.
 */
final class DistanceMatrix {
    /** Side of the square tiles the symmetry test compares, so that both reads stay in cache. */
    private static final int TILE = 64;

    private final double[] cells;
    private final int nodeCount;

    DistanceMatrix(double[] cells, int nodeCount) {
        this.cells = cells;
        this.nodeCount = nodeCount;
    }

    int nodeCount() {
        return nodeCount;
    }

    double step(int from, int to) {
        return cells[from * nodeCount + to];
    }

    /** The open path's length: its steps summed left to right, from 0.0. */
    double measure(int[] path) {
        double sum = 0.0;
        for (int k = 1; k < nodeCount; k++) {
            sum = sum + step(path[k - 1], path[k]);
        }
        return sum;
    }

    /** True when every cell (i, j) equals (j, i) by {@link Double#compare}. */
    boolean isSymmetric() {
        for (int rowTile = 0; rowTile < nodeCount; rowTile += TILE) {
            for (int columnTile = rowTile; columnTile < nodeCount; columnTile += TILE) {
                if (!tileIsSymmetric(rowTile, columnTile)) {
                    return false;
                }
            }
        }
        return true;
    }

    private boolean tileIsSymmetric(int rowTile, int columnTile) {
        int rowEnd = Math.min(rowTile + TILE, nodeCount);
        int columnEnd = Math.min(columnTile + TILE, nodeCount);
        for (int i = rowTile; i < rowEnd; i++) {
            for (int j = Math.max(columnTile, i + 1); j < columnEnd; j++) {
                if (Double.compare(cells[i * nodeCount + j], cells[j * nodeCount + i]) != 0) {
                    return false;
                }
            }
        }
        return true;
    }

    /**
     * How near j is to i, whichever way the step goes: the cheaper of the two directions, a NaN
     * counting only when both are NaN.
     */
    double nearness(int i, int j) {
        double there = step(i, j);
        double back = step(j, i);
        if (Double.isNaN(there)) {
            return back;
        }
        return Double.isNaN(back) ? there : Math.min(there, back);
    }
}
