package velmora.bioinfo.kestro;

/**
 * The nodes an open path must start and end at, 0-based: a first node, a last node, both, or
 * neither. A path with fixed ends runs from the first node to the last, under an asymmetric
 * matrix in that direction, and its length is still the left-to-right sum of its steps.
 *
 * <p>Values of this class are immutable. The nodes are checked against the matrix where the
 * ends are used: each must lie in 0 ... n-1, and first and last must differ unless n is 1.
 */
public final class PathEnds {
    /** The node of a free end, as the native engine is handed it. */
    static final int FREE = -1;

    /** Both ends free: the paths of {@link PathImprover} and {@link MultiStart} by default. */
    public static final PathEnds NONE = new PathEnds(FREE, FREE);

    private final int first;
    private final int last;

    private PathEnds(int first, int last) {
        this.first = first;
        this.last = last;
    }

    /**
     * The paths that start at {@code node}, their last node free.
     *
     * @param node the first node of every path
     * @return these ends
     * @throws IllegalArgumentException if {@code node} is negative
     */
    public static PathEnds startingAt(int node) {
        return new PathEnds(notNegative("first", node), FREE);
    }

    /**
     * The paths that end at {@code node}, their first node free.
     *
     * @param node the last node of every path
     * @return these ends
     * @throws IllegalArgumentException if {@code node} is negative
     */
    public static PathEnds endingAt(int node) {
        return new PathEnds(FREE, notNegative("last", node));
    }

    /**
     * The paths from {@code first} to {@code last}.
     *
     * @param first the first node of every path
     * @param last the last node of every path
     * @return these ends
     * @throws IllegalArgumentException if a node is negative
     */
    public static PathEnds between(int first, int last) {
        return new PathEnds(notNegative("first", first), notNegative("last", last));
    }

    /** These ends with the first node fixed at {@code node}. */
    PathEnds withFirst(int node) {
        return new PathEnds(notNegative("first", node), last);
    }

    /** These ends with the last node fixed at {@code node}. */
    PathEnds withLast(int node) {
        return new PathEnds(first, notNegative("last", node));
    }

    /** The first node, {@link #FREE} when free. */
    int first() {
        return first;
    }

    /** The last node, {@link #FREE} when free. */
    int last() {
        return last;
    }

    /**
     * Checks the ends against a matrix of {@code nodeCount} nodes.
     *
     * @throws IllegalArgumentException if a node is not below {@code nodeCount}, or both ends
     *     are the same node and {@code nodeCount} is above 1
     */
    void check(int nodeCount) {
        checkBelow("first", first, nodeCount);
        checkBelow("last", last, nodeCount);
        if (first != FREE && first == last && nodeCount > 1) {
            throw new IllegalArgumentException(
                    "first and last must be different nodes, both are " + first);
        }
    }

    @Override
    public boolean equals(Object other) {
        return other instanceof PathEnds && ((PathEnds) other).first == first
                && ((PathEnds) other).last == last;
    }

    @Override
    public int hashCode() {
        return 31 * first + last;
    }

    @Override
    public String toString() {
        return "PathEnds[first=" + (first == FREE ? "free" : first) + ", last="
                + (last == FREE ? "free" : last) + "]";
    }

    private static int notNegative(String name, int node) {
        if (node < 0) {
            throw new IllegalArgumentException(name + " must not be negative, got " + node);
        }
        return node;
    }

    private static void checkBelow(String name, int node, int nodeCount) {
        if (node >= nodeCount) {
            throw new IllegalArgumentException(name + " must be a node of 0 ... "
                    + (nodeCount - 1) + ", got " + node);
        }
    }
}
