package velmora.bioinfo.kestro;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertThrows;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.util.Arrays;
import java.util.function.Supplier;
import java.util.stream.Stream;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.Arguments;
import org.junit.jupiter.params.provider.MethodSource;

class BadInputTest {
    private static final int SENTINEL = -77;
    private static final long SEED = 4242;

    static Stream<Arguments> badCalls() {
        return Stream.of(
                bad("null distances", NullPointerException.class, "distances", () -> {
                    ColonyCall call = new ColonyCall();
                    call.distances = null;
                    return call;
                }),
                bad("null tour", NullPointerException.class, "tour", () -> {
                    ColonyCall call = new ColonyCall();
                    call.tour = null;
                    return call;
                }),
                bad("empty tour", IllegalArgumentException.class, "tour.length must be at least 1, got 0",
                        () -> new ColonyCall().withNodes(0)),
                bad("short distances", IllegalArgumentException.class, "(36), got 35", () -> {
                    ColonyCall call = new ColonyCall();
                    call.distances = Arrays.copyOf(call.distances, 35);
                    return call;
                }),
                bad("n squared beyond 32 bits", IllegalArgumentException.class,
                        "(4900000000), got 36", () -> new ColonyCall().withNodes(70000)),
                bad("negative ants", IllegalArgumentException.class, "antCount must not be negative, got -1",
                        () -> new ColonyCall().withCounts(20, -1)),
                bad("negative ants, one node", IllegalArgumentException.class, "antCount",
                        () -> new ColonyCall().withNodes(1).withCounts(20, Integer.MIN_VALUE)),
                bad("no iterations", IllegalArgumentException.class, "iterationCount", () ->
                        new ColonyCall().withCounts(0, 8)),
                bad("negative iterations", IllegalArgumentException.class,
                        "got " + Integer.MIN_VALUE, () -> new ColonyCall().withCounts(Integer.MIN_VALUE, 8)),
                bad("no ants", IllegalArgumentException.class, "antCount must be at least 1",
                        () -> new ColonyCall().withCounts(20, 0)),
                bad("NaN distances", IllegalArgumentException.class, "no finite path",
                        () -> new ColonyCall().filledWith(Double.NaN)),
                bad("infinite distances", IllegalArgumentException.class, "no finite path",
                        () -> new ColonyCall().filledWith(Double.POSITIVE_INFINITY)),
                bad("every path exactly MAX_VALUE", IllegalArgumentException.class, "no finite path",
                        () -> {
                            ColonyCall call = new ColonyCall().withNodes(2);
                            call.distances = new double[] {0, Double.MAX_VALUE, Double.MAX_VALUE, 0};
                            return call;
                        }));
    }

    private static Arguments bad(String name, Class<? extends Throwable> type, String message,
            Supplier<ColonyCall> call) {
        return Arguments.of(name, type, message, call);
    }

    @ParameterizedTest(name = "{0}")
    @MethodSource("badCalls")
    void aBadCallThrowsAndLeavesTourAndSeedAlone(String name, Class<? extends Throwable> type,
            String message, Supplier<ColonyCall> make) {
        ColonyCall call = make.get();
        if (call.tour != null) {
            Arrays.fill(call.tour, SENTINEL);
        }
        double[] distancesBefore = call.distances == null ? null : call.distances.clone();
        AntColonyJNI colony = new AntColonyJNI(SEED);

        Throwable thrown = assertThrows(type, () -> call.on(colony));

        assertTrue(thrown.getMessage().contains(message), thrown.getMessage());
        assertEquals(SEED, colony.seed);
        if (call.tour != null) {
            assertTrue(Arrays.stream(call.tour).allMatch(entry -> entry == SENTINEL));
        }
        assertArrayEquals(distancesBefore, call.distances);
        assertEquals(ColonyCall.GOLDEN_NEXT_SEED, new ColonyCall().outcome(ColonyCall.GOLDEN_SEED).seed());
    }
}
