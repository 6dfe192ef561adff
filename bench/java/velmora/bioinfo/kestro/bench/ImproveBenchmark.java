package velmora.bioinfo.kestro.bench;

import java.util.Arrays;
import velmora.bioinfo.kestro.ColonySettings;
import velmora.bioinfo.kestro.OpenPath;
import velmora.bioinfo.kestro.PathImprover;

/**
 * Times PathImprover.improve through the JVM on the path that the colony finds with the default
 * settings on a random uniform Euclidean matrix of 3000 nodes: the first call (before the JIT
 * has compiled it) and the median of the calls after it, each on a fresh copy of the path.
 */
public final class ImproveBenchmark {
    private static final int N = 3000;
    private static final long SEED = 5489;
    private static final int WARM_CALLS = 11;
    private static final double TARGET_MILLISECONDS = 300.0;

    private ImproveBenchmark() {}

    public static void main(String[] args) {
        double[] distances = FindBestTourBenchmark.euclideanMatrix(N);
        OpenPath colony = ColonySettings.defaults().solve(distances, SEED);

        double first = millisecondsToImprove(distances, colony);
        double[] warm = new double[WARM_CALLS];
        for (int k = 0; k < WARM_CALLS; k++) {
            warm[k] = millisecondsToImprove(distances, colony);
        }
        Arrays.sort(warm);
        double median = warm[WARM_CALLS / 2];

        int[] tour = colony.tour();
        double improved = PathImprover.improve(distances, tour);
        System.out.printf("n = %d: colony length %.1f, improved %.1f (%.2f %% shorter)%n", N,
                colony.length(), improved, 100 * (colony.length() - improved) / colony.length());
        System.out.printf("improve: first call %.1f ms, median of the next %d %.1f ms%n", first,
                WARM_CALLS, median);
        System.out.printf("under %.0f ms after warm-up: %s%n", TARGET_MILLISECONDS,
                median < TARGET_MILLISECONDS ? "met" : "NOT met");
    }

    private static double millisecondsToImprove(double[] distances, OpenPath colony) {
        int[] tour = colony.tour();
        long begin = System.nanoTime();
        PathImprover.improve(distances, tour);
        return (System.nanoTime() - begin) / 1e6;
    }
}
