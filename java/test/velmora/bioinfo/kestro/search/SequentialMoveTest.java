package velmora.bioinfo.kestro.search;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.util.HashSet;
import java.util.Set;
import java.util.SplittableRandom;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.CsvSource;

class SequentialMoveTest {
    /**
     * Random sequential moves of 2 to 5 edges on tours from 6 to 500 nodes, every kind of
     * reconnection among them: whether a move closes a single tour must agree with exchanging
     * the edges of a plain adjacency list and following it round, and a move made must leave
     * exactly the edges that exchange gives.
     */
    @ParameterizedTest(name = "N={0}")
    @CsvSource({"6", "8", "13", "40", "500"})
    void everyMoveClosesAndMakesTheTourOfItsEdges(int size) {
        SplittableRandom random = new SplittableRandom(size);
        int[] order = new int[size];
        for (int k = 0; k < size; k++) {
            order[k] = k;
        }
        TwoLevelList tour = new TwoLevelList(order);
        MoveJournal journal = new MoveJournal(tour);
        SequentialMove move = new SequentialMove();
        int closing = 0;
        for (int attempt = 0; attempt < 20000; attempt++) {
            int k = 2 + random.nextInt(SequentialMove.MOST_EDGES - 1);
            if (!drawMove(move, k, tour, random)) {
                continue;
            }
            Set<Long> expected = exchanged(tour, move, k);
            boolean closes = move.closesTour(k);
            assertEquals(isOneTour(expected, size), closes, "k=" + k);
            if (closes) {
                closing++;
                move.make(journal);
                assertEquals(expected, edgesOf(tour));
            }
        }
        assertTrue(closing > 1000, "moves made: " + closing);
    }

    /**
     * Draws t1 ... t(2k): each removed edge a tour edge not removed before, each added edge
     * (the closing one included) neither a tour edge nor added before. False when the draw
     * fails these.
     */
    private static boolean drawMove(SequentialMove move, int k, TwoLevelList tour,
            SplittableRandom random) {
        int size = tour.size();
        Set<Long> removed = new HashSet<>();
        Set<Long> added = new HashSet<>();
        for (int j = 1; j <= k; j++) {
            int a = random.nextInt(size);
            boolean forwards = random.nextBoolean();
            int b = forwards ? tour.next(a) : tour.previous(a);
            if (!removed.add(edge(a, b))) {
                return false;
            }
            move.set(2 * j - 1, a, tour);
            move.set(2 * j, b, tour);
            move.leftIsOdd[j] = forwards;
        }
        for (int j = 1; j <= k; j++) {
            int a = move.t[2 * j];
            int b = move.t[j == k ? 1 : 2 * j + 1];
            if (a == b || tour.next(a) == b || tour.previous(a) == b || !added.add(edge(a, b))) {
                return false;
            }
        }
        return true;
    }

    private static Set<Long> exchanged(TwoLevelList tour, SequentialMove move, int k) {
        Set<Long> edges = edgesOf(tour);
        for (int j = 1; j <= k; j++) {
            edges.remove(edge(move.t[2 * j - 1], move.t[2 * j]));
        }
        for (int j = 1; j <= k; j++) {
            edges.add(edge(move.t[2 * j], move.t[j == k ? 1 : 2 * j + 1]));
        }
        return edges;
    }

    private static Set<Long> edgesOf(TwoLevelList tour) {
        Set<Long> edges = new HashSet<>();
        for (int node = 0; node < tour.size(); node++) {
            edges.add(edge(node, tour.next(node)));
        }
        return edges;
    }

    /** Whether the edges give every node two neighbours and join all nodes in one cycle. */
    private static boolean isOneTour(Set<Long> edges, int size) {
        int[][] neighbours = new int[size][2];
        int[] degree = new int[size];
        for (long e : edges) {
            int u = (int) (e >>> 32);
            int v = (int) e;
            if (degree[u] == 2 || degree[v] == 2) {
                return false;
            }
            neighbours[u][degree[u]++] = v;
            neighbours[v][degree[v]++] = u;
        }
        int previous = -1;
        int node = 0;
        int steps = 0;
        do {
            if (degree[node] != 2) {
                return false;
            }
            int next = neighbours[node][0] == previous ? neighbours[node][1] : neighbours[node][0];
            previous = node;
            node = next;
            steps++;
        } while (node != 0 && steps <= size);
        return steps == size;
    }

    private static long edge(int u, int v) {
        return ((long) Math.min(u, v) << 32) | Math.max(u, v);
    }
}
