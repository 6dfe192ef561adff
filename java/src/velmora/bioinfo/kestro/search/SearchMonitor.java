package velmora.bioinfo.kestro.search;

/**
 * What a running local search asks of whoever started it: whether to stop, and where its
 * progress goes.
 *
 * <p>Both methods are called by the searching thread between kicks, so often (thousands of
 * times a second) that they must be cheap: an implementation that shows progress throttles
 * itself. The first descent from the given path always runs to its end and is not polled, so
 * that a search stopped after k kicks leaves exactly the path that a search of k kicks leaves:
 * the same seed and kick count replay it.
 */
public interface SearchMonitor {
    /** A monitor that never stops a search and ignores its progress. */
    SearchMonitor NONE = new SearchMonitor() {
        @Override
        public boolean stopRequested() {
            return false;
        }

        @Override
        public void kicksDone(long kicks, double bestLength) {}
    };

    /**
     * Polled before every kick; true ends the search there, with the best path found so far.
     *
     * @return whether the search should stop now
     */
    boolean stopRequested();

    /**
     * Hears of every finished kick.
     *
     * @param kicks the number of kicks done so far
     * @param bestLength the length of the best path so far
     */
    void kicksDone(long kicks, double bestLength);
}
