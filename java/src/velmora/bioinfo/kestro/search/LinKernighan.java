package velmora.bioinfo.kestro.search;

/**
 * The Lin–Kernighan search: sequential exchanges of variable depth, each level a sequential
 * k-opt move (k up to {@link #MOST_EDGES}), tried from every node whose don't-look bit is off
 * (the nodes in the queue).
 *
 * <p>From a node t1 and a tour neighbour t2, a level removes the edge t1-t2 and then, edge by
 * edge, adds an edge from the free end t(2i) to one of its candidates t(2i+1) and removes an
 * edge t(2i+1)-t(2i+2), so that joining the last node to t1 may close a tour again. When a
 * closed tour is shorter, the move is made and the search goes on from the queue. Otherwise the
 * full k-opt move of largest partial gain is made tentatively, its last node becomes the free
 * end of the next level, and the chain goes one level deeper, up to a depth limit; a chain that
 * finds nothing is undone. Every added edge must leave a positive partial gain, no edge the
 * chain removed comes back and no edge it added goes again (the closing edge of a tentative
 * level excepted, which the next level removes first). A node loses at most its two edges of
 * the tour the chain began with, and gains at most two, so two marks a node record them.
 *
 * <p>Each level is a {@link SequentialMove}, which decides whether the edges exchanged close a
 * single tour and makes the move.
 *
 * <p>A move is taken only when its gain, summed from the costs of the edges it removes and
 * adds, exceeds {@link #ROUNDING_MARGIN} times the sum of their magnitudes, or is +infinity
 * with no infinite or NaN cost on the other side: each move then shortens the tour exactly, or
 * trades an infinite step for finite ones, so the search ends on every matrix. Edges of the
 * graph's asymmetric form keep their fixed edges and join only entries to exits, so the search
 * is exact there too.
 */
final class LinKernighan {
    /** The most edges a level exchanges. */
    static final int MOST_EDGES = SequentialMove.MOST_EDGES;
    /** The most levels in one chain. */
    static final int DEPTH_LIMIT = 12;
    /** The most candidates tried for each added edge of a level. */
    static final int BREADTH = 5;
    /**
     * A gain must exceed this share of the summed magnitudes of its terms: far above the
     * rounding error of any sum this search forms.
     */
    static final double ROUNDING_MARGIN = 1e-12;

    private final SearchGraph graph;
    private final CandidateSet candidates;
    private final TwoLevelList tour;
    private final MoveJournal journal;
    private final WorkQueue queue;

    // The edges a chain removed (at most two a node) and added, valid while stamp == chain.
    private final int[] stamp;
    private final int[] removed1;
    private final int[] removed2;
    private final int[] added1;
    private final int[] added2;
    private int chain;

    private final int[] touched;
    private int touchedCount;

    /** The move of the level being searched. */
    private final SequentialMove move = new SequentialMove();
    private final int[] t = move.t;
    /** How often each node is among t1 ... t(2i) of the move being built. */
    private final int[] inMove;

    // The full move of largest partial gain found by the last level's search.
    private final int[] bestT = new int[2 * MOST_EDGES + 1];
    private boolean hasBest;
    private double bestGain;
    private double bestScale;

    /** The edges a level exchanges, at most. */
    private int moveSize = MOST_EDGES;
    /** The edges of the move made last. */
    private int madeEdges;

    private double gainSum;
    private double scaleSum;

    LinKernighan(SearchGraph graph, CandidateSet candidates, TwoLevelList tour,
            MoveJournal journal) {
        this.graph = graph;
        this.candidates = candidates;
        this.tour = tour;
        this.journal = journal;
        int size = graph.size();
        this.queue = new WorkQueue(size);
        this.stamp = new int[size];
        this.inMove = new int[size];
        this.removed1 = new int[size];
        this.removed2 = new int[size];
        this.added1 = new int[size];
        this.added2 = new int[size];
        this.touched = new int[2 * MOST_EDGES * DEPTH_LIMIT + 2];
    }

    /** Lets the levels exchange at most {@code edges} edges, 2 ... {@link #MOST_EDGES}. */
    void useMoves(int edges) {
        moveSize = edges;
    }

