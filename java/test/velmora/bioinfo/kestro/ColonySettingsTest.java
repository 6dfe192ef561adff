package velmora.bioinfo.kestro;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertNotEquals;
import static org.junit.jupiter.api.Assertions.assertThrows;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.util.function.BiFunction;
import java.util.function.Function;
import java.util.stream.Stream;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.function.Executable;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.Arguments;
import org.junit.jupiter.params.provider.MethodSource;

class ColonySettingsTest {
    private static final ColonySettings DEFAULTS = ColonySettings.defaults();

    /** Each setting: its name, its getter, its with method, its default and another value. */
    static Stream<Arguments> settings() {
        return Stream.of(
                setting("alpha", ColonySettings::alpha, ColonySettings::withAlpha, 1.0, 1.9),
                setting("beta", ColonySettings::beta, ColonySettings::withBeta, 5.0, -0.0),
                setting("trailPersistence", ColonySettings::trailPersistence,
                        ColonySettings::withTrailPersistence, 0.5, Double.NaN),
                setting("depositConstant", ColonySettings::depositConstant,
                        ColonySettings::withDepositConstant, 10.0, 1e300),
                setting("iterationCount", ColonySettings::iterationCount,
                        ColonySettings::withIterationCount, 100, 0),
                setting("antCount", ColonySettings::antCount, ColonySettings::withAntCount, 20, -3),
                setting("initialPheromone", ColonySettings::initialPheromone,
                        ColonySettings::withInitialPheromone, 1e-8, 0.25),
                setting("randomMoveRate", ColonySettings::randomMoveRate,
                        ColonySettings::withRandomMoveRate, 0.005, Double.NEGATIVE_INFINITY),
                setting("eliteWeight", ColonySettings::eliteWeight,
                        ColonySettings::withEliteWeight, 2.0, 0.0));
    }

    private static <T> Arguments setting(String name, Function<ColonySettings, T> getter,
            BiFunction<ColonySettings, T, ColonySettings> with, T defaultValue, T other) {
        return Arguments.of(name, getter, with, defaultValue, other);
    }

    @ParameterizedTest(name = "{0}")
    @MethodSource("settings")
    <T> void eachWithMethodChangesItsSettingOnly(String name, Function<ColonySettings, T> getter,
            BiFunction<ColonySettings, T, ColonySettings> with, T defaultValue, T other) {
        ColonySettings changed = with.apply(DEFAULTS, other);

        assertEquals(defaultValue, getter.apply(DEFAULTS));
        assertEquals(other, getter.apply(changed));
        assertNotEquals(DEFAULTS, changed);
        assertEquals(DEFAULTS, with.apply(changed, defaultValue));
        assertEquals(DEFAULTS.hashCode(), with.apply(changed, defaultValue).hashCode());
        assertTrue(changed.toString().contains(name + "=" + other), changed.toString());
    }

    @Test
    void equalityComparesDoublesAsDoubleCompareDoes() {
        ColonySettings nan = DEFAULTS.withBeta(Double.NaN);

        assertEquals(nan, DEFAULTS.withBeta(0.0 / 0.0));
        assertEquals(nan.hashCode(), DEFAULTS.withBeta(0.0 / 0.0).hashCode());
        assertNotEquals(DEFAULTS.withEliteWeight(0.0), DEFAULTS.withEliteWeight(-0.0));
        assertEquals("ColonySettings[alpha=1.0, beta=5.0, trailPersistence=0.5, "
                + "depositConstant=10.0, iterationCount=100, antCount=20, initialPheromone=1.0E-8, "
                + "randomMoveRate=0.005, eliteWeight=2.0]", DEFAULTS.toString());
    }

