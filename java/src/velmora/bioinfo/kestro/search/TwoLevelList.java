package velmora.bioinfo.kestro.search;

/**
 * A tour held as a two-level doubly-linked list: the nodes are grouped into about sqrt(N)
 * segments, each a linked list of its own with a bit that says whether it is read backwards,
 * and the segments form a cycle. Reversing a stretch of the tour splits the segments at its
 * two ends and then reverses the order of the whole segments between them and their bits, or
 * reverses the nodes themselves when the stretch lies inside one segment: O(sqrt(N)) either
 * way, where an array takes O(N).
 *
 * <p>A tour has no preferred direction: a reversal may reverse the rest of the cycle instead,
 * which gives the same cycle read the other way round, so after a reversal {@link #next} may
 * read the tour in the opposite sense.
 */
final class TwoLevelList {
    private static final int NONE = -1;
    /** Ranks beyond this magnitude are numbered anew. */
    private static final int RANK_RANGE = 1 << 30;

    private final int size;
    private final int segmentCount;
    /** A segment longer than this after a split has the lengths around it evened out. */
    private final int longestSegment;
    /** The mean length that evening out reaches. */
    private final int balancedLength;

    // Per node: its segment, its index in the segment's raw order, its raw neighbours there.
    private final int[] segmentOf;
    private final int[] rank;
    private final int[] rawNext;
    private final int[] rawPrevious;

    // Per segment, in raw order: ends and length; reading direction; place and neighbours in
    // the cycle of segments, whose places run 0 ... segmentCount - 1 round the cycle.
    private final int[] rawFirst;
    private final int[] rawLast;
    private final int[] length;
    private final boolean[] reversed;
    private final int[] place;
    private final int[] nextSegment;
    private final int[] previousSegment;

    private final int[] buffer;

    /** A list of the tour that visits {@code order}'s nodes in turn, each of 0 ... N-1 once. */
    TwoLevelList(int[] order) {
        size = order.length;
        int groupSize = Math.max(8, (int) Math.sqrt(size));
        segmentCount = (size + groupSize - 1) / groupSize;
        longestSegment = 3 * groupSize;
        balancedLength = groupSize + groupSize / 2;
        segmentOf = new int[size];
        rank = new int[size];
        rawNext = new int[size];
        rawPrevious = new int[size];
        rawFirst = new int[segmentCount];
        rawLast = new int[segmentCount];
        length = new int[segmentCount];
        reversed = new boolean[segmentCount];
        place = new int[segmentCount];
        nextSegment = new int[segmentCount];
        previousSegment = new int[segmentCount];
        buffer = new int[size];
        layOut(order);
    }

    int size() {
        return size;
    }

    int next(int node) {
        int s = segmentOf[node];
        int neighbour = reversed[s] ? rawPrevious[node] : rawNext[node];
        return neighbour != NONE ? neighbour : firstOf(nextSegment[s]);
    }

    int previous(int node) {
        int s = segmentOf[node];
        int neighbour = reversed[s] ? rawNext[node] : rawPrevious[node];
        return neighbour != NONE ? neighbour : lastOf(previousSegment[s]);
    }

    /**
     * The 2-opt move that replaces the edges a-b and c-d by a-c and b-d, where b follows a and
     * d follows c in one direction of the tour, whichever it is.
     */
    void twoOptMove(int a, int b, int c, int d) {
        if (next(a) == b) {
            reverse(b, c);
        } else {
            reverse(a, d);
        }
    }

    /** Reverses the stretch from {@code from} to {@code to} in the direction of next. */
    void reverse(int from, int to) {
        if (from == to || next(to) == from) {
            return;
        }
        while (true) {
            if (segmentOf[from] == segmentOf[to]) {
                if (index(from) <= index(to)) {
                    reverseInside(from, to);
                } else {
                    reverseInside(next(to), previous(from));
                }
                return;
            }
            if (index(from) != 0) {
                splitBefore(from);
            } else if (index(to) != length[segmentOf[to]] - 1) {
                splitAfter(to, segmentOf[from]);
            } else {
                reverseSegments(segmentOf[from], segmentOf[to]);
                return;
            }
        }
    }

    /**
     * A key that orders the nodes along the tour in the direction of next, from the first node
     * of the segment at place 0; valid until the next reversal.
     */
    long sequenceKey(int node) {
        int s = segmentOf[node];
        return ((long) place[s] << 32) | index(node);
    }

    /** The node's index in its segment in the direction of next. */
    private int index(int node) {
        int s = segmentOf[node];
        return reversed[s] ? rank[rawLast[s]] - rank[node] : rank[node] - rank[rawFirst[s]];
    }

