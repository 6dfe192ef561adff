package velmora.bioinfo.kestro.search;

import java.util.Arrays;

/**
 * A segment-local double bridge: four edges of the tour close together, a1-b1 ... a4-b4 in
 * order, are replaced by a1-b3, a4-b2, a3-b1 and a2-b4, which reorders the three short segments
 * between them without turning any round (A B C D becomes A D C B). No sequential exchange of
 * the same four edges undoes it. The first edge is drawn at random, the other three among the
 * next {@link #WINDOW} edges the tour may lose, so the kick changes one small neighbourhood.
 */
final class DoubleBridgeKick {
    /** How many edges after the first the other three are drawn from. */
    static final int WINDOW = 100;

    private final SearchGraph graph;
    private final TwoLevelList tour;
    private final MoveJournal journal;
    private final int[] window = new int[WINDOW];
    private final int[] ends = new int[8];
    private double gain;
    private double scale;

    DoubleBridgeKick(SearchGraph graph, TwoLevelList tour, MoveJournal journal) {
        this.graph = graph;
        this.tour = tour;
        this.journal = journal;
    }

    /** Whether the tour has the four edges a kick removes: n of at least 3. */
    static boolean fits(SearchGraph graph) {
        return (graph.isDoubled() ? graph.size() / 2 : graph.size()) >= 4;
    }

    /**
     * Makes a kick drawn from {@code random} and returns the eight nodes at its edges, a1 b1
     * ... a4 b4.
     */
    int[] kick(SplitMix64 random) {
        int a1 = random.nextInt(tour.size());
        if (graph.isFixed(a1, tour.next(a1))) {
            a1 = tour.next(a1);
        }
        int count = 0;
        for (int node = tour.next(a1); node != a1 && count < WINDOW; node = tour.next(node)) {
            if (!graph.isFixed(node, tour.next(node))) {
                window[count++] = node;
            }
        }
        int first = random.nextInt(count);
        int second = random.nextInt(count - 1);
        int third = random.nextInt(count - 2);
        second += second >= first ? 1 : 0;
        int low = Math.min(first, second);
        int high = Math.max(first, second);
        third += third >= low ? 1 : 0;
        third += third >= high ? 1 : 0;
        int[] picks = {first, second, third};
        Arrays.sort(picks);
        int a2 = window[picks[0]];
        int a3 = window[picks[1]];
        int a4 = window[picks[2]];
        int b1 = tour.next(a1);
        int b2 = tour.next(a2);
        int b3 = tour.next(a3);
        int b4 = tour.next(a4);
        gain = 0.0;
        scale = 0.0;
        exchange(a1, b1, true);
        exchange(a2, b2, true);
        exchange(a3, b3, true);
        exchange(a4, b4, true);
        exchange(a1, b3, false);
        exchange(a4, b2, false);
        exchange(a3, b1, false);
        exchange(a2, b4, false);
        journal.move(a1, b1, a4, b4);
        journal.move(a1, a4, b3, a3);
        journal.move(a4, a3, b2, a2);
        journal.move(a3, a2, b1, b4);
        ends[0] = a1;
        ends[1] = b1;
        ends[2] = a2;
        ends[3] = b2;
        ends[4] = a3;
        ends[5] = b3;
        ends[6] = a4;
        ends[7] = b4;
        return ends;
    }

    /** The last kick's gain: the costs of the edges it removed less those it added. */
    double gain() {
        return gain;
    }

    /** The summed magnitudes of those costs. */
    double scale() {
        return scale;
    }

    private void exchange(int u, int v, boolean removed) {
        double c = graph.cost(u, v);
        gain = removed ? gain + c : gain - c;
        scale += Math.abs(c);
    }
}
