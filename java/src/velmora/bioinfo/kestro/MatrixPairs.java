package velmora.bioinfo.kestro;

/**
 * Walks the pairs i &lt; j of an n x n row-major matrix tile by tile: walking a whole row would
 * touch a new cache line of the mirror cell (j, i) at every step, several times slower at large
 * n. Serves every pass that reads or writes a cell beside its mirror image.
 */
public final class MatrixPairs {
    /** Side of the square tiles, so that a tile and its mirror both stay in cache. */
    private static final int TILE = 64;

    private MatrixPairs() {}

    /** What is done to a pair i &lt; j. */
    public interface PairAction {
        /**
         * Acts on a pair.
         *
         * @param i the row of the upper cell
         * @param j its column, above i
         */
        void apply(int i, int j);
    }

    /** What is asked of a pair i &lt; j. */
    public interface PairTest {
        /**
         * Tests a pair.
         *
         * @param i the row of the upper cell
         * @param j its column, above i
         * @return whether the pair passes
         */
        boolean test(int i, int j);
    }

    /**
     * Calls the action on every pair i &lt; j.
     *
     * @param n the side of the matrix
     * @param action what is done to each pair
     */
    public static void forEachPair(int n, PairAction action) {
        allPairs(n, (i, j) -> {
            action.apply(i, j);
            return true;
        });
    }

    /**
     * Whether every pair i &lt; j passes the test; stops at the first that fails.
     *
     * @param n the side of the matrix
     * @param test what is asked of each pair
     * @return true when no pair fails
     */
    public static boolean allPairs(int n, PairTest test) {
        for (int rows = 0; rows < n; rows += TILE) {
            int rowEnd = Math.min(rows + TILE, n);
            for (int columns = rows; columns < n; columns += TILE) {
                int columnEnd = Math.min(columns + TILE, n);
                for (int i = rows; i < rowEnd; i++) {
                    for (int j = Math.max(columns, i + 1); j < columnEnd; j++) {
                        if (!test.test(i, j)) {
                            return false;
                        }
                    }
                }
            }
        }
        return true;
    }
}