    private int firstOf(int s) {
        return reversed[s] ? rawLast[s] : rawFirst[s];
    }

    private int lastOf(int s) {
        return reversed[s] ? rawFirst[s] : rawLast[s];
    }

    /** Reverses the stretch from {@code from} to {@code to}, both in one segment, in order. */
    private void reverseInside(int from, int to) {
        int s = segmentOf[from];
        int first = reversed[s] ? to : from;
        int last = reversed[s] ? from : to;
        int before = rawPrevious[first];
        int after = rawNext[last];
        int count = 0;
        for (int node = first; node != after; node = rawNext[node]) {
            buffer[count++] = node;
        }
        int firstRank = rank[first];
        for (int k = 0; k < count; k++) {
            int node = buffer[count - 1 - k];
            rank[node] = firstRank + k;
            rawPrevious[node] = k == 0 ? before : buffer[count - k];
            rawNext[node] = k == count - 1 ? after : buffer[count - 2 - k];
        }
        if (before == NONE) {
            rawFirst[s] = buffer[count - 1];
        } else {
            rawNext[before] = buffer[count - 1];
        }
        if (after == NONE) {
            rawLast[s] = buffer[0];
        } else {
            rawPrevious[after] = buffer[0];
        }
    }

    /**
     * Makes {@code node} the first of its segment, moving the shorter of the two parts of the
     * segment into the segment beside it.
     */
    private void splitBefore(int node) {
        int s = segmentOf[node];
        int at = index(node);
        if (at == 0) {
            return;
        }
        if (at <= length[s] - at) {
            moveHeadToPrevious(s, at);
        } else {
            moveTailToNext(s, length[s] - at);
        }
    }

    /**
     * Makes {@code node} the last of its segment, like {@link #splitBefore}, but never moving
     * nodes to the front of segment {@code keep}.
     */
    private void splitAfter(int node, int keep) {
        int s = segmentOf[node];
        int at = index(node) + 1;
        int tail = length[s] - at;
        if (tail < at && nextSegment[s] != keep) {
            moveTailToNext(s, tail);
        } else {
            moveHeadToPrevious(s, at);
        }
    }

    /**
     * Moves the first {@code count} nodes of segment s to the end of the segment before it,
     * and evens out the lengths around that segment when it grows too long.
     */
    private void moveHeadToPrevious(int s, int count) {
        int target = previousSegment[s];
        int node = firstOf(s);
        for (int k = 0; k < count; k++) {
            buffer[k] = node;
            node = next(node);
        }
        detach(s, count, !reversed[s]);
        if (reversed[target]) {
            attachAtRawFront(target, buffer, count, true);
        } else {
            attachAtRawBack(target, buffer, count, false);
        }
        balanceIfLong(target);
    }

    /** Moves the last {@code count} nodes of segment s to the front of the segment after it. */
    private void moveTailToNext(int s, int count) {
        int target = nextSegment[s];
        int node = lastOf(s);
        for (int k = count - 1; k >= 0; k--) {
            buffer[k] = node;
            node = previous(node);
        }
        detach(s, count, reversed[s]);
        if (reversed[target]) {
            attachAtRawBack(target, buffer, count, true);
        } else {
            attachAtRawFront(target, buffer, count, false);
        }
        balanceIfLong(target);
    }

    /** Cuts the first (or last) {@code count} nodes in raw order off segment s. */
    private void detach(int s, int count, boolean rawFront) {
        length[s] -= count;
        if (rawFront) {
            int node = rawFirst[s];
            for (int k = 0; k < count; k++) {
                node = rawNext[node];
            }
            rawFirst[s] = node;
            rawPrevious[node] = NONE;
        } else {
            int node = rawLast[s];
            for (int k = 0; k < count; k++) {
                node = rawPrevious[node];
            }
            rawLast[s] = node;
            rawNext[node] = NONE;
        }
    }

    /**
     * Puts {@code count} nodes before the raw first node of segment s, so that they precede it
     * in raw order as listed ({@code backwards}: in the opposite order).
     */
    private void attachAtRawFront(int s, int[] nodes, int count, boolean backwards) {
        int after = rawFirst[s];
        int afterRank = rank[after];
        for (int k = count - 1; k >= 0; k--) {
            int node = nodes[backwards ? count - 1 - k : k];
            place(node, s, --afterRank);
            rawNext[node] = after;
            rawPrevious[after] = node;
            after = node;
        }
        rawPrevious[after] = NONE;
        rawFirst[s] = after;
        length[s] += count;
        renumberIfFar(s);
    }

