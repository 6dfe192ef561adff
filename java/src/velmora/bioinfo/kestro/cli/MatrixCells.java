package velmora.bioinfo.kestro.cli;

import java.util.Arrays;
import java.util.Locale;
import velmora.bioinfo.kestro.MatrixPairs;

/**
 * The n x n row-major matrix filled while a file is read, cells in increasing order. Its array
 * grows with the cells actually read, by steps of eight ending exactly at n * n: a short file
 * that declares a large n costs little, and a complete one costs at most one eighth more
 * than its matrix while the last step copies.
 */
final class MatrixCells {
    /** The largest n whose n * n cells fit in one Java array. */
    static final int MAX_NODES = 46340;

    private static final int GROWTH = 8;
    private static final int FIRST_CAPACITY = 1 << 20;
    // Left free for everything else the command holds while it reads and solves.
    private static final long RESERVE = 8L << 20;
    private static final long KIBIBYTE = 1L << 10;
    private static final long MEBIBYTE = 1L << 20;
    private static final long GIBIBYTE = 1L << 30;

    private final int nodeCount;
    private final int size;
    private double[] cells;

    MatrixCells(int nodeCount) {
        this.nodeCount = nodeCount;
        this.size = nodeCount * nodeCount;
        int capacity = size;
        while (capacity > FIRST_CAPACITY) {
            capacity /= GROWTH;
        }
        cells = new double[capacity];
    }

    /**
     * Refuses, at the given line, an n whose matrix would not fit into what the JVM may still
     * allocate, before any of it is allocated.
     */
    static void requireMemoryFor(int nodeCount, int line) throws ParseException {
        long matrix = 8L * nodeCount * nodeCount;
        long needed = matrix + matrix / GROWTH + RESERVE;
        long available = available();
        if (needed > available) {
            // Memory in use counts garbage not yet collected: collect it before refusing.
            System.gc();
            available = available();
        }
        if (needed > available) {
            Runtime runtime = Runtime.getRuntime();
            long inUse = runtime.totalMemory() - runtime.freeMemory();
            throw new ParseException(line, nodeCount + " nodes need " + matrix + " bytes ("
                + inUnits(matrix) + ") for the distance matrix, " + inUnits(needed)
                + " with what reading it takes, more than the " + inUnits(Math.max(available, 0))
                + " this JVM can still allocate; give it more memory, e.g. java -Xmx"
                + heapOption(needed + inUse) + " -jar kestro.jar");
        }
    }

    /** A heap size of at least {@code bytes}, as -Xmx takes it: whole GiB, or MiB below one. */
    static String heapOption(long bytes) {
        if (bytes < GIBIBYTE) {
            long step = 64 * MEBIBYTE;
            return (bytes + step - 1) / step * 64 + "m";
        }
        return (bytes + GIBIBYTE - 1) / GIBIBYTE + "g";
    }

    int nodeCount() {
        return nodeCount;
    }

    void set(int row, int column, double value) {
        int index = row * nodeCount + column;
        while (index >= cells.length) {
            grow();
        }
        cells[index] = value;
    }

    /** The whole matrix; cells never set are 0. */
    double[] cells() {
        if (cells.length < size) {
            cells = Arrays.copyOf(cells, size);
        }
        return cells;
    }

    /** Copies every cell above the diagonal to its mirror image below. */
    static void mirrorUpperTriangle(double[] matrix, int n) {
        MatrixPairs.forEachPair(n, (i, j) -> matrix[j * n + i] = matrix[i * n + j]);
    }

    /** Copies every cell below the diagonal to its mirror image above. */
    static void mirrorLowerTriangle(double[] matrix, int n) {
        MatrixPairs.forEachPair(n, (i, j) -> matrix[i * n + j] = matrix[j * n + i]);
    }

    /** Grows to the next of the capacities n * n, n * n / 8, n * n / 64 ... above the current. */
    private void grow() {
        int next = size;
        while (next / GROWTH > cells.length) {
            next /= GROWTH;
        }
        cells = Arrays.copyOf(cells, next);
    }

    private static long available() {
        Runtime runtime = Runtime.getRuntime();
        return runtime.maxMemory() - (runtime.totalMemory() - runtime.freeMemory());
    }

    static String inUnits(long bytes) {
        if (bytes >= GIBIBYTE) {
            return String.format(Locale.ROOT, "%.1f GiB", (double) bytes / GIBIBYTE);
        }
        return bytes >= MEBIBYTE ? bytes / MEBIBYTE + " MiB" : (bytes + KIBIBYTE - 1) / KIBIBYTE + " KiB";
    }
}