    /** The solve calls read row = from; findBestTour gets the transpose of the same matrix. */
    @Test
    void solveGivesWhatFindBestTourGivesOnTheTranspose() {
        ColonyCall call = ColonyCall.random(9, 21);
        double[] rowFrom = call.distances;
        call.distances = ColonyCall.transposed(rowFrom, 9);
        ColonySettings settings = DEFAULTS.withAlpha(call.alpha).withBeta(call.beta)
                .withTrailPersistence(call.trailPersistence)
                .withDepositConstant(call.depositConstant).withIterationCount(call.iterationCount)
                .withAntCount(call.antCount).withInitialPheromone(call.initialPheromone)
                .withRandomMoveRate(call.randomMoveRate).withEliteWeight(call.eliteWeight);
        ColonyCall.Outcome expected = call.outcome(606);

        assertEquals(expected, outcomeOf(settings.solve(rowFrom, 606)));
        assertEquals(expected, outcomeOf(settings.solve(rows(rowFrom, 9), 606)));
    }

    @Test
    void solveWithTheDefaultsPassesTheLibrarysDefaults() {
        ColonyCall call = ColonyCall.random(12, 5);
        call.alpha = 1.0;
        call.beta = 5.0;
        call.iterationCount = 100;
        call.antCount = 20;
        call.randomMoveRate = 0.005;
        double[] rowFrom = call.distances;
        call.distances = ColonyCall.transposed(rowFrom, 12);

        assertEquals(call.outcome(-7), outcomeOf(DEFAULTS.solve(rowFrom, -7)));
    }

    static Stream<Arguments> badMatrices() {
        return Stream.of(
                bad("null", NullPointerException.class, "distances",
                        () -> DEFAULTS.solve((double[]) null, 1)),
                bad("empty", IllegalArgumentException.class,
                        "distances.length must be n * n for a node count n of at least 1, got 0",
                        () -> DEFAULTS.solve(new double[0], 1)),
                bad("2 entries", IllegalArgumentException.class, "n of at least 1, got 2",
                        () -> DEFAULTS.solve(new double[2], 1)),
                bad("one short of 3 x 3", IllegalArgumentException.class, "n of at least 1, got 8",
                        () -> DEFAULTS.solve(new double[8], 1)),
                bad("one beyond 3 x 3", IllegalArgumentException.class, "n of at least 1, got 10",
                        () -> DEFAULTS.solve(new double[10], 1)),
                bad("null rows", NullPointerException.class, "distances",
                        () -> DEFAULTS.solve((double[][]) null, 1)),
                bad("no rows", IllegalArgumentException.class,
                        "distances must have at least 1 row, got 0",
                        () -> DEFAULTS.solve(new double[0][], 1)),
                bad("a null row", NullPointerException.class, "distances[1] is null",
                        () -> DEFAULTS.solve(new double[][] {{0, 1}, null}, 1)),
                bad("a short row", IllegalArgumentException.class,
                        "distances[2].length must be 3, the number of rows, got 2",
                        () -> DEFAULTS.solve(new double[][] {{0, 1, 2}, {1, 0, 2}, {1, 2}}, 1)),
                bad("more rows than columns", IllegalArgumentException.class,
                        "distances[0].length must be 2, the number of rows, got 1",
                        () -> DEFAULTS.solve(new double[][] {{0}, {0}}, 1)),
                bad("refused by the library", IllegalArgumentException.class,
                        "antCount must not be negative",
                        () -> DEFAULTS.withAntCount(-1).solve(new double[4], 1)));
    }

    private static Arguments bad(String name, Class<? extends Throwable> type, String message,
            Executable call) {
        return Arguments.of(name, type, message, call);
    }

    @ParameterizedTest(name = "{0}")
    @MethodSource("badMatrices")
    void aBadMatrixThrowsAndSaysWhy(String name, Class<? extends Throwable> type, String message,
            Executable call) {
        Throwable thrown = assertThrows(type, call);

        assertTrue(thrown.getMessage().contains(message), thrown.getMessage());
    }

    private static ColonyCall.Outcome outcomeOf(OpenPath path) {
        return new ColonyCall.Outcome(path.tour(), Double.doubleToRawLongBits(path.length()),
                path.nextSeed());
    }

    private static double[][] rows(double[] cells, int n) {
        double[][] rows = new double[n][];
        for (int i = 0; i < n; i++) {
            rows[i] = java.util.Arrays.copyOfRange(cells, i * n, (i + 1) * n);
        }
        return rows;
    }
}
