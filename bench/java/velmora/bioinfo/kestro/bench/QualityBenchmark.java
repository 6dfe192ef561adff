package velmora.bioinfo.kestro.bench;

import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;
import java.util.stream.IntStream;
import java.util.stream.Stream;
import velmora.bioinfo.kestro.ColonySettings;
import velmora.bioinfo.kestro.MultiStart;
import velmora.bioinfo.kestro.MultiStartResult;
import velmora.bioinfo.kestro.OpenPath;
import velmora.bioinfo.kestro.PathImprover;

/**
 * Path quality on the bundled examples and on random uniform Euclidean matrices of 200, 1000
 * and 3000 nodes: the colony with the default settings, that path improved, the reference
 * (nearest neighbour + 2-opt, best over the start nodes) and 8 improving starts with 1000
 * kicks each. Prints a Markdown table and whether the targets are met.
 */
public final class QualityBenchmark {
    private static final long SEED = 5489;
    private static final int THREADS = 8;
    private static final int STARTS = 8;
    private static final int KICKS = 1000;
    /** Above this many nodes the reference starts from a fixed sample of the nodes only. */
    private static final int ALL_STARTS_UP_TO = 1000;
    private static final int SAMPLED_STARTS = 64;
    private static final int[] RANDOM_SIZES = {200, 1000, 3000};
    private static final int TARGET_SIZE = 1000;
    private static final double TARGET_SHORTER = 0.02;
    private static final double TARGET_SECONDS = 10.0;

    private QualityBenchmark() {}

    /** One row of the table. */
    private record Row(String instance, int n, double colony, double improved, double baseline,
            int baselineStarts, double multiStart, double colonySeconds, double improveSeconds,
            double baselineSeconds, double multiStartSeconds) {}

    public static void main(String[] args) throws IOException, InterruptedException {
        List<Instance> instances = instances(Path.of(args[0]));
        System.out.println("| instance | n | colony | improved | baseline (start nodes) "
                + "| 8 starts + 1000 kicks | improved vs baseline | 8 starts vs baseline "
                + "| colony s | improve ms | baseline s | 8 starts s |");
        System.out.println("|---|---|---|---|---|---|---|---|---|---|---|---|");
        boolean neverLonger = true;
        boolean targetSizeMet = false;
        for (Instance instance : instances) {
            Row row = measure(instance.name(), instance.distances());
            print(row);
            neverLonger &= row.improved() <= row.baseline();
            if (instance.name().equals("uniform" + TARGET_SIZE)) {
                targetSizeMet = row.multiStart() <= (1 - TARGET_SHORTER) * row.baseline()
                        && row.multiStartSeconds() < TARGET_SECONDS;
            }
        }
        System.out.println();
        System.out.println("improved no longer than the baseline on every instance: "
                + (neverLonger ? "met" : "NOT met"));
        System.out.printf("8 starts + 1000 kicks at least %.0f %% shorter than the baseline at "
                + "%d nodes in under %.0f s: %s%n", 100 * TARGET_SHORTER, TARGET_SIZE,
                TARGET_SECONDS, targetSizeMet ? "met" : "NOT met");
    }

    private record Instance(String name, double[] distances) {}

    private static List<Instance> instances(Path examples) throws IOException {
        List<Instance> all = new ArrayList<>();
        try (Stream<Path> files = Files.list(examples)) {
            for (Path file : files.sorted().toList()) {
                try {
                    all.add(new Instance(file.getFileName().toString(), ExampleReader.read(file)));
                } catch (IllegalArgumentException e) {
                    System.out.println("skipped " + e.getMessage());
                }
            }
        }
        for (int n : RANDOM_SIZES) {
            all.add(new Instance("uniform" + n, FindBestTourBenchmark.euclideanMatrix(n)));
        }
        return all;
    }

    private static Row measure(String name, double[] distances) throws InterruptedException {
        int n = (int) Math.round(Math.sqrt(distances.length));
        ColonySettings settings = ColonySettings.defaults();

        long begin = System.nanoTime();
        OpenPath colony = settings.solve(distances, SEED);
        long colonyEnd = System.nanoTime();
        double improved = PathImprover.improve(distances, colony.tour());
        long improveEnd = System.nanoTime();
        int[] startNodes = baselineStartNodes(n);
        double baseline = new NearestNeighbourTwoOpt(distances).bestLength(startNodes, THREADS);
        long baselineEnd = System.nanoTime();
        MultiStartResult multiStart = new MultiStart(settings, STARTS, THREADS).improving(KICKS)
                .solve(distances, SEED);
        long multiStartEnd = System.nanoTime();

        return new Row(name, n, colony.length(), improved, baseline, startNodes.length,
                multiStart.path().length(), seconds(begin, colonyEnd),
                seconds(colonyEnd, improveEnd), seconds(improveEnd, baselineEnd),
                seconds(baselineEnd, multiStartEnd));
    }

    /** Every node up to ALL_STARTS_UP_TO nodes, else SAMPLED_STARTS nodes evenly spread. */
    private static int[] baselineStartNodes(int n) {
        if (n <= ALL_STARTS_UP_TO) {
            return IntStream.range(0, n).toArray();
        }
        return IntStream.range(0, SAMPLED_STARTS).map(k -> (int) ((long) k * n / SAMPLED_STARTS))
                .toArray();
    }

    private static double seconds(long from, long to) {
        return (to - from) / 1e9;
    }

    private static void print(Row row) {
        String starts = row.baselineStarts() == row.n() ? "all" : row.baselineStarts() + " sampled";
        System.out.printf("| %s | %d | %.1f | %.1f | %.1f (%s) | %.1f | %+.2f %% | %+.2f %% "
                        + "| %.2f | %.1f | %.2f | %.2f |%n",
                row.instance(), row.n(), row.colony(), row.improved(), row.baseline(), starts,
                row.multiStart(), percentAbove(row.improved(), row.baseline()),
                percentAbove(row.multiStart(), row.baseline()), row.colonySeconds(),
                1000 * row.improveSeconds(), row.baselineSeconds(), row.multiStartSeconds());
    }

    private static double percentAbove(double length, double baseline) {
        return 100 * (length - baseline) / baseline;
    }
}
