package velmora.bioinfo.kestro;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertThrows;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.util.Arrays;
import java.util.SplittableRandom;
import java.util.stream.IntStream;
import java.util.stream.Stream;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.Timeout;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.Arguments;
import org.junit.jupiter.params.provider.CsvSource;
import org.junit.jupiter.params.provider.MethodSource;

// A wrong gain makes the search cycle; the limit turns that into a failure.
@Timeout(value = 60, threadMode = Timeout.ThreadMode.SEPARATE_THREAD)
class PathImproverTest {
    /**
     * n nodes where each step from k to k + 1 costs 1 and every other step 10; when symmetric,
     * a step from k + 1 to k costs 1 too.
     */
    private static double[] chainMatrix(int n, boolean symmetric) {
        double[] distances = new double[n * n];
        for (int from = 0; from < n; from++) {
            for (int to = 0; to < n; to++) {
                boolean along = to == from + 1 || (symmetric && from == to + 1);
                PathMatrices.setStep(distances, n, from, to, from == to ? 0 : along ? 1 : 10);
            }
        }
        return distances;
    }

    /** Broken chains, each named after the one kind of move that mends it in a single step. */
    @ParameterizedTest(name = "{0}")
    @CsvSource(delimiter = '|', value = {
        "reversal inside the path | true  | 0 1 6 5 4 3 2 7",
        "reversal of a prefix     | true  | 4 3 2 1 0 5 6 7 8 9",
        "reversal of a suffix     | true  | 0 1 2 3 4 9 8 7 6 5",
        "reversal, asymmetric     | false | 0 1 5 4 3 2 6 7",
        "Or-opt of one node       | true  | 0 1 3 4 5 6 7 2 8 9 10",
        "Or-opt, turned round     | true  | 0 1 4 5 3 2 6 7",
        "Or-opt, asymmetric       | false | 0 1 4 5 2 3 6 7",
        "Or-opt to the front      | false | 2 3 4 5 6 7 0 1",
        "long segment, asymmetric | false | 0 1 7 8 9 10 2 3 4 5 6 11",
        "long segment, turned     | true  | 0 1 7 8 9 10 6 5 4 3 2 11",
        "two reversals side by side | true | 0 4 3 2 1 8 7 6 5 9",
    })
    void eachBrokenChainComesBackWhole(String move, boolean symmetric, String order) {
        int[] tour = nodes(order);
        int n = tour.length;

        double length = PathImprover.improve(chainMatrix(n, symmetric), tour);

        assertEquals(n - 1, length);
        int[] chain = IntStream.range(0, n).toArray();
        int[] backwards = IntStream.range(0, n).map(k -> n - 1 - k).toArray();
        assertTrue(Arrays.equals(chain, tour) || (symmetric && Arrays.equals(backwards, tour)),
                Arrays.toString(tour));
    }

    /**
     * Small matrices of every kind, up to 9 nodes: Euclidean, asymmetric, and small whole
     * numbers with ties and negative steps, symmetric and not.
     */
    static Stream<Arguments> smallInstances() {
        return IntStream.rangeClosed(4, 9).boxed().flatMap(n -> Stream.of(
                Arguments.of("euclidean", n, RandomMatrices.euclidean(n, n)),
                Arguments.of("asymmetric", n, ColonyCall.random(n, n).distances),
                Arguments.of("ties", n, PathMatrices.drawn(n, n, true, -1, 0, 1, 2, 3)),
                Arguments.of("asymmetric ties", n,
                        PathMatrices.drawn(n, n, false, -2, 0, 1, 2, 5))));
    }

    /**
     * On every small matrix the kicks reach the shortest path of all n! orders, a shortest path
     * passed in comes back no longer, and the lower bound is no longer than it.
     */
    @ParameterizedTest(name = "{0} n={1}")
    @MethodSource("smallInstances")
    void smallInstancesEndOnTheShortestPathAboveTheLowerBound(String kind, int n,
            double[] distances) {
        double shortest = PathMatrices.shortest(distances, n);
        int[] tour = shuffled(n, n);

        double length = PathImprover.improve(distances, tour, 50, 7);

        assertEquals(shortest, length);
        assertEquals(shortest, PathMatrices.measure(distances, tour));
        int[] again = tour.clone();
        assertEquals(shortest, PathImprover.improve(distances, again, 20, 8));
        assertTrue(PathImprover.lowerBound(distances) <= shortest,
                PathImprover.lowerBound(distances) + " above " + shortest);
    }

