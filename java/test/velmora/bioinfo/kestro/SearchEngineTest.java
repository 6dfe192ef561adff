package velmora.bioinfo.kestro;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertSame;
import static org.junit.jupiter.api.Assertions.assertThrows;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;
import java.util.stream.Stream;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.function.Executable;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.Arguments;
import org.junit.jupiter.params.provider.MethodSource;

/**
 * The native engine's side of the API: listeners on the calling thread, their exceptions back
 * to the caller, and arguments that the public methods never pass refused with an exception,
 * never a crash (these tests run under -Xcheck:jni).
 */
class SearchEngineTest {
    private static final ColonySettings QUICK =
            ColonySettings.defaults().withIterationCount(10).withAntCount(5);
    private static final double[] PLANE = RandomMatrices.euclidean(60, 6);
    private static final double[] COLONY = QUICK.realSettings();
    private static final int FREE = PathEnds.FREE;
    private static final MultiStartCall SILENT = new MultiStartCall(null, null, 0);

    @Test
    void everyListenerCallComesFromTheCallingThread() {
        Thread caller = Thread.currentThread();
        List<Thread> callers = new ArrayList<>();
        MultiStart watched = new MultiStart(QUICK, 12, 4).improving(20)
                .withListener(r -> callers.add(Thread.currentThread()))
                .withProgressListener(v -> callers.add(Thread.currentThread()));

        watched.solve(PLANE, 7);

        assertTrue(callers.size() > 12, "heard " + callers.size());
        assertTrue(callers.stream().allMatch(t -> t == caller), callers.toString());
    }

    static Stream<Arguments> listenerFailures() {
        return Stream.of(Arguments.of(new IllegalStateException("progress")),
                Arguments.of(new AssertionError("progress")),
                Arguments.of(new OutOfMemoryError("progress")));
    }

    /** The very object the progress listener threw, an Error too, and the JVM carries on. */
    @ParameterizedTest
    @MethodSource("listenerFailures")
    void aProgressListenersThrowableReachesTheCallerAsItIs(Throwable failure) {
        MultiStart failing = new MultiStart(QUICK, 30, 4).withProgressListener(v -> {
            if (v.startsEnded() > 2) {
                throwUnchecked(failure);
            }
        });

        Throwable caught = assertThrows(failure.getClass(), () -> failing.solve(PLANE, 7));

        assertSame(failure, caught);
        assertEquals(QUICK.solve(PLANE, 7),
                new MultiStart(QUICK, 1, 1).solve(PLANE, 7).best().path());
    }

    private static void throwUnchecked(Throwable failure) {
        if (failure instanceof Error error) {
            throw error;
        }
        throw (RuntimeException) failure;
    }

    private static Arguments bad(String name, Class<? extends Throwable> type, Executable call) {
        return Arguments.of(name, type, call);
    }

