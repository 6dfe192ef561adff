package velmora.bioinfo.kestro.search;

/**
 * Recombines the paths of several starts: the search runs again from the best of them, but
 * joins every node only to its neighbours in one of the paths. In that small graph it finds
 * quickly where another path's stretch is shorter and splices it in, and its kicks try many
 * such splices; the result is never longer than the best path, and shorter wherever the
 * starts' paths, taken together, hold a better one.
 */
public final class PathRecombination {
    private PathRecombination() {}

    /**
     * Recombines {@code paths} from the one at index {@code base} and writes the path found
     * into {@code best}.
     *
     * @param space the matrix's search space
     * @param paths the paths, n nodes each, each node once; not changed
     * @param base the index of the path the search starts from
     * @param best receives the path found
     * @param kicks the kicks after the first descent, not negative
     * @param seed the seed of the kicks
     * @param monitor polled before and told after every kick, as in {@link PathSearch}
     * @return the length of the path found, the kicks made and whether the monitor stopped them
     */
    public static SearchOutcome recombine(SearchSpace space, int[][] paths, int base, int[] best,
            long kicks, long seed, SearchMonitor monitor) {
        SearchGraph graph = space.graph();
        int[][] tours = new int[paths.length][];
        for (int k = 0; k < paths.length; k++) {
            tours[k] = graph.tourOf(paths[k]);
        }
        if (paths[base].length < 2) {
            return PathSearch.improve(space, paths[base], best, 0, seed, monitor);
        }
        CandidateSet union = CandidateSet.ofTours(graph, tours);
        return PathSearch.search(space, union, tours[base], best, kicks, seed, monitor);
    }
}
