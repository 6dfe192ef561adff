package velmora.bioinfo.kestro.search;

import java.util.Arrays;

/**
 * The 2-opt moves made on a tour since a point that may be returned to: a tentative step of the
 * search, or a kick that did not pay, is undone by undoing its moves in reverse order.
 */
final class MoveJournal {
    private final TwoLevelList tour;
    private int[] moves = new int[64];
    private int count;

    MoveJournal(TwoLevelList tour) {
        this.tour = tour;
    }

    /** The number of moves recorded: a point to undo back to. */
    int size() {
        return count;
    }

    /** Makes and records {@link TwoLevelList#twoOptMove}(a, b, c, d). */
    void move(int a, int b, int c, int d) {
        tour.twoOptMove(a, b, c, d);
        if (4 * count + 4 > moves.length) {
            moves = Arrays.copyOf(moves, 2 * moves.length);
        }
        int at = 4 * count++;
        moves[at] = a;
        moves[at + 1] = b;
        moves[at + 2] = c;
        moves[at + 3] = d;
    }

    /** Undoes the moves recorded after the first {@code size} ones. */
    void undoTo(int size) {
        while (count > size) {
            int at = 4 * --count;
            tour.twoOptMove(moves[at], moves[at + 2], moves[at + 1], moves[at + 3]);
        }
    }

    /** Keeps the tour as it is and forgets the moves that led to it. */
    void clear() {
        count = 0;
    }
}
