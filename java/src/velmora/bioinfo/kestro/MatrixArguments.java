package velmora.bioinfo.kestro;

import java.util.Objects;

/**
 * The checks of a caller's distance matrix, and its conversion to the form that findBestTour
 * takes.
 *
 * <p>The API reads a matrix row = from, column = to: the step from a to b costs cell (a, b).
 * findBestTour charges that step with cell (b, a), so it gets the transpose. A matrix equal to
 * its transpose bit for bit is handed over as it is: the library then reads exactly the values
 * the transpose would hold, and no copy is made.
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
            throw new IllegalArgumentException("distances.length must be n * n for a node count n"
                    + " of at least 1, got " + length);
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
            throw new IllegalArgumentException("distances must have at least 1 row, got 0");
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

    /**
     * The library's matrix for a row = from matrix that the caller still owns: the matrix itself
     * when it equals its transpose bit for bit, otherwise a transposed copy.
     */
    static double[] forLibrary(double[] cells, int n) {
        if (isTransposeIdentical(cells, n)) {
            return cells;
        }
        double[] transposed = new double[cells.length];
        MatrixPairs.forEachPair(n, (i, j) -> {
            transposed[i * n + j] = cells[j * n + i];
            transposed[j * n + i] = cells[i * n + j];
        });
        for (int i = 0; i < n; i++) {
            transposed[i * n + i] = cells[i * n + i];
        }
        return transposed;
    }

    /** The library's matrix for a row = from matrix of our own: transposed in place. */
    static double[] forLibraryInPlace(double[] cells, int n) {
        MatrixPairs.forEachPair(n, (i, j) -> {
            double upper = cells[i * n + j];
            cells[i * n + j] = cells[j * n + i];
            cells[j * n + i] = upper;
        });
        return cells;
    }

    /** Whether every cell (i, j) has the same bits as cell (j, i). */
    private static boolean isTransposeIdentical(double[] cells, int n) {
        return MatrixPairs.allPairs(n, (i, j) -> Double.doubleToRawLongBits(cells[i * n + j])
                == Double.doubleToRawLongBits(cells[j * n + i]));
    }

    private static void checkRow(double[] row, int i, int n) {
        if (row == null) {
            throw new NullPointerException("distances[" + i + "] is null");
        }
        if (row.length != n) {
            throw new IllegalArgumentException("distances[" + i + "].length must be " + n
                    + ", the number of rows, got " + row.length);
        }
    }
}
