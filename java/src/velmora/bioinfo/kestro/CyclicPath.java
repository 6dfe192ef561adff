package velmora.bioinfo.kestro;

/**
 * An open path of n nodes held as a cycle of n + 1: the path's nodes, then a joint node n. The
 * cycle's direction is the path's direction, and reading the path starts after the joint. Each
 * node's position is kept beside the cycle, so that the neighbours of a node and the length of
 * a stretch take constant time.
 */
final class CyclicPath {
    private final int size;
    private final int joint;
    private final boolean mayTurn;
    private final int[] cycle;
    private final int[] position;
    private final int[] remembered;
    private final int[] buffer;

    /**
     * @param path the path, each node 0 ... n-1 once
     * @param mayTurn whether a reversal may reverse the rest of the cycle instead, which gives
     *     the same path read backwards: right only for a symmetric matrix
     */
    CyclicPath(int[] path, boolean mayTurn) {
        int n = path.length;
        this.size = n + 1;
        this.joint = n;
        this.mayTurn = mayTurn;
        this.cycle = new int[size];
        this.position = new int[size];
        this.remembered = new int[size];
        this.buffer = new int[size];
        System.arraycopy(path, 0, cycle, 0, n);
        cycle[n] = joint;
        indexPositions();
    }

    /** The number of nodes in the cycle, the joint included. */
    int size() {
        return size;
    }

    int joint() {
        return joint;
    }

    /** The node at the given position, which may lie up to one turn beyond the cycle. */
    int nodeAt(int index) {
        return cycle[wrap(index)];
    }

    int positionOf(int node) {
        return position[node];
    }

    int next(int node) {
        return cycle[wrap(position[node] + 1)];
    }

    int previous(int node) {
        return cycle[wrap(position[node] - 1)];
    }

    /** The node the given number of steps ahead, or behind for a negative number. */
    int ahead(int node, int steps) {
        return cycle[wrap(position[node] + steps)];
    }

    /** The number of nodes from first to last inclusive, in the direction of travel. */
    int span(int first, int last) {
        int gap = position[last] - position[first];
        return (gap < 0 ? gap + size : gap) + 1;
    }

    /** Reverses the stretch from first to last, or the rest of the cycle when it may turn. */
    void reverse(int first, int last) {
        int length = span(first, last);
        if (mayTurn && 2 * length > size) {
            int otherFirst = next(last);
            last = previous(first);
            first = otherFirst;
            length = size - length;
        }
        int i = position[first];
        int j = position[last];
        for (int swaps = length / 2; swaps > 0; swaps--) {
            int atI = cycle[i];
            place(cycle[j], i);
            place(atI, j);
            i = wrap(i + 1);
            j = wrap(j - 1);
        }
    }

    /**
     * Moves the segment from first to last into the gap between gapFrom and its successor
     * gapTo, turned round if asked, shifting the nodes on the shorter way round between its old
     * and new place.
     */
    void moveSegment(int first, int last, int gapFrom, int gapTo, boolean reversed) {
        int length = span(first, last);
        for (int k = 0; k < length; k++) {
            buffer[k] = cycle[wrap(position[first] + k)];
        }
        int before = previous(first);
        int after = next(last);
        int ahead = span(after, gapFrom);
        int behind = span(gapTo, before);
        if (ahead <= behind) {
            int to = position[first];
            int from = position[after];
            for (int k = 0; k < ahead; k++) {
                place(cycle[from], to);
                from = wrap(from + 1);
                to = wrap(to + 1);
            }
            for (int k = 0; k < length; k++) {
                place(buffer[reversed ? length - 1 - k : k], to);
                to = wrap(to + 1);
            }
        } else {
            int to = position[last];
            int from = position[before];
            for (int k = 0; k < behind; k++) {
                place(cycle[from], to);
                from = wrap(from - 1);
                to = wrap(to - 1);
            }
            for (int k = 0; k < length; k++) {
                place(buffer[reversed ? k : length - 1 - k], to);
                to = wrap(to - 1);
            }
        }
    }

    /** Swaps the two segments of the given lengths that follow the position start. */
    void swapSegments(int start, int firstLength, int secondLength) {
        int total = firstLength + secondLength;
        for (int k = 0; k < total; k++) {
            buffer[k] = cycle[wrap(start + 1 + k)];
        }
        int to = wrap(start + 1);
        for (int k = 0; k < total; k++) {
            place(buffer[(firstLength + k) % total], to);
            to = wrap(to + 1);
        }
    }

    /** Writes the path, the n nodes after the joint, into {@code path}. */
    void writePath(int[] path) {
        int at = position[joint];
        for (int k = 0; k < joint; k++) {
            at = wrap(at + 1);
            path[k] = cycle[at];
        }
    }

    void remember() {
        System.arraycopy(cycle, 0, remembered, 0, size);
    }

    void restoreRemembered() {
        System.arraycopy(remembered, 0, cycle, 0, size);
        indexPositions();
    }

    /** An index moved by less than one turn back into 0 ... size - 1. */
    private int wrap(int index) {
        if (index >= size) {
            return index - size;
        }
        return index < 0 ? index + size : index;
    }

    private void place(int node, int index) {
        cycle[index] = node;
        position[node] = index;
    }

    private void indexPositions() {
        for (int k = 0; k < size; k++) {
            position[cycle[k]] = k;
        }
    }
}
