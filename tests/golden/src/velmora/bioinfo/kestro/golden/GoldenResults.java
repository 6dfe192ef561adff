package velmora.bioinfo.kestro.golden;

import java.io.IOException;
import java.io.PrintWriter;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.List;
import velmora.bioinfo.kestro.ColonySettings;
import velmora.bioinfo.kestro.MultiStart;
import velmora.bioinfo.kestro.MultiStartResult;
import velmora.bioinfo.kestro.OpenPath;
import velmora.bioinfo.kestro.PathImprover;
import velmora.bioinfo.kestro.StartResult;
import velmora.bioinfo.kestro.golden.GoldenCase.Kind;

/**
 * Runs the golden table through the public Java API and writes one line per result, which the
 * C++ engine's test replays: {@code java ... GoldenResults <file>}.
 *
 * <p>Every line is a kind, a case name and key=value fields. Doubles are the hex of their bits
 * (every NaN the canonical one), followed by a readable field that the test ignores; paths are
 * their FNV-1a hashes; a multi-start that the colony refuses (no finite path found) is written
 * as refused. A multi-start runs on one thread and on three, and the program fails
 * when the two differ.
 */
public final class GoldenResults {
    private static final long[] KICK_SEEDS = {1L, 5489L, 4294967295L, -1L};
    private static final int FEW_KICKS = 40;
    private static final int MANY_KICKS = 300;
    private static final long SOLVE_SEED = 5489L;
    private static final ColonySettings COLONY =
            ColonySettings.defaults().withIterationCount(5).withAntCount(5);

    private GoldenResults() {}

    public static void main(String[] arguments) throws IOException {
        if (arguments.length != 1) {
            System.err.println("usage: GoldenResults <output file>");
            System.exit(2);
        }
        try (PrintWriter out = new PrintWriter(
                Files.newBufferedWriter(Path.of(arguments[0]), StandardCharsets.UTF_8))) {
            out.println("# The Java engine's results on the golden table: written by "
                    + "tests/golden (target golden_results), read by search/tests.");
            for (GoldenCase goldenCase : cases()) {
                long begin = System.nanoTime();
                writeCase(out, goldenCase);
                System.err.printf("%-28s %6.2f s%n", goldenCase.name(),
                        (System.nanoTime() - begin) / 1e9);
            }
        }
    }

    private static List<GoldenCase> cases() {
        return List.of(
                new GoldenCase(Kind.EUCLID, 1, 11), new GoldenCase(Kind.EUCLID, 2, 12),
                new GoldenCase(Kind.EUCLID, 3, 13), new GoldenCase(Kind.EUCLID, 4, 14),
                new GoldenCase(Kind.EUCLID, 5, 1), new GoldenCase(Kind.EUCLID, 6, 2),
                new GoldenCase(Kind.EUCLID, 7, 3), new GoldenCase(Kind.EUCLID, 8, 4),
                new GoldenCase(Kind.EUCLID, 10, 5), new GoldenCase(Kind.EUCLID, 13, 6),
                new GoldenCase(Kind.EUCLID, 20, 7), new GoldenCase(Kind.EUCLID, 50, 8),
                new GoldenCase(Kind.EUCLID, 100, 9), new GoldenCase(Kind.EUCLID, 200, 10),
                new GoldenCase(Kind.EUCLID, 500, 11), new GoldenCase(Kind.EUCLID, 1000, 12),
                new GoldenCase(Kind.EUCLID, 3000, 13), new GoldenCase(Kind.EUCLID, 30, 14),
                new GoldenCase(Kind.EUCLID, 75, 15), new GoldenCase(Kind.EUCLID, 150, 16),
                new GoldenCase(Kind.REAL, 12, 21), new GoldenCase(Kind.REAL, 100, 22),
                new GoldenCase(Kind.REAL, 300, 23), new GoldenCase(Kind.REAL, 1000, 24),
                new GoldenCase(Kind.CLUSTERED, 60, 31), new GoldenCase(Kind.CLUSTERED, 400, 32),
                new GoldenCase(Kind.CLUSTERED, 1000, 33),
                new GoldenCase(Kind.ASYMMETRIC, 5, 41), new GoldenCase(Kind.ASYMMETRIC, 9, 42),
                new GoldenCase(Kind.ASYMMETRIC, 30, 43),
                new GoldenCase(Kind.ASYMMETRIC, 150, 44),
                new GoldenCase(Kind.ASYMMETRIC, 600, 45),
                new GoldenCase(Kind.ASYMMETRIC, 1000, 46),
                new GoldenCase(Kind.ASYMMETRIC_INFINITE, 40, 51),
                new GoldenCase(Kind.EQUAL, 5, 61), new GoldenCase(Kind.EQUAL, 12, 62),
                new GoldenCase(Kind.EQUAL, 64, 63),
                new GoldenCase(Kind.GRID, 9, 71), new GoldenCase(Kind.GRID, 49, 72),
                new GoldenCase(Kind.GRID, 100, 73), new GoldenCase(Kind.GRID, 250, 74),
                new GoldenCase(Kind.NEGATIVE, 25, 81), new GoldenCase(Kind.NEGATIVE, 200, 82),
                new GoldenCase(Kind.INFINITE, 20, 91), new GoldenCase(Kind.INFINITE, 120, 92),
                new GoldenCase(Kind.NAN, 20, 101), new GoldenCase(Kind.NAN, 120, 102),
                new GoldenCase(Kind.NAN_DIAGONAL, 15, 111),
                new GoldenCase(Kind.NAN_DIAGONAL, 80, 112),
                new GoldenCase(Kind.SIGNED_ZERO, 10, 121),
                new GoldenCase(Kind.SIGNED_ZERO, 70, 122));
    }

