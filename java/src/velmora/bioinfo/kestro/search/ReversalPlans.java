package velmora.bioinfo.kestro.search;

import java.util.ArrayDeque;
import java.util.Arrays;

/**
 * How to reorder k segments of a tour by 2-opt moves: for every order of segments 1 ... k-1
 * after segment 0, each read forwards or backwards, the shortest sequence of reversals of
 * runs of consecutive segments that turns the tour's own order (0, 1, ..., k-1, all forwards)
 * into it. Found once, by breadth-first search, for k up to {@link #MOST_SEGMENTS}.
 *
 * <p>An order is written as k - 1 signed numbers: +s (or -s) for segment s read forwards (or
 * backwards), segment 0 coming first, forwards, left out.
 */
final class ReversalPlans {
    /** The most segments a plan reorders. */
    static final int MOST_SEGMENTS = 5;

    /** The base of the digits of a key, one digit a signed segment. */
    private static final int BASE = 2 * MOST_SEGMENTS + 1;
    /** Per k, from the key of an order to its plan: pairs (first, last) of places reversed. */
    private static final int[][][] PLANS = plans();

    private ReversalPlans() {}

    /**
     * The reversals that bring segments 1 ... k-1 into {@code order} (signed, as above), as
     * pairs of places 1 ... k-1: reverse the run from the first place to the last, each time in
     * the order reached by the reversals before.
     */
    static int[] plan(int[] order, int k) {
        return PLANS[k][key(order, k - 1)];
    }

    private static int[][][] plans() {
        int[][][] plans = new int[MOST_SEGMENTS + 1][][];
        for (int k = 1; k <= MOST_SEGMENTS; k++) {
            plans[k] = search(k - 1);
        }
        return plans;
    }

    /** Breadth-first search over the signed orders of {@code count} segments. */
    private static int[][] search(int count) {
        int keys = 1;
        for (int s = 0; s < count; s++) {
            keys *= BASE;
        }
        int[][] plans = new int[keys][];
        int[] identity = new int[count];
        for (int s = 0; s < count; s++) {
            identity[s] = s + 1;
        }
        plans[key(identity, count)] = new int[0];
        ArrayDeque<int[]> queue = new ArrayDeque<>();
        queue.add(identity);
        while (!queue.isEmpty()) {
            int[] order = queue.poll();
            int[] plan = plans[key(order, count)];
            for (int first = 0; first < count; first++) {
                for (int last = first; last < count; last++) {
                    int[] reached = reversed(order, first, last);
                    int reachedKey = key(reached, count);
                    if (plans[reachedKey] == null) {
                        int[] longer = Arrays.copyOf(plan, plan.length + 2);
                        longer[plan.length] = first + 1;
                        longer[plan.length + 1] = last + 1;
                        plans[reachedKey] = longer;
                        queue.add(reached);
                    }
                }
            }
        }
        return plans;
    }

    private static int[] reversed(int[] order, int first, int last) {
        int[] reached = order.clone();
        for (int k = first; k <= last; k++) {
            reached[k] = -order[first + last - k];
        }
        return reached;
    }

    /** Each signed segment as a digit of base 2 * MOST_SEGMENTS + 1. */
    private static int key(int[] order, int count) {
        int key = 0;
        for (int s = 0; s < count; s++) {
            key = key * BASE + order[s] + MOST_SEGMENTS;
        }
        return key;
    }
}
