package velmora.bioinfo.kestro.search;

/**
 * A sequential k-opt move on a tour, k up to {@link #MOST_EDGES}: nodes t1 ... t(2k), removed
 * edges t(2j-1)-t(2j) (each a tour edge) and added edges t(2j)-t(2j+1), t(2k+1) being t1.
 *
 * <p>Whether the exchange leaves a single tour is decided from the order of the removed edges
 * along the tour: the segments between them are followed through the added edges, and the move
 * closes a tour when this visits all k segments before it comes back. The move is then made as
 * the shortest sequence of 2-opt moves that reorders the segments so ({@link ReversalPlans}).
 *
 * <p>The arrays are filled by the search as it builds the move, index 1 first.
 */
final class SequentialMove {
    /** The most edges a move exchanges. */
    static final int MOST_EDGES = ReversalPlans.MOST_SEGMENTS;

    /** The nodes t1 ... t(2k), from index 1. */
    final int[] t = new int[2 * MOST_EDGES + 1];
    /** Their places along the tour, {@link TwoLevelList#sequenceKey}, as the tour was. */
    final long[] tKey = new long[2 * MOST_EDGES + 1];
    /** Per removed edge j, from 1, whether t(2j) follows t(2j-1) in the direction of next. */
    final boolean[] leftIsOdd = new boolean[MOST_EDGES + 1];

    // The removed edges in tour order, and the order in which the new tour reads the segments
    // between them (~s for segment s read backwards), filled by closesTour.
    private final int[] edgeAt = new int[MOST_EDGES];
    private final int[] placeOf = new int[MOST_EDGES + 1];
    private final int[] newOrder = new int[MOST_EDGES];
    private final int[] arrangement = new int[MOST_EDGES];
    private final int[] signedOrder = new int[MOST_EDGES];
    /** The number of removed edges of the move that closesTour last accepted. */
    private int edges;

    /** Sets t(j) and its place from the tour as it is. */
    void set(int j, int node, TwoLevelList tour) {
        t[j] = node;
        tKey[j] = tour.sequenceKey(node);
    }

    /** Reads the places and directions of t1 ... t(2k) from the tour as it is. */
    void read(int k, TwoLevelList tour) {
        for (int j = 1; j <= 2 * k; j++) {
            tKey[j] = tour.sequenceKey(t[j]);
        }
        for (int j = 1; j <= k; j++) {
            leftIsOdd[j] = tour.next(t[2 * j - 1]) == t[2 * j];
        }
    }

    /**
     * Whether the move of the first k removed edges, closed by the edge t(2k)-t1, leaves a single
     * tour; when it does, {@link #make} may make it.
     */
    boolean closesTour(int k) {
        edges = k;
        long base = leftKey(1);
        edgeAt[0] = 1;
        for (int j = 2; j <= k; j++) {
            long key = leftKey(j);
            boolean wrapped = key < base;
            int at = j - 1;
            while (at > 1 && comesBefore(key, wrapped, leftKey(edgeAt[at - 1]), base)) {
                edgeAt[at] = edgeAt[at - 1];
                at--;
            }
            edgeAt[at] = j;
        }
        for (int p = 0; p < k; p++) {
            placeOf[edgeAt[p]] = p;
        }
        // Segment p runs from the right end of edge edgeAt[p] to the left end of edgeAt[p + 1].
        int segment = 0;
        boolean forwards = true;
        for (int visited = 0; visited < k; visited++) {
            newOrder[visited] = forwards ? segment : ~segment;
            int exitEdge = edgeAt[forwards ? (segment + 1) % k : segment];
            // The added edge at the exit: from t(2j) to t(2j+1), or from t(2j-1) to t(2j-2).
            boolean exitIsOdd = forwards == leftIsOdd[exitEdge];
            int enterEdge = exitIsOdd ? (exitEdge == 1 ? k : exitEdge - 1) : exitEdge % k + 1;
            boolean enterLeft = !exitIsOdd == leftIsOdd[enterEdge];
            int place = placeOf[enterEdge];
            segment = enterLeft ? (place + k - 1) % k : place;
            forwards = !enterLeft;
            if (segment == 0) {
                return visited == k - 1 && forwards;
            }
        }
        return false;
    }

    /**
     * Makes the move that {@link #closesTour} has just accepted, by the 2-opt moves of its
     * plan, each recorded in {@code journal}.
     */
    void make(MoveJournal journal) {
        int k = edges;
        for (int p = 1; p < k; p++) {
            signedOrder[p - 1] = newOrder[p] >= 0 ? newOrder[p] : -~newOrder[p];
        }
        int[] plan = ReversalPlans.plan(signedOrder, k);
        for (int p = 0; p < k; p++) {
            arrangement[p] = p;
        }
        for (int r = 0; r < plan.length; r += 2) {
            int first = plan[r];
            int last = plan[r + 1];
            journal.move(segmentEnd(arrangement[first - 1], false),
                    segmentEnd(arrangement[first], true), segmentEnd(arrangement[last], false),
                    segmentEnd(arrangement[(last + 1) % k], true));
            for (int a = first, b = last; a < b; a++, b--) {
                int swap = arrangement[a];
                arrangement[a] = arrangement[b];
                arrangement[b] = swap;
            }
            for (int a = first; a <= last; a++) {
                arrangement[a] = ~arrangement[a];
            }
        }
    }

    /** Whether a key comes before another going round the tour from {@code base}. */
    private static boolean comesBefore(long key, boolean wrapped, long other, long base) {
        boolean otherWrapped = other < base;
        return wrapped == otherWrapped ? key < other : otherWrapped;
    }

    private long leftKey(int j) {
        return leftIsOdd[j] ? tKey[2 * j - 1] : tKey[2 * j];
    }

    /** The end of removed edge j that comes first in the direction of next. */
    private int leftNode(int j) {
        return leftIsOdd[j] ? t[2 * j - 1] : t[2 * j];
    }

    private int rightNode(int j) {
        return leftIsOdd[j] ? t[2 * j] : t[2 * j - 1];
    }

    /**
     * The first (or last) node of a segment as it lies now; a segment number written ~s is
     * segment s read backwards.
     */
    private int segmentEnd(int signed, boolean first) {
        int segment = signed >= 0 ? signed : ~signed;
        boolean backwards = signed < 0;
        int start = rightNode(edgeAt[segment]);
        int end = leftNode(edgeAt[(segment + 1) % edges]);
        return first != backwards ? start : end;
    }
}
