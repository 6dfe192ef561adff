package velmora.bioinfo.kestro.cli;

import velmora.bioinfo.kestro.AntColonyJNI;

/** Runs the solver --repeat times on one object, so each call starts from the seed left before. */
final class SolverChain {
    private SolverChain() {
    }

    /** Hands every call to {@code log} as it finishes; stops early when the log wants no more. */
    static void run(Instance instance, Options options, RunLog log) throws LibraryRefusal {
        AntColonyJNI colony = new AntColonyJNI(options.seed);
        for (int call = 1; call <= options.repeat; call++) {
            long seed = colony.seed;
            int[] tour = new int[instance.nodeCount()];
            double length = findBestTour(colony, instance, options, tour);
            if (!log.record(new RunResult(call, seed, 1, seed, tour, length, length, colony.seed))) {
                return;
            }
        }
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
