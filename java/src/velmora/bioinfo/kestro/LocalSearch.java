package velmora.bioinfo.kestro;

/**
 * 2-opt, Or-opt and two kinds of 3-opt moves (a longer segment moved, two stretches side by
 * side reversed) on an open path, driven by neighbour lists and don't-look bits, with the
 * kick of the perturbation rounds.
 *
 * <p>The path is held as a {@link CyclicPath}, whose joint node n costs nothing to step to
 * or from. The moves of a closed tour then cover those only an open path has: a 2-opt move
 * through the joint reverses a prefix or a suffix, and an Or-opt move next to it puts a
 * segment at an end.
 *
 * <p>Every move is taken only when its gain, computed from the cells it removes and adds, is
 * clear of the rounding of that computation. Each move then either shortens the path exactly
 * or trades an infinite step for finite ones, never one infinite or NaN step for another, so
 * the search ends on every matrix, even where gains are noise.
 */
final class LocalSearch {
    /** How many nearest nodes each neighbour list holds. */
    static final int NEAREST_COUNT = 12;
    /** The longest segment that Or-opt moves. */
    private static final int LONGEST_INSERTION = 3;
    /**
     * The longest segment a 2-opt move reverses under an asymmetric matrix, where the cost of
     * its inside is summed anew for each candidate.
     */
    private static final int LONGEST_ASYMMETRIC_REVERSAL = 50;
    /** The longest of the three neighbouring segments that a kick reorders. */
    private static final int LONGEST_KICK_SEGMENT = 30;
    /**
     * A gain must exceed this share of the summed magnitudes of its terms: far above the
     * rounding error of any sum this search forms.
     */
    private static final double ROUNDING_MARGIN = 1e-12;

    private static final int NO_MOVE = 0;
    private static final int REVERSAL = 1;
    private static final int INSERTION = 2;
    private static final int TWO_REVERSALS = 3;

    private final DistanceMatrix matrix;
    private final int joint;
    private final boolean symmetric;
    private final NeighbourLists neighbours;
    private final CyclicPath path;
    private final WorkQueue queue;

    private boolean longSegmentMoves = true;
    /*
     * The best move found around the node in hand. A reversal uses the first two nodes, the
     * ends of its stretch. An insertion uses all four, its segment's ends and its gap's, and
     * the flag for a segment turned round. Two reversals use t2, t3, t4 and t5, and the flag
     * for t2 following t1.
     */
    private double bestGain;
    private int moveKind;
    private int moveFirst;
    private int moveLast;
    private int moveThird;
    private int moveFourth;
    private boolean moveFlag;

    private int segmentFirst;
    private int segmentLast;
    private int segmentBefore;
    private int segmentAfter;
    private int segmentLength;

    /** A search over the given path, with every node still to look at. */
    LocalSearch(DistanceMatrix matrix, int[] tour) {
        this.matrix = matrix;
        this.joint = matrix.nodeCount();
        this.symmetric = matrix.isSymmetric();
        this.neighbours = new NeighbourLists(matrix, symmetric, NEAREST_COUNT, joint);
        this.path = new CyclicPath(tour, symmetric);
        this.queue = new WorkQueue(path.size());
        for (int k = 0; k < path.size(); k++) {
            queue.add(path.nodeAt(k));
        }
    }

    /** Applies improving moves around the queued nodes until none is left. */
    void optimise() {
        while (!queue.isEmpty()) {
            int node = queue.poll();
            if (findBestMove(node)) {
                applyBestMove();
            }
        }
    }

    /**
     * Reverses the order of three neighbouring segments of random lengths at a random place,
     * B C D becoming D C B, and queues the ends of the four new steps. No single move of the
     * search undoes it. Paths of fewer than three nodes are left alone.
     */
    void kick(SplitMix64 random) {
        int longest = Math.min(LONGEST_KICK_SEGMENT, (path.size() - 1) / 3);
        if (longest < 1) {
            return;
        }
        int first = 1 + random.nextInt(longest);
        int second = 1 + random.nextInt(longest);
        int third = 1 + random.nextInt(longest);
        int start = random.nextInt(path.size());
        int total = first + second + third;
        int[] ends = {start, start + 1, start + first, start + first + 1, start + first + second,
            start + first + second + 1, start + total, start + total + 1};
        for (int k = 0; k < ends.length; k++) {
            ends[k] = path.nodeAt(ends[k]);
        }
        path.swapSegments(start, first, second + third);
        path.swapSegments(start, second, third);
        for (int node : ends) {
            queue.add(node);
        }
    }

