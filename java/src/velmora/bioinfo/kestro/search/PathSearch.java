package velmora.bioinfo.kestro.search;

/**
 * The iterated search on one path: a Lin–Kernighan descent from the path, then kicks, each a
 * segment-local double bridge followed by the search around the edges it changed, kept when the
 * result is shorter and undone otherwise.
 *
 * <p>Moves of at most {@link #CHEAP_MOVE} edges cost a fifth of the largest and gain about as
 * much while the path is far from their local optima: the descent makes them first and the
 * largest from there, which halves its time from a poor path, and the search after each of the
 * first n kicks (one a node) makes them too; later kicks search the largest moves.
 */
public final class PathSearch {
    /** The most edges a move after one of the first n kicks exchanges. */
    static final int CHEAP_MOVE = 3;

    private PathSearch() {}

    /**
     * Searches from {@code path} and writes the best path found into {@code best}.
     *
     * <p>The monitor is polled before every kick and hears of every kick done; the first descent
     * always runs to its end. Nothing depends on the number of kicks still to come, so a search
     * stopped after k kicks leaves the path that a search of k kicks leaves.
     *
     * @param space the matrix's search space
     * @param path the start, n nodes, each once; not changed
     * @param best receives the best path found, n nodes
     * @param kicks the number of kicks, not negative
     * @param seed the seed of the kicks
     * @param monitor polled before and told after every kick
     * @return the best path's length, the kicks made and whether the monitor stopped them
     */
    public static SearchOutcome improve(SearchSpace space, int[] path, int[] best, long kicks,
            long seed, SearchMonitor monitor) {
        if (path.length < 2) {
            System.arraycopy(path, 0, best, 0, path.length);
            return new SearchOutcome(space.matrix().measure(best), 0, false);
        }
        return search(space, space.candidates(), space.graph().tourOf(path), best, kicks, seed,
                monitor);
    }

    /** The search from the graph's tour {@code tour}, joining nodes to the given candidates. */
    static SearchOutcome search(SearchSpace space, CandidateSet candidates, int[] tourOrder,
            int[] best, long kicks, long seed, SearchMonitor monitor) {
        DistanceMatrix matrix = space.matrix();
        SearchGraph graph = space.graph();
        TwoLevelList tour = new TwoLevelList(tourOrder);
        MoveJournal journal = new MoveJournal(tour);
        LinKernighan search = new LinKernighan(graph, candidates, tour, journal);
        for (int edges : new int[] {CHEAP_MOVE, LinKernighan.MOST_EDGES}) {
            search.useMoves(edges);
            search.queueAll(graph.pathStart());
            search.optimise();
        }
        journal.clear();
        graph.writePath(tour, best);
        double bestLength = matrix.measure(best);
        if (kicks == 0 || !DoubleBridgeKick.fits(graph)) {
            return new SearchOutcome(bestLength, 0, false);
        }
        DoubleBridgeKick kick = new DoubleBridgeKick(graph, tour, journal);
        SplitMix64 random = new SplitMix64(seed);
        long done = 0;
        long cheapKicks = matrix.nodeCount();
        while (done < kicks && !monitor.stopRequested()) {
            search.useMoves(done < cheapKicks ? CHEAP_MOVE : LinKernighan.MOST_EDGES);
            search.resetGains();
            for (int node : kick.kick(random)) {
                search.queue(node);
            }
            search.optimise();
            double gain = kick.gain() + search.gainSum();
            if (LinKernighan.isClear(gain, kick.scale() + search.scaleSum())) {
                journal.clear();
                graph.writePath(tour, best);
                bestLength = matrix.measure(best);
            } else {
                journal.undoTo(0);
            }
            done++;
            monitor.kicksDone(done, bestLength);
        }
        return new SearchOutcome(bestLength, done, done < kicks);
    }
}
