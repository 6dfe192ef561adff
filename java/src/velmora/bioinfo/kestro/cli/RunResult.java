package velmora.bioinfo.kestro.cli;

import java.util.List;
import velmora.bioinfo.kestro.OpenPath;
import velmora.bioinfo.kestro.StartResult;

/**
 * One call of the chain (1-based {@code run}) from the seed {@code seed}, whose starts used the
 * seeds {@code seed} ... {@code seed + startsRun - 1}, modulo 2^32: its best start, the starts
 * whose kicks a time limit or an interruption stopped (in start order), the path found and the
 * seed left for the next call by start 0's colony. The path is the best start's, or shorter when
 * recombining the starts' paths paid. {@code finished} is false for the call an interruption
 * cut short; {@code startsRun} then counts the starts that had ended, and {@code nextSeed} is
 * {@link #UNKNOWN_SEED} when start 0 had not.
 */
record RunResult(int run, long seed, int startsRun, StartResult best, List<StartResult> stopped,
                 OpenPath path, long nextSeed, boolean finished) {
    static final long UNKNOWN_SEED = -1;

    RunResult {
        stopped = List.copyOf(stopped);
    }

    int[] tour() {
        return path.tour();
    }

    double length() {
        return path.length();
    }

    /** The length of the best start's own path, before any recombination. */
    double startLength() {
        return best.path().length();
    }

    double colonyLength() {
        return best.colonyLength();
    }

    long bestSeed() {
        return best.seed();
    }

    long lastSeed() {
        return (seed + startsRun - 1) & 0xFFFFFFFFL;
    }
}