    /**
     * Leaves out the moves of segments longer than Or-opt's from now on. The kick rounds search
     * without them: after kicks that swapped two segments they mostly swapped them back, and
     * after the kick of three segments they find no shorter paths.
     */
    void dropLongSegmentMoves() {
        longSegmentMoves = false;
    }

    void remember() {
        path.remember();
    }

    void restoreRemembered() {
        path.restoreRemembered();
    }

    /** Writes the path, the n nodes after the joint, into {@code nodes}. */
    void writePath(int[] nodes) {
        path.writePath(nodes);
    }

    private boolean findBestMove(int node) {
        bestGain = 0.0;
        moveKind = NO_MOVE;
        considerReversalsFrom(node, true);
        considerReversalsFrom(node, false);
        considerSegmentsAt(node);
        if (longSegmentMoves) {
            considerSegmentsLeaving(node, true);
            considerSegmentsLeaving(node, false);
        }
        if (symmetric) {
            considerTwoReversalsFrom(node, true);
            considerTwoReversalsFrom(node, false);
        }
        return moveKind != NO_MOVE;
    }

    private void applyBestMove() {
        if (moveKind == TWO_REVERSALS) {
            queueWithNeighbours(moveFirst);
            queueWithNeighbours(moveLast);
            queueWithNeighbours(moveFourth);
            reverseTwice(moveFirst, moveLast, moveThird, moveFourth, moveFlag);
            return;
        }
        int before = path.previous(moveFirst);
        int after = path.next(moveLast);
        if (moveKind == REVERSAL) {
            path.reverse(moveFirst, moveLast);
        } else {
            path.moveSegment(moveFirst, moveLast, moveThird, moveFourth, moveFlag);
            queue.add(moveThird);
            queue.add(moveFourth);
        }
        queue.add(before);
        queue.add(moveFirst);
        queue.add(moveLast);
        queue.add(after);
    }

    private void queueWithNeighbours(int node) {
        queue.add(path.previous(node));
        queue.add(node);
        queue.add(path.next(node));
    }

    /**
     * 2-opt moves that replace the step between t1 and its successor (or predecessor) t2 by a
     * step from t1 to a near node t3.
     */
    private void considerReversalsFrom(int t1, boolean forward) {
        int t2 = forward ? path.next(t1) : path.previous(t1);
        double removed = forward ? cost(t1, t2) : cost(t2, t1);
        for (int k = 0; k < neighbours.size(t1); k++) {
            if (!(removed - neighbours.nearness(t1, k) > 0)) {
                break;
            }
            int t3 = neighbours.neighbour(t1, k);
            int t4 = forward ? path.next(t3) : path.previous(t3);
            if (t3 == t2 || t4 == t1) {
                continue;
            }
            if (forward) {
                considerReversal(t2, t3);
            } else {
                considerReversal(t3, t2);
            }
        }
    }

    /**
     * 3-opt moves made of two neighbouring reversals: t1 t2 ... t3 t4 ... t5 t6 becomes
     * t1 t3 ... t2 t5 ... t4 t6, where t3 is near t1 and t5 near t2. Either reversal alone may
     * lengthen the path.
     */
    private void considerTwoReversalsFrom(int t1, boolean forward) {
        int t2 = forward ? path.next(t1) : path.previous(t1);
        double removed12 = cost(t1, t2);
        for (int k = 0; k < neighbours.size(t1); k++) {
            double gainToT3 = removed12 - neighbours.nearness(t1, k);
            if (!(gainToT3 > 0)) {
                break;
            }
            int t3 = neighbours.neighbour(t1, k);
            int t4 = forward ? path.next(t3) : path.previous(t3);
            if (t3 != t2 && t4 != t1 && t4 != t2) {
                considerSecondReversal(t1, t2, t3, t4, forward, gainToT3 + cost(t3, t4));
            }
        }
    }

