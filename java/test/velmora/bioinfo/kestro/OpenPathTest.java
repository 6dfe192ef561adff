package velmora.bioinfo.kestro;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertNotEquals;

import org.junit.jupiter.api.Test;

class OpenPathTest {
    @Test
    void thePathKeepsItsOwnCopyOfTheNodeOrder() {
        int[] tour = {2, 0, 1};
        OpenPath path = new OpenPath(tour, 4.5, 9);
        tour[0] = 7;
        path.tour()[1] = 7;

        assertArrayEquals(new int[] {2, 0, 1}, path.tour());
    }

    @Test
    void equalityUsesTheNodeOrdersContents() {
        OpenPath path = new OpenPath(new int[] {2, 0, 1}, 4.5, 9);

        assertEquals(path, new OpenPath(new int[] {2, 0, 1}, 4.5, 9));
        assertEquals(path.hashCode(), new OpenPath(new int[] {2, 0, 1}, 4.5, 9).hashCode());
        assertNotEquals(path, new OpenPath(new int[] {2, 1, 0}, 4.5, 9));
        assertNotEquals(path, new OpenPath(new int[] {2, 0, 1}, 4.5, 8));
        assertNotEquals(new OpenPath(new int[] {0}, 0.0, 9), new OpenPath(new int[] {0}, -0.0, 9));
        assertEquals("OpenPath[tour=[2, 0, 1], length=4.5, nextSeed=9]", path.toString());
    }
}
