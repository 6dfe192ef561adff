package velmora.bioinfo.kestro;

import velmora.bioinfo.kestro.search.SearchMonitor;
import velmora.bioinfo.kestro.search.SearchOutcome;

/**
 * The two phases of every start of one {@link MultiStart#solve}: the colony, a native call, and
 * then the improvement of its path, which a monitor may stop between kicks.
 */
final class StartWork {
    /** The kick count of a multi-start that does not improve its paths. */
    static final long NOT_IMPROVING = -1;

    private final ColonySettings settings;
    private final double[] distances;
    private final double[] libraryMatrix;
    private final int nodeCount;
    private final long kicks;

    /**
     * @param distances the caller's matrix, row = from, which the improvement reads
     * @param libraryMatrix the same matrix as the library reads it
     * @param kicks the kicks of each improvement, or {@link #NOT_IMPROVING}
     */
    StartWork(ColonySettings settings, double[] distances, double[] libraryMatrix, int nodeCount,
            long kicks) {
        this.settings = settings;
        this.distances = distances;
        this.libraryMatrix = libraryMatrix;
        this.nodeCount = nodeCount;
        this.kicks = kicks;
    }

    /** The kicks each start is given after its first local search. */
    long kicksPerStart() {
        return Math.max(kicks, 0);
    }

    OpenPath colony(long seed) {
        return settings.run(libraryMatrix, nodeCount, seed);
    }

    StartResult improve(int start, long seed, OpenPath colony, SearchMonitor monitor) {
        if (kicks == NOT_IMPROVING) {
            return new StartResult(start, seed, colony.length(), colony, 0, false);
        }
        int[] tour = colony.tour();
        SearchOutcome outcome = PathImprover.improve(distances, tour, kicks, seed, monitor);
        return new StartResult(start, seed, colony.length(),
                new OpenPath(tour, outcome.length(), colony.nextSeed()), outcome.kicksDone(),
                outcome.stopped());
    }
}