    private void considerSecondReversal(int t1, int t2, int t3, int t4, boolean forward,
            double partialGain) {
        int reachT1 = forward ? path.span(t4, t1) : path.span(t1, t4);
        for (int k = 0; k < neighbours.size(t2); k++) {
            if (!(partialGain - neighbours.nearness(t2, k) > 0)) {
                break;
            }
            int t5 = neighbours.neighbour(t2, k);
            int reachT5 = forward ? path.span(t4, t5) : path.span(t5, t4);
            if (t5 == t4 || reachT5 >= reachT1) {
                continue;
            }
            int t6 = forward ? path.next(t5) : path.previous(t5);
            double removed = cost(t1, t2) + cost(t3, t4) + cost(t5, t6);
            double added = cost(t1, t3) + cost(t2, t5) + cost(t4, t6);
            double scale = Math.abs(cost(t1, t2)) + Math.abs(cost(t3, t4)) + Math.abs(cost(t5, t6))
                    + Math.abs(cost(t1, t3)) + Math.abs(cost(t2, t5)) + Math.abs(cost(t4, t6));
            double gain = removed - added;
            if (offers(gain, scale)) {
                record(gain, TWO_REVERSALS, t2, t3, t4, t5, forward);
            }
        }
    }

    /** Reversing the segment from first to last, in the direction of travel. */
    private void considerReversal(int first, int last) {
        int before = path.previous(first);
        int after = path.next(last);
        double outerRemoved1 = cost(before, first);
        double outerRemoved2 = cost(last, after);
        double outerAdded1 = cost(before, last);
        double outerAdded2 = cost(first, after);
        double removed = outerRemoved1 + outerRemoved2;
        double added = outerAdded1 + outerAdded2;
        double scale = Math.abs(outerRemoved1) + Math.abs(outerRemoved2) + Math.abs(outerAdded1)
                + Math.abs(outerAdded2);
        if (!symmetric) {
            if (path.span(first, last) > LONGEST_ASYMMETRIC_REVERSAL) {
                return;
            }
            for (int node = first; node != last; node = path.next(node)) {
                double forward = cost(node, path.next(node));
                double backward = cost(path.next(node), node);
                removed += forward;
                added += backward;
                scale += Math.abs(forward) + Math.abs(backward);
            }
        }
        double gain = removed - added;
        if (offers(gain, scale)) {
            record(gain, REVERSAL, first, last, 0, 0, false);
        }
    }

    /**
     * Moves of a segment of any length that starts next to t1 (3-opt segment insertion): the
     * step between t1 and t2 goes, t2 is joined to a near node t3 and the segment's far end t5
     * to t3's neighbour t4, and t1 is joined to the node t6 that followed t5.
     */
    private void considerSegmentsLeaving(int t1, boolean forward) {
        int t2 = forward ? path.next(t1) : path.previous(t1);
        double firstGain = forward ? cost(t1, t2) : cost(t2, t1);
        for (int k = 0; k < neighbours.size(t2); k++) {
            double gainToT3 = firstGain - neighbours.nearness(t2, k);
            if (!(gainToT3 > 0)) {
                break;
            }
            int t3 = neighbours.neighbour(t2, k);
            if (t3 != t1) {
                considerSegmentsBeside(t2, t3, path.next(t3), forward, gainToT3);
                considerSegmentsBeside(t2, t3, path.previous(t3), forward, gainToT3);
            }
        }
    }

    /** The segments from t2 whose far end t5 is near t4, put into the gap between t3 and t4. */
    private void considerSegmentsBeside(int t2, int t3, int t4, boolean forward,
            double gainToT3) {
        boolean gapForward = t4 == path.next(t3);
        int gapFrom = gapForward ? t3 : t4;
        int gapTo = gapForward ? t4 : t3;
        double gapGain = gainToT3 + cost(gapFrom, gapTo);
        for (int k = 0; k < neighbours.size(t4); k++) {
            if (!(gapGain - neighbours.nearness(t4, k) > 0)) {
                break;
            }
            int t5 = neighbours.neighbour(t4, k);
            int first = forward ? t2 : t5;
            int last = forward ? t5 : t2;
            holdSegment(first, last, path.span(first, last));
            considerInsertion(gapFrom, gapTo);
        }
    }

