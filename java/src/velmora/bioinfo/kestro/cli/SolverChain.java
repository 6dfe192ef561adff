package velmora.bioinfo.kestro.cli;

import java.util.ArrayList;
import java.util.List;
import velmora.bioinfo.kestro.AntColonyJNI;

/** Runs the solver --repeat times on one object, so each call starts from the seed left before. */
final class SolverChain {
    private SolverChain() {
    }

    static List<RunResult> run(Instance instance, Options options) throws LibraryRefusal {
        AntColonyJNI colony = new AntColonyJNI();
        colony.seed = options.seed;
        List<RunResult> results = new ArrayList<>();
        for (int call = 0; call < options.repeat; call++) {
            long seed = colony.seed;
            int[] tour = new int[instance.nodeCount()];
            double length = findBestTour(colony, instance, options, tour);
            results.add(new RunResult(seed, tour, length, colony.seed));
        }
        return results;
    }

    /** The first of the shortest results: a later path of equal length does not replace it. */
    static int bestIndex(List<RunResult> results) {
        int best = 0;
        for (int k = 1; k < results.size(); k++) {
            if (results.get(k).length() < results.get(best).length()) {
                best = k;
            }
        }
        return best;
    }

    private static double findBestTour(AntColonyJNI colony, Instance instance, Options options,
                                       int[] tour) throws LibraryRefusal {
        try {
            return colony.findBestTour(options.alpha, options.beta, options.trailPersistence,
                options.depositConstant, options.iterationCount, options.antCount,
                options.initialPheromone, options.randomMoveRate, options.eliteWeight,
                instance.distances(), tour);
        } catch (IllegalArgumentException | NullPointerException refused) {
            throw new LibraryRefusal(refused.getMessage());
        }
    }
}
