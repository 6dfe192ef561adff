package velmora.bioinfo.kestro;

import java.util.Arrays;

/**
 * The {@link #KEPT} best results of the starts of a multi-start that finished, shortest first
 * and among equally short ones the lowest start: the first is the run's best start, and all of
 * them go to the recombination. Once the run has ended they are the best of starts
 * 0 ... startsRun - 1, whatever order they finished in.
 */
final class FinishedStarts {
    /** How many of the best starts' paths the recombination takes. */
    static final int KEPT = 16;

    private final StartResult[] results = new StartResult[KEPT];
    private int count;

    /** Keeps the result when it is among the best so far. */
    synchronized void add(StartResult result) {
        if (count == KEPT && !MultiStartRun.isBetter(result, results[count - 1])) {
            return;
        }
        int at = count < KEPT ? count++ : count - 1;
        while (at > 0 && MultiStartRun.isBetter(result, results[at - 1])) {
            results[at] = results[at - 1];
            at--;
        }
        results[at] = result;
    }

    /** The best result so far, null before the first. */
    synchronized StartResult first() {
        return count == 0 ? null : results[0];
    }

    /** The results kept, best first. */
    synchronized StartResult[] best() {
        return Arrays.copyOf(results, count);
    }
}