    /**
     * Random matrices: Euclidean, asymmetric, small integers with ties and negative cells,
     * sums of tenths whose rounding differs with their order, and with infinite or NaN cells.
     */
    static Stream<Arguments> randomCases() {
        String[] kinds = {"euclidean", "asymmetric", "coarse", "tenths", "special"};
        return IntStream.range(0, 8 * kinds.length).boxed().map(k -> {
            long seed = 1000 + k;
            int n = new int[] {2, 3, 4, 7, 16, 41, 90, 150}[k % 8];
            String kind = kinds[k / 8];
            double[] distances = switch (kind) {
                case "euclidean" -> RandomMatrices.euclidean(n, seed);
                case "asymmetric" -> ColonyCall.random(n, seed).distances;
                case "coarse" -> symmetricFrom(n, seed, -2, -1, 0, 1, 2, 3, 4);
                case "tenths" -> symmetricFrom(n, seed, 0.1, 0.2, 0.3, 0.6, 0.7);
                default -> withSpecialCells(ColonyCall.random(n, seed).distances, seed);
            };
            return Arguments.of(kind, n, seed, distances);
        });
    }

    @ParameterizedTest(name = "{0} n={1} seed={2}")
    @MethodSource("randomCases")
    void neverLongerAndMeasuredAsTheLibraryMeasures(String kind, int n, long seed,
            double[] distances) {
        int[] start = shuffled(n, seed);
        double before = PathMatrices.measure(distances, start);
        double[] untouched = distances.clone();

        int[] plain = start.clone();
        double plainLength = PathImprover.improve(distances, plain);
        int[] kicked = start.clone();
        double kickedLength = PathImprover.improve(distances, kicked, 50, seed);

        for (int[] tour : new int[][] {plain, kicked}) {
            assertArrayEquals(IntStream.range(0, n).toArray(),
                    Arrays.stream(tour).sorted().toArray());
        }
        assertEquals(bits(PathMatrices.measure(distances, plain)), bits(plainLength));
        assertEquals(bits(PathMatrices.measure(distances, kicked)), bits(kickedLength));
        assertTrue(notLonger(plainLength, before), plainLength + " after " + before);
        assertTrue(notLonger(kickedLength, plainLength), kickedLength + " after " + plainLength);
        assertArrayEquals(untouched, distances);
    }

    @ParameterizedTest(name = "rounds={0}")
    @CsvSource({"0", "1", "300"})
    void equalArgumentsGiveEqualResults(int rounds) {
        double[] distances = RandomMatrices.euclidean(120, 9);
        int[] first = shuffled(120, 9);
        int[] second = first.clone();

        double firstLength = PathImprover.improve(distances, first, rounds, 77);
        double secondLength = PathImprover.improve(distances, second, rounds, 77);

        assertArrayEquals(first, second);
        assertEquals(bits(firstLength), bits(secondLength));
    }

    @Test
    void noRoundsIsThePlainSearch() {
        double[] distances = ColonyCall.random(60, 4).distances;
        int[] plain = shuffled(60, 4);
        int[] noRounds = plain.clone();

        double plainLength = PathImprover.improve(distances, plain);

        assertEquals(bits(plainLength), bits(PathImprover.improve(distances, noRounds, 0, 123)));
        assertArrayEquals(plain, noRounds);
    }

    /**
     * The bound on matrices whose shortest path is plain: one node, equal whole steps (met
     * exactly, the bound rounded up to the path's length) and a step of negative infinity.
     */
    @ParameterizedTest(name = "{0}")
    @CsvSource(delimiter = '|', value = {
        "one node                  | 1 | 5           | 0.0",
        "equal whole steps         | 6 | 3           | 15.0",
        "a step of -Infinity       | 6 | -Infinity   | -Infinity",
    })
    void theLowerBoundOfPlainMatrices(String name, int n, double step, double bound) {
        double[] distances = new double[n * n];
        Arrays.fill(distances, 3.0);
        if (n > 1) {
            PathMatrices.setStep(distances, n, 1, 2, step);
        }

        assertEquals(bound, PathImprover.lowerBound(distances));
    }

