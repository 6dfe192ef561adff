package velmora.bioinfo.kestro;

import velmora.bioinfo.kestro.search.PathRecombination;
import velmora.bioinfo.kestro.search.SearchMonitor;
import velmora.bioinfo.kestro.search.SearchOutcome;
import velmora.bioinfo.kestro.search.SharedSearchSpace;

/**
 * The work of one {@link MultiStart#solve}: for every start the colony, a native call, and then
 * the improvement of its path, which a monitor may stop between kicks; after the starts, the
 * recombination of the best starts' paths. The improvements share one preparation of the
 * matrix for the local search, made by the first start that needs it.
 */
final class StartWork {
    /** The kick count of a multi-start that does not improve its paths. */
    static final long NOT_IMPROVING = -1;

    private final ColonySettings settings;
    private final double[] libraryMatrix;
    private final int nodeCount;
    private final long kicks;
    private final SharedSearchSpace space;

    /**
     * @param distances the caller's matrix, row = from, which the improvement reads
     * @param libraryMatrix the same matrix as the library reads it
     * @param kicks the kicks of each improvement, or {@link #NOT_IMPROVING}
     */
    StartWork(ColonySettings settings, double[] distances, double[] libraryMatrix, int nodeCount,
            long kicks) {
        this.settings = settings;
        this.libraryMatrix = libraryMatrix;
        this.nodeCount = nodeCount;
        this.kicks = kicks;
        this.space = new SharedSearchSpace(distances, nodeCount);
    }

    /** The kicks each start is given after its first local search. */
    long kicksPerStart() {
        return Math.max(kicks, 0);
    }

    OpenPath colony(long seed) {
        return settings.run(libraryMatrix, nodeCount, seed);
    }

    /**
     * The start's result from its colony's path: improved under the monitor, or the colony's
     * path as it is when the multi-start does not improve, or when the monitor asks to stop
     * before the local search begins. The first local search is not polled, so that every
     * improved start replays exactly; at a time limit it would only make the answer late.
     */
    StartResult improve(int start, long seed, OpenPath colony, SearchMonitor monitor) {
        if (kicks == NOT_IMPROVING) {
            return new StartResult(start, seed, colony.length(), colony, false, 0, false);
        }
        if (monitor.stopRequested()) {
            return new StartResult(start, seed, colony.length(), colony, false, 0, true);
        }
        int[] tour = colony.tour();
        SearchOutcome outcome = PathImprover.improve(space.get(), tour, kicks, seed, monitor);
        return new StartResult(start, seed, colony.length(),
                new OpenPath(tour, outcome.length(), colony.nextSeed()), true,
                outcome.kicksDone(), outcome.stopped());
    }

    /**
     * The paths of the best starts recombined, from the best one's, with as many kicks as each
     * start had but at most n, seeded by {@code seed}; the best start's path when that is no
     * shorter, when the starts do not improve their paths, or when only one start ran.
     *
     * @param kept the best starts, best first
     */
    OpenPath recombined(StartResult[] kept, long seed, SearchMonitor monitor) {
        OpenPath best = kept[0].path();
        if (kicks == NOT_IMPROVING || kept.length < 2) {
            return best;
        }
        int[][] paths = new int[kept.length][];
        for (int k = 0; k < kept.length; k++) {
            paths[k] = kept[k].path().tour();
        }
        int[] tour = new int[nodeCount];
        SearchOutcome outcome = PathRecombination.recombine(space.get(), paths, 0, tour,
                Math.min(kicks, nodeCount), seed, monitor);
        return PathImprover.ranksBefore(outcome.length(), best.length())
                ? new OpenPath(tour, outcome.length(), best.nextSeed()) : best;
    }
}
