package velmora.bioinfo.kestro;

import java.util.Objects;

/**
 * The checks of a caller's distance matrix, and its conversion to the row-major form that
 * findBestTour takes.
 */
final class MatrixArguments {
    /** The longest array that every common JVM can allocate. */
    private static final int MAX_ARRAY_LENGTH = Integer.MAX_VALUE - 8;

    private MatrixArguments() {}

    /**
     * The node count n of a row-major n x n matrix.
     *
     * @throws NullPointerException if {@code distances} is null
     * @throws IllegalArgumentException if the array is empty or its length is not a square
     */
    static int nodeCount(double[] distances) {
        Objects.requireNonNull(distances, "distances");
        int length = distances.length;
        int n = (int) Math.sqrt(length);
        if (length == 0 || (long) n * n != length) {
            throw new IllegalArgumentException("distances has " + length
                    + " entries; a matrix of n nodes needs n * n entries, n at least 1");
        }
        return n;
    }

    /**
     * The rows of a square matrix in one row-major array: cell (i, j) at index i * n + j.
     *
     * @throws NullPointerException if {@code distances} or one of its rows is null
     * @throws IllegalArgumentException if there are no rows or a row's length differs from the
     *     number of rows
     */
    static double[] rowMajor(double[][] distances) {
        Objects.requireNonNull(distances, "distances");
        int n = distances.length;
        if (n == 0) {
            throw new IllegalArgumentException("distances has no rows; at least 1 node is needed");
        }
        for (int i = 0; i < n; i++) {
            checkRow(distances[i], i, n);
        }
        if ((long) n * n > MAX_ARRAY_LENGTH) {
            throw new IllegalArgumentException("distances has " + n + " rows; " + n + " * " + n
                    + " cells do not fit into one Java array");
        }
        double[] cells = new double[n * n];
        for (int i = 0; i < n; i++) {
            System.arraycopy(distances[i], 0, cells, i * n, n);
        }
        return cells;
    }

    private static void checkRow(double[] row, int i, int n) {
        if (row == null) {
            throw new NullPointerException("distances row " + i + " is null");
        }
        if (row.length != n) {
            throw new IllegalArgumentException("distances row " + i + " has " + row.length
                    + " entries; a square matrix of " + n + " rows needs " + n + " in each");
        }
    }
}