    /** Turns every node's don't-look bit off, in the order of the tour from {@code start}. */
    void queueAll(int start) {
        int node = start;
        for (int k = 0; k < tour.size(); k++) {
            queue.add(node);
            node = tour.next(node);
        }
    }

    /** Turns the node's don't-look bit off. */
    void queue(int node) {
        queue.add(node);
    }

    /**
     * Makes improving moves from the queued nodes until none is left; adds the gains of the
     * moves made to {@link #gainSum()} and the magnitudes of their terms to {@link #scaleSum()}.
     */
    void optimise() {
        while (!queue.isEmpty()) {
            int t1 = queue.poll();
            if (improveFrom(t1)) {
                queue.add(t1);
                for (int k = 0; k < touchedCount; k++) {
                    queue.add(touched[k]);
                }
            }
        }
    }

    /** The summed gains of the moves made since the last {@link #resetGains()}. */
    double gainSum() {
        return gainSum;
    }

    /** The summed magnitudes of the terms of those gains. */
    double scaleSum() {
        return scaleSum;
    }

    void resetGains() {
        gainSum = 0.0;
        scaleSum = 0.0;
    }

    /** Whether a gain is clear of the rounding of its sum, whose terms have the given scale. */
    static boolean isClear(double gain, double scale) {
        return gain == Double.POSITIVE_INFINITY || gain > ROUNDING_MARGIN * scale;
    }

    /** Tries chains from t1 through either tour neighbour, which a failed chain leaves as is. */
    private boolean improveFrom(int t1) {
        int after = tour.next(t1);
        int before = tour.previous(t1);
        return !graph.isFixed(t1, after) && chainFrom(t1, after)
                || !graph.isFixed(t1, before) && chainFrom(t1, before);
    }

    private boolean chainFrom(int t1, int t2) {
        int mark = journal.size();
        chain++;
        touchedCount = 0;
        touch(t1);
        touch(t2);
        markRemoved(t1, t2);
        double gain = graph.cost(t1, t2);
        double scale = Math.abs(gain);
        for (int depth = 0; depth < DEPTH_LIMIT; depth++) {
            if (searchLevel(t1, t2, gain, scale)) {
                return true;
            }
            if (!hasBest) {
                break;
            }
            makeTentative(bestT);
            t2 = bestT[2 * moveSize];
            gain = bestGain;
            scale = bestScale;
        }
        journal.undoTo(mark);
        return false;
    }

    /** Makes a full move, its closing edge included, and marks its edges for the chain. */
    private void makeTentative(int[] nodes) {
        System.arraycopy(nodes, 1, t, 1, 2 * moveSize);
        move.read(moveSize, tour);
        move.closesTour(moveSize);
        make(moveSize);
        for (int i = 1; i < moveSize; i++) {
            markAdded(t[2 * i], t[2 * i + 1]);
            markRemoved(t[2 * i + 1], t[2 * i + 2]);
        }
    }

    /**
     * Searches the moves of one level from the free end t2, with {@code gain} the partial
     * gain so far. Makes the first that closes a shorter tour and returns true; otherwise notes
     * the full move of largest partial gain that closes a tour, if there is one.
     */
    private boolean searchLevel(int t1, int t2, double gain, double scale) {
        hasBest = false;
        move.set(1, t1, tour);
        move.set(2, t2, tour);
        move.leftIsOdd[1] = tour.next(t1) == t2;
        inMove[t1]++;
        inMove[t2]++;
        boolean improved = extend(1, gain, scale);
        if (improved) {
            for (int j = 1; j <= 2 * madeEdges; j++) {
                inMove[t[j]] = 0;
            }
        } else {
            inMove[t1]--;
            inMove[t2]--;
        }
        return improved;
    }