    static Stream<Arguments> badNativeCalls() {
        int[] tour = {0, 1, 2};
        double[] nine = new double[9];
        return Stream.of(
                bad("improve: null matrix", NullPointerException.class,
                        () -> SearchEngine.improve(null, tour.clone(), 0, 0, FREE, FREE)),
                bad("improve: null path", NullPointerException.class,
                        () -> SearchEngine.improve(nine, null, 0, 0, FREE, FREE)),
                bad("improve: empty path", IllegalArgumentException.class,
                        () -> SearchEngine.improve(nine, new int[0], 0, 0, FREE, FREE)),
                bad("improve: matrix of another size", IllegalArgumentException.class,
                        () -> SearchEngine.improve(new double[8], tour.clone(), 0, 0,
                                FREE, FREE)),
                bad("improve: no permutation", IllegalArgumentException.class,
                        () -> SearchEngine.improve(nine, new int[] {0, 3, -1}, 0, 0,
                                FREE, FREE)),
                bad("improve: negative kicks", IllegalArgumentException.class,
                        () -> SearchEngine.improve(nine, tour.clone(), -1, 0, FREE, FREE)),
                bad("improve: a first node beyond the path", IllegalArgumentException.class,
                        () -> SearchEngine.improve(nine, tour.clone(), 0, 0, 3, FREE)),
                bad("improve: a negative last node", IllegalArgumentException.class,
                        () -> SearchEngine.improve(nine, tour.clone(), 0, 0, FREE, -2)),
                bad("improve: the same node at both ends", IllegalArgumentException.class,
                        () -> SearchEngine.improve(nine, tour.clone(), 0, 0, 1, 1)),
                bad("lowerBound: no nodes", IllegalArgumentException.class,
                        () -> SearchEngine.lowerBound(nine, 0, FREE, FREE)),
                bad("lowerBound: a node count beyond the array", IllegalArgumentException.class,
                        () -> SearchEngine.lowerBound(nine, Integer.MAX_VALUE, FREE, FREE)),
                bad("lowerBound: a last node beyond the matrix", IllegalArgumentException.class,
                        () -> SearchEngine.lowerBound(nine, 3, FREE, Integer.MAX_VALUE)),
                bad("coloniesAtOnce: no colony settings", IllegalArgumentException.class,
                        () -> SearchEngine.coloniesAtOnce(3, null, 10, 5, 1, 1, 0, 0)),
                bad("coloniesAtOnce: too few colony settings", IllegalArgumentException.class,
                        () -> SearchEngine.coloniesAtOnce(3, new double[6], 10, 5, 1, 1, 0, 0)),
                bad("coloniesAtOnce: no threads", IllegalArgumentException.class,
                        () -> SearchEngine.coloniesAtOnce(3, COLONY, 10, 5, 1, 0, 0, 0)),
                bad("coloniesAtOnce: beyond any memory", OutOfMemoryError.class,
                        () -> SearchEngine.coloniesAtOnce(Integer.MAX_VALUE, COLONY, 10, 5, 1,
                                1, 0, 0)),
                bad("solve: null matrix", NullPointerException.class,
                        () -> SearchEngine.solve(null, 3, 0, COLONY, 10, 5, 1, 1, -1, -1, 0,
                                FREE, FREE, SILENT)),
                bad("solve: null call", NullPointerException.class,
                        () -> SearchEngine.solve(nine, 3, 0, COLONY, 10, 5, 1, 1, -1, -1, 0,
                                FREE, FREE, null)),
                bad("solve: a node count beyond the array", IllegalArgumentException.class,
                        () -> SearchEngine.solve(nine, 46341, 0, COLONY, 10, 5, 1, 1, -1, -1, 0,
                                FREE, FREE, SILENT)),
                bad("solve: no starts", IllegalArgumentException.class,
                        () -> SearchEngine.solve(nine, 3, 0, COLONY, 10, 5, 0, 1, -1, -1, 0,
                                FREE, FREE, SILENT)),
                bad("solve: negative ants", IllegalArgumentException.class,
                        () -> SearchEngine.solve(nine, 3, 0, COLONY, 10, -1, 1, 1, -1, -1, 0,
                                FREE, FREE, SILENT)),
                bad("solve: a first node beyond the matrix", IllegalArgumentException.class,
                        () -> SearchEngine.solve(nine, 3, 0, COLONY, 10, 5, 1, 1, -1, -1, 0, 3,
                                FREE, SILENT)));
    }

    @ParameterizedTest(name = "{0}")
    @MethodSource("badNativeCalls")
    void aBadNativeCallThrowsAndTheEngineCarriesOn(String name, Class<? extends Throwable> type,
            Executable call) {
        assertThrows(type, call);

        int[] tour = {2, 0, 1};
        double length = SearchEngine.improve(new double[] {0, 1, 5, 1, 0, 1, 5, 1, 0}, tour, 0, 0,
                FREE, FREE);
        assertEquals(2.0, length);
        assertTrue(Arrays.equals(new int[] {0, 1, 2}, tour)
                || Arrays.equals(new int[] {2, 1, 0}, tour), Arrays.toString(tour));
    }
}