    @Test
    void aBoundOfHalfStepsKeepsItsFractionAndStaysBelow() {
        double[] distances = PathMatrices.drawn(8, 3, true, 0.5, 1.5, 2.5);

        double bound = PathImprover.lowerBound(distances);

        assertTrue(bound <= PathMatrices.shortest(distances, 8), Double.toString(bound));
        assertTrue(bound > 0.8 * PathMatrices.shortest(distances, 8), Double.toString(bound));
    }

    @ParameterizedTest(name = "{1}")
    @CsvSource(delimiter = '|', value = {
        "-1 | distances",
        "0  | distances.length must be n * n for a node count n of at least 1, got 0",
        "5  | distances.length must be n * n for a node count n of at least 1, got 5",
    })
    void theLowerBoundOfABadMatrixThrows(int length, String message) {
        double[] distances = length < 0 ? null : new double[length];
        Class<? extends Throwable> type = length < 0 ? NullPointerException.class
                : IllegalArgumentException.class;

        Throwable thrown = assertThrows(type, () -> PathImprover.lowerBound(distances));

        assertTrue(thrown.getMessage().contains(message), thrown.getMessage());
    }

    @Test
    void kicksFindAShorterPathThanTheLocalOptimum() {
        double[] distances = RandomMatrices.euclidean(600, 21);
        int[] plain = shuffled(600, 21);
        int[] kicked = plain.clone();

        double plainLength = PathImprover.improve(distances, plain);
        double kickedLength = PathImprover.improve(distances, kicked, 600, 5);

        assertTrue(kickedLength < 0.995 * plainLength, kickedLength + " against " + plainLength);
    }

    @Test
    void theColonysGoldenPathBecomesAnOptimalOne() {
        ColonyCall.Outcome colony = new ColonyCall().outcome(ColonyCall.GOLDEN_SEED);
        int[] tour = colony.tour().clone();

        double length = PathImprover.improve(ColonyCall.GOLDEN_DISTANCES, tour, 20, 1);

        assertEquals(18.0, Double.longBitsToDouble(colony.lengthBits()));
        // The shortest of all 720 orders.
        assertEquals(17.0, length);
        assertEquals(length, PathMatrices.measure(ColonyCall.GOLDEN_DISTANCES, tour));
    }

    @ParameterizedTest(name = "{0}")
    @CsvSource(delimiter = '|', value = {
        // the matrix, row-major | the path | the path expected | its length
        "7                       | 0        | 0                 | 0.0",
        "0 5 1 0                 | 1 0      | 0 1               | 1.0",
        "0 5 1 0                 | 0 1      | 0 1               | 1.0",
        "0 1 9 1 0 2 9 2 0       | 0 2 1    | 0 1 2             | 3.0",
    })
    void oneTwoAndThreeNodesWork(String matrix, String path, String expected, double length) {
        int[] tour = nodes(path);

        assertEquals(length, PathImprover.improve(cells(matrix), tour, 5, 1));
        assertTrue(Arrays.equals(nodes(expected), tour)
                || Arrays.equals(nodes(new StringBuilder(expected).reverse().toString()), tour));
    }

    @Test
    void anInfiniteStepIsReplacedWhenAFinitePathExists() {
        double[] distances = chainMatrix(8, true);
        distances[2 * 8 + 5] = Double.POSITIVE_INFINITY;
        distances[5 * 8 + 2] = Double.POSITIVE_INFINITY;
        int[] tour = {0, 1, 5, 2, 3, 4, 6, 7};

        assertTrue(Double.isFinite(PathImprover.improve(distances, tour)));
    }

    @ParameterizedTest
    @CsvSource({"NaN", "Infinity", "-Infinity"})
    void aMatrixOfOneSpecialValueLeavesThePathAlone(double value) {
        double[] distances = new double[25];
        Arrays.fill(distances, value);
        int[] tour = {3, 1, 4, 0, 2};

        double length = PathImprover.improve(distances, tour, 10, 3);

        assertArrayEquals(new int[] {3, 1, 4, 0, 2}, tour);
        assertEquals(4 * value, length);
    }

