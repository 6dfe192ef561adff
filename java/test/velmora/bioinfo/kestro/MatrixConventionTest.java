package velmora.bioinfo.kestro;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertSame;

import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.Arrays;
import java.util.function.Supplier;
import java.util.stream.Stream;
import org.junit.jupiter.api.BeforeAll;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.Arguments;
import org.junit.jupiter.params.provider.MethodSource;

/**
 * Every entry point reads the bundled asymmetric example row = from, as the file writes it.
 * Its one optimal open path, 6 7 3 0 1 5 4 2, costs 7 + 12 + 15 + 11 + 6 + 11 + 15 = 77 read
 * forwards and 477 read backwards.
 */
class MatrixConventionTest {
    private static final int[] OPTIMUM = {6, 7, 3, 0, 1, 5, 4, 2};
    private static final long SEED = 5489;
    private static double[][] rows;
    private static double[] flat;

    @BeforeAll
    static void readTheExample() throws IOException {
        Path file = Path.of(System.getProperty("kestro.examples", "examples"), "asym8.atsp");
        rows = Files.readAllLines(file).stream().map(String::trim)
                .filter(line -> line.matches("[0-9 ]+"))
                .map(line -> Arrays.stream(line.split(" +")).mapToDouble(Double::parseDouble)
                        .toArray())
                .toArray(double[][]::new);
        flat = Arrays.stream(rows).flatMapToDouble(Arrays::stream).toArray();
    }

    private static double forwards(int[] tour) {
        double sum = 0.0;
        for (int k = 1; k < tour.length; k++) {
            sum += rows[tour[k - 1]][tour[k]];
        }
        return sum;
    }

    @Test
    void theOptimumCostsWhatTheFileSays() {
        assertEquals(8, rows.length);
        assertEquals(77.0, forwards(OPTIMUM));
        int[] backwards = {2, 4, 5, 1, 0, 3, 7, 6};
        assertEquals(477.0, forwards(backwards));

        double length = PathImprover.improve(flat, backwards);

        assertEquals(77.0, length);
        assertArrayEquals(OPTIMUM, backwards);
    }

    static Stream<Arguments> entryPoints() {
        ColonySettings settings = ColonySettings.defaults();
        return Stream.of(
                entry("ColonySettings.solve(double[])", () -> settings.solve(flat, SEED)),
                entry("ColonySettings.solve(double[][])", () -> settings.solve(rows, SEED)),
                entry("MultiStart.solve", () -> new MultiStart(settings, 3, 2).solve(flat, SEED)
                        .best().path()),
                entry("MultiStart.solve, improving", () -> new MultiStart(settings, 3, 2)
                        .improving(20).solve(flat, SEED).best().path()),
                entry("PathImprover.improve", () -> {
                    int[] tour = settings.solve(flat, SEED).tour();
                    return new OpenPath(tour, PathImprover.improve(flat, tour), 0);
                }),
                entry("findBestTour on the transpose", MatrixConventionTest::onTheTranspose));
    }

    private static Arguments entry(String name, Supplier<OpenPath> call) {
        return Arguments.of(name, call);
    }

    /** The native call, which reads the step from a to b at index b * n + a. */
    private static OpenPath onTheTranspose() {
        AntColonyJNI colony = new AntColonyJNI(SEED);
        int[] tour = new int[8];
        double length = colony.findBestTour(1.0, 5.0, 0.5, 10.0, 100, 20, 1e-8, 0.005, 2.0,
                ColonyCall.transposed(flat, 8), tour);
        return new OpenPath(tour, length, colony.seed);
    }

    @ParameterizedTest(name = "{0}")
    @MethodSource("entryPoints")
    void theReportedLengthIsThePathReadForwardsInTheFile(String name, Supplier<OpenPath> call) {
        OpenPath path = call.get();

        assertEquals(forwards(path.tour()), path.length());
    }

    @Test
    void theColonySeesOneMatrixWhicheverWayItIsGiven() {
        OpenPath fromFlat = ColonySettings.defaults().solve(flat, SEED);

        assertEquals(fromFlat, onTheTranspose());
        assertEquals(fromFlat, ColonySettings.defaults().solve(rows, SEED));
        assertEquals(fromFlat, new MultiStart(ColonySettings.defaults(), 1, 1).solve(flat, SEED)
                .best().path());
        assertArrayEquals(OPTIMUM, new MultiStart(ColonySettings.defaults(), 4, 2).improving(50)
                .solve(flat, SEED).best().path().tour());
    }

    @Test
    void aSymmetricMatrixReachesTheLibraryUncopiedAndAnAsymmetricOneTransposed() {
        double[] symmetric = RandomMatrices.euclidean(70, 3);
        assertSame(symmetric, MatrixArguments.forLibrary(symmetric, 70));

        double[] asymmetric = ColonyCall.random(70, 3).distances;
        assertArrayEquals(ColonyCall.transposed(asymmetric, 70),
                MatrixArguments.forLibrary(asymmetric, 70));
        assertArrayEquals(ColonyCall.transposed(asymmetric, 70),
                MatrixArguments.forLibraryInPlace(asymmetric.clone(), 70));
        double[] negativeZero = symmetric.clone();
        negativeZero[69 * 70] = -0.0;
        negativeZero[69] = 0.0;
        assertEquals(-0.0, MatrixArguments.forLibrary(negativeZero, 70)[69]);
    }
}
