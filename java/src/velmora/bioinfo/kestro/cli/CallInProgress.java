package velmora.bioinfo.kestro.cli;

import java.util.ArrayList;
import java.util.Comparator;
import java.util.List;
import velmora.bioinfo.kestro.MultiStartProgress;
import velmora.bioinfo.kestro.StartResult;

/**
 * The starts of the call in progress that have ended so far, and whether one is being improved:
 * what an interruption shows of a call it cuts short. Only the best start's path is kept.
 */
final class CallInProgress {
    private final int run;
    private final long seed;
    private int ended;
    private StartResult best;
    private final List<StartResult> stopped = new ArrayList<>();
    private long nextSeed = RunResult.UNKNOWN_SEED;
    private boolean improving;

    CallInProgress(int run, long seed) {
        this.run = run;
        this.seed = seed;
    }

    /** Keeps the shorter path; equally short ones go to the lower start, as in the call. */
    void startEnded(StartResult start) {
        ended++;
        int byLength = best == null ? -1
                     : Double.compare(start.path().length(), best.path().length());
        if (byLength < 0 || byLength == 0 && start.start() < best.start()) {
            best = start;
        }
        if (start.stopped()) {
            stopped.add(start);
        }
        if (start.start() == 0) {
            nextSeed = start.path().nextSeed();
        }
    }

    void progress(MultiStartProgress view) {
        improving = view.running().stream().anyMatch(start -> !start.inColony());
    }

    /** Whether a start that holds a path has still to hand it in. */
    boolean hasImprovingStart() {
        return improving;
    }

    /** The call as far as it went, or null when none of its starts has ended. */
    RunResult result() {
        if (best == null) {
            return null;
        }
        stopped.sort(Comparator.comparingInt(StartResult::start));
        return new RunResult(run, seed, ended, best, stopped, best.path(), nextSeed, false);
    }
}