    /**
     * Puts {@code count} nodes after the raw last node of segment s, so that they follow it in
     * raw order as listed ({@code backwards}: in the opposite order).
     */
    private void attachAtRawBack(int s, int[] nodes, int count, boolean backwards) {
        int before = rawLast[s];
        int beforeRank = rank[before];
        for (int k = 0; k < count; k++) {
            int node = nodes[backwards ? count - 1 - k : k];
            place(node, s, ++beforeRank);
            rawPrevious[node] = before;
            rawNext[before] = node;
            before = node;
        }
        rawNext[before] = NONE;
        rawLast[s] = before;
        length[s] += count;
        renumberIfFar(s);
    }

    private void place(int node, int s, int nodeRank) {
        segmentOf[node] = s;
        rank[node] = nodeRank;
    }

    /** Numbers the segment's ranks from 0 again before they can run out of range. */
    private void renumberIfFar(int s) {
        if (Math.abs(rank[rawFirst[s]]) > RANK_RANGE || Math.abs(rank[rawLast[s]]) > RANK_RANGE) {
            int r = 0;
            for (int node = rawFirst[s]; node != NONE; node = rawNext[node]) {
                rank[node] = r++;
            }
        }
    }

    /**
     * Shares the nodes of a run of segments around s evenly among them when s has grown too
     * long: the run grows on both sides until its mean length is near the group size.
     */
    private void balanceIfLong(int s) {
        if (length[s] <= longestSegment) {
            return;
        }
        int first = s;
        int last = s;
        int runLength = 1;
        int total = length[s];
        while (runLength < segmentCount && total > runLength * balancedLength) {
            if (runLength % 2 == 0) {
                first = previousSegment[first];
                total += length[first];
            } else {
                last = nextSegment[last];
                total += length[last];
            }
            runLength++;
        }
        int node = firstOf(first);
        for (int k = 0; k < total; k++) {
            buffer[k] = node;
            node = next(node);
        }
        int segment = first;
        for (int k = 0; k < runLength; k++) {
            int from = (int) ((long) total * k / runLength);
            int to = (int) ((long) total * (k + 1) / runLength);
            fill(segment, buffer, from, to);
            segment = nextSegment[segment];
        }
    }

    /**
     * Reverses the run of whole segments from {@code first} to {@code last} in the cycle of
     * segments, or the run of the others when that one is shorter.
     */
    private void reverseSegments(int first, int last) {
        int count = Math.floorMod(place[last] - place[first], segmentCount) + 1;
        if (2 * count > segmentCount) {
            int otherFirst = nextSegment[last];
            last = previousSegment[first];
            first = otherFirst;
            count = segmentCount - count;
        }
        int before = previousSegment[first];
        int after = nextSegment[last];
        int firstPlace = place[first];
        int s = first;
        for (int k = 0; k < count; k++) {
            buffer[k] = s;
            s = nextSegment[s];
        }
        for (int k = 0; k < count; k++) {
            int segment = buffer[count - 1 - k];
            reversed[segment] = !reversed[segment];
            place[segment] = (firstPlace + k) % segmentCount;
            previousSegment[segment] = k == 0 ? before : buffer[count - k];
            nextSegment[segment] = k == count - 1 ? after : buffer[count - 2 - k];
        }
        nextSegment[before] = buffer[count - 1];
        previousSegment[after] = buffer[0];
    }

    /** Lays the tour {@code order} out into segments of equal length, all read forwards. */
    private void layOut(int[] order) {
        for (int s = 0; s < segmentCount; s++) {
            fill(s, order, (int) ((long) size * s / segmentCount),
                    (int) ((long) size * (s + 1) / segmentCount));
            place[s] = s;
            nextSegment[s] = (s + 1) % segmentCount;
            previousSegment[s] = (s + segmentCount - 1) % segmentCount;
        }
    }

    /** Makes segment s hold the nodes order[from] ... order[to - 1], read forwards. */
    private void fill(int s, int[] order, int from, int to) {
        for (int k = from; k < to; k++) {
            int node = order[k];
            segmentOf[node] = s;
            rank[node] = k - from;
            rawPrevious[node] = k == from ? NONE : order[k - 1];
            rawNext[node] = k == to - 1 ? NONE : order[k + 1];
        }
        rawFirst[s] = order[from];
        rawLast[s] = order[to - 1];
        length[s] = to - from;
        reversed[s] = false;
    }
}