    private static void writeCase(PrintWriter out, GoldenCase goldenCase) {
        double[] matrix = goldenCase.matrix();
        out.printf("matrix %s hash=%016x start=%016x%n", goldenCase.name(),
                Fnv1a.ofMatrix(matrix), Fnv1a.ofPath(goldenCase.startPath()));
        out.printf("bound %s value=%s%n", goldenCase.name(),
                bits(PathImprover.lowerBound(matrix)));
        writeImprovement(out, goldenCase, matrix, 0, 0L);
        if (goldenCase.large()) {
            writeImprovement(out, goldenCase, matrix, FEW_KICKS, SOLVE_SEED);
            writeSolve(out, goldenCase, matrix, 4, FEW_KICKS, SOLVE_SEED);
            return;
        }
        for (long seed : KICK_SEEDS) {
            writeImprovement(out, goldenCase, matrix, FEW_KICKS, seed);
        }
        writeImprovement(out, goldenCase, matrix, MANY_KICKS, SOLVE_SEED);
        for (int starts : new int[] {1, 4, 8}) {
            writeSolve(out, goldenCase, matrix, starts, -1, SOLVE_SEED);
            writeSolve(out, goldenCase, matrix, starts, 0, SOLVE_SEED);
            writeSolve(out, goldenCase, matrix, starts, FEW_KICKS, SOLVE_SEED);
        }
        writeSolve(out, goldenCase, matrix, 4, FEW_KICKS, 4294967295L);
    }

    private static void writeImprovement(PrintWriter out, GoldenCase goldenCase,
            double[] matrix, int kicks, long seed) {
        int[] path = goldenCase.startPath();
        double length = PathImprover.improve(matrix, path, kicks, seed);
        out.printf("improve %s kicks=%d seed=%s length=%s path=%016x%n", goldenCase.name(), kicks,
                Long.toUnsignedString(seed), bits(length), Fnv1a.ofPath(path));
    }

    /** A multi-start; kicks -1 runs it without improvement. */
    private static void writeSolve(PrintWriter out, GoldenCase goldenCase, double[] matrix,
            int starts, int kicks, long seed) {
        String result = solveLine(matrix, starts, 1, kicks, seed);
        if (starts > 1 && !result.equals(solveLine(matrix, starts, 3, kicks, seed))) {
            throw new IllegalStateException(goldenCase.name() + ": " + starts
                    + " starts differ between one thread and three");
        }
        out.printf("solve %s starts=%d improve=%d kicks=%d seed=%d %s%n", goldenCase.name(),
                starts, kicks < 0 ? 0 : 1, Math.max(kicks, 0), seed, result);
    }

    private static String solveLine(double[] matrix, int starts, int threads, int kicks,
            long seed) {
        MultiStart multiStart = new MultiStart(COLONY, starts, threads);
        if (kicks >= 0) {
            multiStart = multiStart.improving(kicks);
        }
        MultiStartResult result;
        try {
            result = multiStart.solve(matrix, seed);
        } catch (IllegalArgumentException refused) {
            return "refused=1";
        }
        StartResult best = result.best();
        OpenPath path = result.path();
        return String.format("best=%d bestSeed=%d colony=%s bestLength=%s bestKicks=%d "
                        + "improved=%d stopped=%d bestPath=%016x startsRun=%d length=%s "
                        + "path=%016x nextSeed=%d",
                best.start(), best.seed(), bits(best.colonyLength()), bits(best.path().length()),
                best.kicksDone(), best.improved() ? 1 : 0, best.stopped() ? 1 : 0,
                Fnv1a.ofPath(best.path().tour()), result.startsRun(), bits(path.length()),
                Fnv1a.ofPath(path.tour()), path.nextSeed());
    }

    /** The hex of a double's bits, NaN canonical, then the number readable. */
    private static String bits(double value) {
        String name = value == (long) value && !Double.isInfinite(value)
                ? Long.toString((long) value) : Double.toString(value);
        return String.format("%016x", Double.doubleToLongBits(value)) + " (" + name + ")";
    }
}