    static Stream<Arguments> badCalls() {
        double[] golden = ColonyCall.GOLDEN_DISTANCES;
        return Stream.of(
                bad(NullPointerException.class, "distances must not be null", null, 6, 0),
                bad(NullPointerException.class, "tour must not be null", golden, -1, 0),
                bad(IllegalArgumentException.class, "tour.length must be at least 1, got 0",
                        golden, 0, 0),
                bad(IllegalArgumentException.class,
                        "distances.length must be tour.length squared (49), got 36", golden, 7,
                        0),
                bad(IllegalArgumentException.class,
                        "distances.length must be tour.length squared (9), got 25",
                        new double[25], 3, 0),
                bad(IllegalArgumentException.class, "(4900000000), got 36", golden, 70000, 0),
                bad(IllegalArgumentException.class, "rounds must not be negative, got -1",
                        golden, 6, -1),
                bad(IllegalArgumentException.class,
                        "tour must hold each node 0 ... 5 once, got 6 at tour[2]", golden,
                        new int[] {0, 1, 6, 3, 4, 5}),
                bad(IllegalArgumentException.class,
                        "tour must hold each node 0 ... 5 once, got -3 at tour[5]", golden,
                        new int[] {0, 1, 2, 3, 4, -3}),
                bad(IllegalArgumentException.class,
                        "tour must hold each node 0 ... 5 once, got 4 at tour[1] and tour[3]",
                        golden, new int[] {0, 4, 2, 4, 1, 5}));
    }

    private static Arguments bad(Class<? extends Throwable> type, String message,
            double[] distances, int n, int rounds) {
        int[] tour = n < 0 ? null : IntStream.range(0, n).map(k -> n - 1 - k).toArray();
        return Arguments.of(type, message, distances, tour, rounds);
    }

    private static Arguments bad(Class<? extends Throwable> type, String message,
            double[] distances, int[] tour) {
        return Arguments.of(type, message, distances, tour, 3);
    }

    @ParameterizedTest(name = "{1}")
    @MethodSource("badCalls")
    void aBadCallThrowsAndChangesNothing(Class<? extends Throwable> type, String message,
            double[] distances, int[] tour, int rounds) {
        double[] distancesBefore = distances == null ? null : distances.clone();
        int[] tourBefore = tour == null ? null : tour.clone();

        Throwable thrown = assertThrows(type,
                () -> PathImprover.improve(distances, tour, rounds, 1));

        assertTrue(thrown.getMessage().contains(message), thrown.getMessage());
        assertArrayEquals(tourBefore, tour);
        assertArrayEquals(distancesBefore, distances);
        if (rounds == 0 && tour != null) {
            assertThrows(type, () -> PathImprover.improve(distances, tour));
        }
    }

    /** A symmetric matrix whose cells off the diagonal are drawn from the given values. */
    private static double[] symmetricFrom(int n, long seed, double... values) {
        SplittableRandom random = new SplittableRandom(seed);
        double[] distances = new double[n * n];
        for (int i = 0; i < n; i++) {
            for (int j = i + 1; j < n; j++) {
                distances[i * n + j] = values[random.nextInt(values.length)];
                distances[j * n + i] = distances[i * n + j];
            }
        }
        return distances;
    }

    /** The matrix with one cell in twelve made infinite, negative infinite, NaN or huge. */
    private static double[] withSpecialCells(double[] distances, long seed) {
        SplittableRandom random = new SplittableRandom(seed);
        double[] special = {Double.POSITIVE_INFINITY, Double.NEGATIVE_INFINITY, Double.NaN,
            Double.MAX_VALUE, -0.0, 1e-300};
        for (int k = 0; k < distances.length; k++) {
            if (random.nextInt(12) == 0) {
                distances[k] = special[random.nextInt(special.length)];
            }
        }
        return distances;
    }

    private static int[] shuffled(int n, long seed) {
        SplittableRandom random = new SplittableRandom(seed);
        int[] tour = IntStream.range(0, n).toArray();
        for (int k = n - 1; k > 0; k--) {
            int other = random.nextInt(k + 1);
            int node = tour[k];
            tour[k] = tour[other];
            tour[other] = node;
        }
        return tour;
    }

    /** Whether a is no longer than b, a NaN length ranking after every other. */
    private static boolean notLonger(double a, double b) {
        return a <= b || Double.isNaN(b);
    }

    private static long bits(double value) {
        return Double.doubleToRawLongBits(value);
    }

    private static int[] nodes(String text) {
        return Arrays.stream(text.trim().split(" +")).mapToInt(Integer::parseInt).toArray();
    }

    private static double[] cells(String text) {
        return Arrays.stream(text.trim().split(" +")).mapToDouble(Double::parseDouble).toArray();
    }
}