    /** Or-opt moves of the segments of 1 to 3 nodes that start or end at {@code node}. */
    private void considerSegmentsAt(int node) {
        for (int length = 1; length <= LONGEST_INSERTION && length <= path.size() - 2; length++) {
            considerSegment(node, path.ahead(node, length - 1), length);
            if (length > 1) {
                considerSegment(path.ahead(node, 1 - length), node, length);
            }
        }
    }

    private void considerSegment(int first, int last, int length) {
        holdSegment(first, last, length);
        double removalGain = cost(segmentBefore, first) + cost(last, segmentAfter)
                - cost(segmentBefore, segmentAfter);
        if (!(removalGain > 0)) {
            return;
        }
        considerInsertionsNear(first, removalGain);
        if (first != last) {
            considerInsertionsNear(last, removalGain);
        }
    }

    private void holdSegment(int first, int last, int length) {
        segmentFirst = first;
        segmentLast = last;
        segmentBefore = path.previous(first);
        segmentAfter = path.next(last);
        segmentLength = length;
    }

    /** Puts the segment in hand into a gap next to a node near one of its ends. */
    private void considerInsertionsNear(int end, double removalGain) {
        for (int k = 0; k < neighbours.size(end); k++) {
            if (!(removalGain - neighbours.nearness(end, k) > 0)) {
                break;
            }
            int near = neighbours.neighbour(end, k);
            if (!inSegment(near)) {
                considerInsertion(near, path.next(near));
                considerInsertion(path.previous(near), near);
            }
        }
    }

    /** Moving the segment in hand into the gap between gapFrom and its successor gapTo. */
    private void considerInsertion(int gapFrom, int gapTo) {
        if (inSegment(gapFrom) || inSegment(gapTo)) {
            return;
        }
        double leftRemoved = cost(segmentBefore, segmentFirst);
        double rightRemoved = cost(segmentLast, segmentAfter);
        double gapRemoved = cost(gapFrom, gapTo);
        double join = cost(segmentBefore, segmentAfter);
        double removed = leftRemoved + rightRemoved + gapRemoved;
        double removedScale = Math.abs(leftRemoved) + Math.abs(rightRemoved)
                + Math.abs(gapRemoved) + Math.abs(join);
        considerOrientation(removed, removedScale, join, gapFrom, gapTo, false);
        if (symmetric && segmentFirst != segmentLast) {
            considerOrientation(removed, removedScale, join, gapFrom, gapTo, true);
        }
    }

    private void considerOrientation(double removed, double removedScale, double join,
            int gapFrom, int gapTo, boolean reversed) {
        double enter = cost(gapFrom, reversed ? segmentLast : segmentFirst);
        double leave = cost(reversed ? segmentFirst : segmentLast, gapTo);
        double gain = removed - (join + enter + leave);
        if (offers(gain, removedScale + Math.abs(enter) + Math.abs(leave))) {
            record(gain, INSERTION, segmentFirst, segmentLast, gapFrom, gapTo, reversed);
        }
    }

    /** Whether a gain beats the best so far and lies clear of its own rounding error. */
    private boolean offers(double gain, double scale) {
        return gain > bestGain
                && (gain == Double.POSITIVE_INFINITY || gain > ROUNDING_MARGIN * scale);
    }

    private void record(double gain, int kind, int first, int last, int third, int fourth,
            boolean flag) {
        bestGain = gain;
        moveKind = kind;
        moveFirst = first;
        moveLast = last;
        moveThird = third;
        moveFourth = fourth;
        moveFlag = flag;
    }

    /**
     * Reverses the stretch from t2 to t3 (from t3 to t2 when t2 came before t1), then the one
     * between t4 and t5, which the first reversal has put next to t2.
     */
    private void reverseTwice(int t2, int t3, int t4, int t5, boolean forward) {
        if (forward) {
            path.reverse(t2, t3);
        } else {
            path.reverse(t3, t2);
        }
        if (path.next(t2) == t4) {
            path.reverse(t4, t5);
        } else {
            path.reverse(t5, t4);
        }
    }

    /** The cost of a step; steps to and from the joint cost nothing. */
    private double cost(int from, int to) {
        return from == joint || to == joint ? 0.0 : matrix.step(from, to);
    }

    private boolean inSegment(int node) {
        return path.span(segmentFirst, node) <= segmentLength;
    }
}
