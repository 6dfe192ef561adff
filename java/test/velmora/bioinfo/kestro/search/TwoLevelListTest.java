package velmora.bioinfo.kestro.search;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.util.SplittableRandom;
import java.util.stream.IntStream;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.CsvSource;

class TwoLevelListTest {
    /**
     * Random reversals and 2-opt moves, long and short, against a plain array of the cycle:
     * after each one the list must hold the same cycle, and the sequence keys must order the
     * nodes round it as the array read in the list's direction does. Sizes from one segment to
     * many, with segments growing until the list evens them out.
     */
    @ParameterizedTest(name = "N={0}")
    @CsvSource({"1", "2", "3", "5", "9", "17", "64", "65", "300", "2000"})
    void everyReversalGivesTheCycleOfAnArray(int size) {
        SplittableRandom random = new SplittableRandom(size);
        int[] cycle = shuffled(size, random);
        TwoLevelList list = new TwoLevelList(cycle.clone());
        for (int move = 0; move < 3000; move++) {
            alignWith(list, cycle);
            int from = cycle[random.nextInt(size)];
            int to = random.nextInt(4) == 0 ? nearAhead(cycle, from, random)
                    : cycle[random.nextInt(size)];
            if (random.nextBoolean() || size < 4) {
                list.reverse(from, to);
                reverse(cycle, from, to);
            } else {
                int a = from;
                int c = to;
                int b = ahead(cycle, a, 1);
                int d = ahead(cycle, c, 1);
                if (a == c || b == c || a == d) {
                    continue;
                }
                boolean backwards = random.nextBoolean();
                if (backwards) {
                    list.twoOptMove(b, a, d, c);
                } else {
                    list.twoOptMove(a, b, c, d);
                }
                reverse(cycle, b, c);
            }
            assertSameCycle(list, cycle);
            alignWith(list, cycle);
            for (int check = 0; check < 5; check++) {
                int x = cycle[random.nextInt(size)];
                int y = cycle[random.nextInt(size)];
                int z = cycle[random.nextInt(size)];
                assertEquals(between(cycle, x, y, z), keysPutBetween(list, x, y, z));
            }
        }
    }

    private static int[] shuffled(int size, SplittableRandom random) {
        int[] nodes = IntStream.range(0, size).toArray();
        for (int k = size - 1; k > 0; k--) {
            int other = random.nextInt(k + 1);
            int node = nodes[k];
            nodes[k] = nodes[other];
            nodes[other] = node;
        }
        return nodes;
    }

    /** Turns the array round when the list now reads the cycle the other way. */
    private static void alignWith(TwoLevelList list, int[] cycle) {
        if (cycle.length > 2 && list.next(cycle[0]) != cycle[1]) {
            for (int i = 0, j = cycle.length - 1; i < j; i++, j--) {
                int node = cycle[i];
                cycle[i] = cycle[j];
                cycle[j] = node;
            }
        }
    }

    private static void assertSameCycle(TwoLevelList list, int[] cycle) {
        int size = cycle.length;
        for (int k = 0; k < size; k++) {
            int node = cycle[k];
            int after = cycle[(k + 1) % size];
            int before = cycle[(k + size - 1) % size];
            int next = list.next(node);
            int previous = list.previous(node);
            assertTrue(next == after && previous == before || next == before && previous == after,
                    "around node " + node);
        }
    }

    private static int position(int[] cycle, int node) {
        for (int k = 0; k < cycle.length; k++) {
            if (cycle[k] == node) {
                return k;
            }
        }
        throw new AssertionError(node);
    }

    private static int ahead(int[] cycle, int node, int steps) {
        return cycle[(position(cycle, node) + steps) % cycle.length];
    }

    private static int nearAhead(int[] cycle, int node, SplittableRandom random) {
        return ahead(cycle, node, random.nextInt(Math.min(cycle.length, 12)));
    }

    /** Reverses the stretch from one node to another in the array's direction. */
    private static void reverse(int[] cycle, int from, int to) {
        int size = cycle.length;
        int i = position(cycle, from);
        int count = Math.floorMod(position(cycle, to) - i, size) + 1;
        for (int k = 0; k < count / 2; k++) {
            int p = (i + k) % size;
            int q = (i + count - 1 - k) % size;
            int node = cycle[p];
            cycle[p] = cycle[q];
            cycle[q] = node;
        }
    }

    /** Whether b lies on the way from a to c in the direction of next, by the sequence keys. */
    private static boolean keysPutBetween(TwoLevelList list, int a, int b, int c) {
        long ka = list.sequenceKey(a);
        long kb = list.sequenceKey(b);
        long kc = list.sequenceKey(c);
        return ka <= kc ? ka <= kb && kb <= kc : kb >= ka || kb <= kc;
    }

    private static boolean between(int[] cycle, int a, int b, int c) {
        int size = cycle.length;
        int pa = position(cycle, a);
        return Math.floorMod(position(cycle, b) - pa, size)
                <= Math.floorMod(position(cycle, c) - pa, size);
    }
}