    /**
     * Adds the i-th edge from t(2i) and removes the (i+1)-th, trying to close the tour after
     * each, and goes on to the next edge while the move has fewer than the move size.
     */
    private boolean extend(int i, double gain, double scale) {
        int end = t[2 * i];
        int before = tour.previous(end);
        int after = tour.next(end);
        int tried = 0;
        for (int k = 0; k < candidates.count(end) && tried < BREADTH; k++) {
            int next = candidates.node(end, k);
            double added = candidates.cost(end, k);
            double g1 = gain - added;
            if (!(g1 > 0) || next == before || next == after || isRemoved(end, next)
                    || inMove[next] > 0 && isAddedInMove(end, next, i)) {
                continue;
            }
            tried++;
            move.set(2 * i + 1, next, tour);
            inMove[next]++;
            for (int side = 0; side < 2; side++) {
                int far = side == 0 ? tour.next(next) : tour.previous(next);
                if (graph.isFixed(next, far) || isAdded(next, far)
                        || inMove[far] > 0 && isRemovedInMove(next, far, i)) {
                    continue;
                }
                move.set(2 * i + 2, far, tour);
                move.leftIsOdd[i + 1] = side == 0;
                inMove[far]++;
                double removed = graph.cost(next, far);
                double g2 = g1 + removed;
                double s2 = scale + Math.abs(added) + Math.abs(removed);
                if (tryClosing(i + 1, g2, s2)
                        || i + 1 < moveSize && extend(i + 1, g2, s2)) {
                    return true;
                }
                if (i + 1 == moveSize && mayKeep(g2) && move.closesTour(moveSize)) {
                    keep(g2, s2);
                }
                inMove[far]--;
            }
            inMove[next]--;
        }
        return false;
    }

    /** Closes the move of k removed edges by joining t(2k) to t1, when that pays. */
    private boolean tryClosing(int k, double gain, double scale) {
        int last = t[2 * k];
        int t1 = t[1];
        if (!graph.mayJoin(last, t1) || last == tour.next(t1) || last == tour.previous(t1)) {
            return false;
        }
        double closing = graph.cost(last, t1);
        double total = gain - closing;
        double totalScale = scale + Math.abs(closing);
        if (!isClear(total, totalScale) || !move.closesTour(k)) {
            return false;
        }
        make(k);
        gainSum += total;
        scaleSum += totalScale;
        return true;
    }

    private boolean mayKeep(double gain) {
        return gain > 0 && (!hasBest || gain > bestGain);
    }

    private void keep(double gain, double scale) {
        hasBest = true;
        bestGain = gain;
        bestScale = scale;
        System.arraycopy(t, 1, bestT, 1, 2 * moveSize);
    }

    /** Makes the move that closesTour(k) has just accepted, and notes its nodes. */
    private void make(int k) {
        move.make(journal);
        madeEdges = k;
        for (int j = 1; j <= 2 * k; j++) {
            touch(t[j]);
        }
    }

    private void touch(int node) {
        touched[touchedCount++] = node;
    }

    private void markRemoved(int u, int v) {
        note(u, v, removed1, removed2);
        note(v, u, removed1, removed2);
    }

    private void markAdded(int u, int v) {
        note(u, v, added1, added2);
        note(v, u, added1, added2);
    }

    private void note(int u, int v, int[] first, int[] second) {
        if (stamp[u] != chain) {
            stamp[u] = chain;
            removed1[u] = -1;
            removed2[u] = -1;
            added1[u] = -1;
            added2[u] = -1;
        }
        if (first[u] < 0) {
            first[u] = v;
        } else {
            second[u] = v;
        }
    }

    private boolean isRemoved(int u, int v) {
        return stamp[u] == chain && (removed1[u] == v || removed2[u] == v);
    }

    private boolean isAdded(int u, int v) {
        return stamp[u] == chain && (added1[u] == v || added2[u] == v);
    }

    /** Whether the edge u-v is among the first i - 1 edges the move in t adds. */
    private boolean isAddedInMove(int u, int v, int i) {
        for (int j = 1; j < i; j++) {
            if (sameEdge(t[2 * j], t[2 * j + 1], u, v)) {
                return true;
            }
        }
        return false;
    }

    /** Whether the edge u-v is among the first i edges the move in t removes. */
    private boolean isRemovedInMove(int u, int v, int i) {
        for (int j = 1; j <= i; j++) {
            if (sameEdge(t[2 * j - 1], t[2 * j], u, v)) {
                return true;
            }
        }
        return false;
    }

    private static boolean sameEdge(int a, int b, int u, int v) {
        return a == u && b == v || a == v && b == u;
    }
}
