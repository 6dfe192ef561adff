package velmora.bioinfo.kestro;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertSame;
import static org.junit.jupiter.api.Assertions.assertThrows;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.time.Duration;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.Comparator;
import java.util.List;
import java.util.concurrent.atomic.AtomicInteger;
import java.util.function.Consumer;
import java.util.stream.IntStream;
import java.util.stream.Stream;
import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.function.Executable;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.Arguments;
import org.junit.jupiter.params.provider.CsvSource;
import org.junit.jupiter.params.provider.MethodSource;

class MultiStartTest {
    private static final ColonySettings QUICK =
            ColonySettings.defaults().withIterationCount(15).withAntCount(6);
    private static final double[] DISTANCES = ColonyCall.random(14, 3).distances;
    private static final long SEED = 4000;

    @AfterEach
    void noWorkerThreadOutlivesASolve() {
        assertEquals(List.of(), workerThreads());
    }

    @Test
    void theBestStartIsTheShortestOfTheSeparateRuns() {
        MultiStartResult result = new MultiStart(QUICK, 10, 3).solve(DISTANCES, SEED);

        OpenPath shortest = IntStream.range(0, 10)
                .mapToObj(k -> QUICK.solve(DISTANCES, SEED + k))
                .min((a, b) -> Double.compare(a.length(), b.length())).orElseThrow();
        StartResult best = result.best();
        assertEquals(shortest, best.path());
        assertEquals(QUICK.solve(DISTANCES, best.seed()), best.path());
        assertEquals(SEED + best.start(), best.seed());
        assertEquals(best.path().length(), best.colonyLength());
        assertEquals(10, result.startsRun());
        assertEquals(SEED, result.firstSeed());
    }

    @ParameterizedTest
    @CsvSource({"1, 8", "7, 8", "16, 3", "16, 8", "40, 8"})
    void theAnswerDoesNotDependOnTheNumberOfThreads(int starts, int threads) {
        assertEquals(new MultiStart(QUICK, starts, 1).solve(DISTANCES, SEED),
                new MultiStart(QUICK, starts, threads).solve(DISTANCES, SEED));
    }

    @ParameterizedTest
    @CsvSource({"0", "40"})
    void improvingStartsAreImprovedWithTheirOwnSeedAndRankedByTheImprovedLength(int kicks) {
        double[] plane = RandomMatrices.euclidean(40, 40);
        List<StartResult> finished = new ArrayList<>();

        MultiStartResult result = new MultiStart(QUICK, 6, 3).improving(kicks)
                .withListener(finished::add).solve(plane, SEED);

        for (StartResult start : finished) {
            OpenPath colony = QUICK.solve(plane, start.seed());
            int[] tour = colony.tour();
            double length = kicks == 0 ? PathImprover.improve(plane, tour)
                    : PathImprover.improve(plane, tour, kicks, start.seed());
            assertEquals(colony.length(), start.colonyLength());
            assertEquals(new OpenPath(tour, length, colony.nextSeed()), start.path());
        }
        assertTrue(finished.stream().anyMatch(s -> s.path().length() < s.colonyLength()));
        StartResult shortest = finished.stream()
                .min(Comparator.comparingDouble((StartResult s) -> s.path().length())
                        .thenComparingInt(StartResult::start)).orElseThrow();
        assertEquals(shortest, result.best());
        assertEquals(result, new MultiStart(QUICK, 6, 1).improving(kicks).solve(plane, SEED));
    }

    /**
     * The paths of improving starts recombine into a shorter path than the best start's, the
     * same on any number of threads; the best start stays the shortest start.
     */
    @Test
    void improvingStartsRecombineIntoAShorterPathOnAnyNumberOfThreads() {
        double[] plane = RandomMatrices.euclidean(300, 300);
        MultiStart starts = new MultiStart(QUICK, 8, 4).improving(0);

        MultiStartResult result = starts.solve(plane, SEED);

        OpenPath path = result.path();
        assertTrue(path.length() < result.best().path().length(),
                path.length() + " against " + result.best().path().length());
        assertEquals(PathMatrices.measure(plane, path.tour()), path.length());
        assertArrayEquals(IntStream.range(0, 300).toArray(),
                Arrays.stream(path.tour()).sorted().toArray());
        assertEquals(result.best().path().nextSeed(), path.nextSeed());
        assertEquals(result, new MultiStart(QUICK, 8, 1).improving(0).solve(plane, SEED));
    }

    /**
     * Fixed ends hold on the best start's path and on the recombined one, asymmetric or not;
     * the best start replays alone through PathImprover from its colony's path, and the bound for
     * those ends lies below.
     */
    @ParameterizedTest
    @CsvSource({"true, 4, 9", "false, 11, 0"})
    void fixedEndsHoldOnEveryPathAndTheBestStartReplaysThroughPathImprover(boolean symmetric,
            int first, int last) {
        double[] distances = symmetric ? RandomMatrices.euclidean(14, 3)
                : PathMatrices.drawn(14, 8, false, 1, 5, 9, 20, 33);
        MultiStart fixed = new MultiStart(QUICK, 6, 3).improving(40).withFirst(first)
                .withLast(last);

        MultiStartResult result = fixed.solve(distances, SEED);

        for (OpenPath path : List.of(result.path(), result.best().path())) {
            int[] tour = path.tour();
            assertEquals(first, tour[0]);
            assertEquals(last, tour[tour.length - 1]);
            assertEquals(PathMatrices.measure(distances, tour), path.length());
        }
        int[] replayed = QUICK.solve(distances, result.best().seed()).tour();
        PathImprover.improve(distances, replayed, 40, result.best().seed(),
                PathEnds.between(first, last));
        assertArrayEquals(result.best().path().tour(), replayed);
        assertTrue(PathImprover.lowerBound(distances, PathEnds.between(first, last))
                <= result.path().length());
        assertEquals(result, new MultiStart(QUICK, 6, 1).improving(40).withFirst(first)
                .withLast(last).solve(distances, SEED));
    }

    @Test
    void amongEquallyShortPathsTheLowestStartWins() {
        double[] flat = new double[49];
        Arrays.fill(flat, 2.0);

        MultiStartResult result = new MultiStart(QUICK, 24, 8).solve(flat, SEED);

        assertEquals(0, result.best().start());
        assertEquals(12.0, result.best().path().length());
    }

    @Test
    void theListenerHearsOfEveryStartOnceAndNeverTwoAtATime() {
        AtomicInteger inside = new AtomicInteger();
        List<Integer> heard = new ArrayList<>();
        Consumer<StartResult> listener = r -> {
            assertEquals(1, inside.incrementAndGet(), "two listener calls at once");
            heard.add(r.start());
            Thread.yield();
            inside.decrementAndGet();
        };

        new MultiStart(QUICK, 30, 8).withListener(listener).solve(DISTANCES, SEED);

        assertEquals(IntStream.range(0, 30).boxed().toList(), heard.stream().sorted().toList());
    }

    @Test
    void underATimeLimitTheStartsThatRanAreAPrefixAndRepeatWithoutIt() {
        List<Integer> heard = new ArrayList<>();
        MultiStart limited = new MultiStart(QUICK, 1000, 4)
                .withTimeLimit(Duration.ofMillis(40))
                .withListener(r -> {
                    heard.add(r.start());
                    sleepOneMillisecond();
                });

        MultiStartResult result = limited.solve(DISTANCES, SEED);

        assertTrue(result.startsRun() < 1000, "ran " + result.startsRun());
        assertEquals(IntStream.range(0, result.startsRun()).boxed().toList(),
                heard.stream().sorted().toList());
        assertEquals(result, new MultiStart(QUICK, result.startsRun(), 2).solve(DISTANCES, SEED));
    }

    @Test
    void aZeroTimeLimitRunsStartZeroOnlyAndHandsInItsColonysPath() {
        MultiStartResult result = new MultiStart(QUICK, 50, 8).withTimeLimit(Duration.ZERO)
                .solve(DISTANCES, SEED);
        MultiStartResult improved = new MultiStart(QUICK, 50, 8).improving(1000)
                .withTimeLimit(Duration.ZERO).solve(DISTANCES, SEED);

        assertEquals(1, result.startsRun());
        assertEquals(QUICK.solve(DISTANCES, SEED), result.best().path());
        assertEquals(1, improved.startsRun());
        assertEquals(QUICK.solve(DISTANCES, SEED), improved.path());
        assertFalse(improved.best().improved());
        assertEquals(0, improved.best().kicksDone());
        assertTrue(improved.best().stopped());
    }

    @Test
    void aThreadInterruptedBeforeTheCallRunsStartZeroAloneAndStaysInterrupted() {
        MultiStart kicking = new MultiStart(QUICK, 1000, 4).improving(1000);

        Thread.currentThread().interrupt();
        MultiStartResult result = kicking.solve(DISTANCES, SEED);

        assertTrue(Thread.interrupted());
        assertEquals(1, result.startsRun());
        assertEquals(0, result.best().kicksDone());
        assertEquals(List.of(result.best()), result.stoppedStarts());
    }

    /** The plane of the run-control tests: large enough for kicks to take a while. */
    private static final double[] PLANE = RandomMatrices.euclidean(300, 8);

    @Test
    void aTimeLimitStopsTheKicksAndEachStoppedStartReplaysAloneFromItsSeedAndKicks() {
        long begin = System.nanoTime();
        MultiStartResult result = new MultiStart(QUICK, 8, 2).improving(Long.MAX_VALUE)
                .withTimeLimit(Duration.ofMillis(800)).solve(PLANE, SEED);
        double seconds = (System.nanoTime() - begin) / 1e9;

        assertTrue(seconds < 10, seconds + " s");
        assertEquals(2, result.startsRun(), "kicks until the limit leave no time for more");
        assertEquals(2, result.stoppedStarts().size());
        for (StartResult start : result.stoppedStarts()) {
            assertTrue(start.stopped() && start.kicksDone() > 0, start.toString());
            OpenPath colony = QUICK.solve(PLANE, start.seed());
            int[] tour = colony.tour();
            double length = PathImprover.improve(PLANE, tour, (int) start.kicksDone(),
                    start.seed());
            assertEquals(colony.length(), start.colonyLength());
            assertEquals(new OpenPath(tour, length, colony.nextSeed()), start.path());
        }
        assertTrue(result.stoppedStarts().contains(result.best()));
        StartResult best = result.best();
        assertEquals(best.path(), new MultiStart(QUICK, 1, 1).improving(best.kicksDone())
                .solve(PLANE, best.seed()).best().path(), "the same call replays the best");
    }

    @Test
    void anInterruptFromAnotherThreadStopsTheKicksAndReturnsTheBestWithTheStatusSet()
            throws InterruptedException {
        Thread caller = Thread.currentThread();
        Thread interrupter = new Thread(() -> {
            sleep(300);
            caller.interrupt();
        });
        interrupter.start();

        MultiStartResult result = new MultiStart(QUICK, 4, 4).improving(Long.MAX_VALUE)
                .solve(PLANE, SEED);

        assertTrue(Thread.interrupted());
        interrupter.join();
        assertEquals(4, result.startsRun());
        assertEquals(4, result.stoppedStarts().size());
        assertTrue(result.best().path().length() < result.best().colonyLength());
    }

    @Test
    void theProgressListenerSeesColoniesKicksAndTheTimeLeftInOrderOneCallAtATime() {
        AtomicInteger inside = new AtomicInteger();
        List<MultiStartProgress> views = new ArrayList<>();
        List<StartResult> ended = new ArrayList<>();
        MultiStart watched = new MultiStart(QUICK, 3, 2).improving(Long.MAX_VALUE)
                .withTimeLimit(Duration.ofMillis(2000)).withListener(ended::add)
                .withProgressListener(view -> {
                    assertEquals(1, inside.incrementAndGet(), "two listener calls at once");
                    views.add(view);
                    Thread.yield();
                    inside.decrementAndGet();
                });

        MultiStartResult result = watched.solve(PLANE, SEED);

        assertTrue(views.stream().anyMatch(v -> v.running().stream()
                .anyMatch(StartProgress::inColony)), "a view of a colony");
        MultiStartProgress periodic = views.stream()
                .filter(v -> v.elapsed().compareTo(Duration.ofSeconds(1)) >= 0
                        && v.startsEnded() == 0)
                .findFirst().orElseThrow();
        assertEquals(List.of(0, 1), periodic.running().stream().map(StartProgress::start).toList());
        assertTrue(periodic.running().stream().allMatch(p -> !p.inColony() && p.kicksDone() > 0));
        assertTrue(periodic.timeLeft().orElseThrow().compareTo(Duration.ofSeconds(1)) <= 0);
        assertEquals(Long.MAX_VALUE, periodic.kicksPerStart());
        for (int k = 1; k < views.size(); k++) {
            MultiStartProgress before = views.get(k - 1);
            MultiStartProgress after = views.get(k);
            assertTrue(after.elapsed().compareTo(before.elapsed()) >= 0);
            assertTrue(before.bestLength().isEmpty()
                    || after.bestLength().getAsDouble() <= before.bestLength().getAsDouble());
        }
        MultiStartProgress last = views.get(views.size() - 1);
        assertEquals(List.of(), last.running());
        assertEquals(2, last.startsEnded());
        assertEquals(result.best().path().length(), last.bestLength().getAsDouble());
        assertEquals(2, ended.size());
    }

    @Test
    void seedsCountModulo2To32() {
        List<Long> seeds = new ArrayList<>();
        MultiStart listened = new MultiStart(QUICK, 3, 2).withListener(r -> seeds.add(r.seed()));

        MultiStartResult wrapped = listened.solve(DISTANCES, 0xFFFFFFFFL);

        assertEquals(List.of(0L, 1L, 4294967295L), seeds.stream().sorted().toList());
        assertEquals(4294967295L, wrapped.firstSeed());
        assertEquals(wrapped, new MultiStart(QUICK, 3, 1).solve(DISTANCES, -1L));
    }

    @ParameterizedTest
    @CsvSource({"1", "8"})
    void theLowestFailedStartsExceptionReachesTheCallerAsItIs(int threads) {
        List<RuntimeException> thrown = new ArrayList<>();
        MultiStart failing = new MultiStart(QUICK, 20, threads).withListener(r -> {
            if (r.start() >= 3) {
                RuntimeException failure = new IllegalStateException("start " + r.start());
                thrown.add(failure);
                throw failure;
            }
        });

        RuntimeException caught =
                assertThrows(IllegalStateException.class, () -> failing.solve(DISTANCES, SEED));

        assertEquals("start 3", caught.getMessage());
        assertSame(thrown.stream().filter(e -> e.getMessage().equals("start 3")).findFirst()
                .orElseThrow(), caught);
    }

    @Test
    void theLibrarysRefusalReachesTheCallerUnchanged() {
        ColonySettings refused = QUICK.withAntCount(-1);
        IllegalArgumentException direct =
                assertThrows(IllegalArgumentException.class, () -> refused.solve(DISTANCES, SEED));

        IllegalArgumentException viaMultiStart = assertThrows(IllegalArgumentException.class,
                () -> new MultiStart(refused, 12, 4).solve(DISTANCES, SEED));

        assertEquals(direct.getMessage(), viaMultiStart.getMessage());
    }

    static Stream<Arguments> badArguments() {
        MultiStart valid = new MultiStart(QUICK, 2, 2);
        return Stream.of(
                bad("no starts", IllegalArgumentException.class, "starts must be at least 1, got 0",
                        () -> new MultiStart(QUICK, 0, 1)),
                bad("no threads", IllegalArgumentException.class,
                        "threads must be at least 1, got -2", () -> new MultiStart(QUICK, 1, -2)),
                bad("null settings", NullPointerException.class, "settings",
                        () -> new MultiStart(null, 1, 1)),
                bad("negative kicks", IllegalArgumentException.class,
                        "kicks must not be negative, got -1", () -> valid.improving(-1)),
                bad("negative time limit", IllegalArgumentException.class,
                        "limit must not be negative, got PT-1S",
                        () -> valid.withTimeLimit(Duration.ofSeconds(-1))),
                bad("null time limit", NullPointerException.class, "limit",
                        () -> valid.withTimeLimit(null)),
                bad("null listener", NullPointerException.class, "onFinish",
                        () -> valid.withListener(null)),
                bad("null progress listener", NullPointerException.class, "onProgress",
                        () -> valid.withProgressListener(null)),
                bad("null distances", NullPointerException.class, "distances",
                        () -> valid.solve(null, SEED)),
                bad("a matrix that is not square", IllegalArgumentException.class,
                        "n of at least 1, got 15", () -> valid.solve(new double[15], SEED)),
                bad("a negative first node", IllegalArgumentException.class,
                        "first must not be negative, got -1", () -> valid.withFirst(-1)),
                bad("a last node beyond the matrix", IllegalArgumentException.class,
                        "last must be a node of 0 ... 13, got 14",
                        () -> valid.withLast(14).solve(DISTANCES, SEED)),
                bad("the same node at both ends", IllegalArgumentException.class,
                        "first and last must be different nodes, both are 3",
                        () -> valid.withFirst(3).withLast(3).solve(DISTANCES, SEED)));
    }

    private static Arguments bad(String name, Class<? extends Throwable> type, String message,
            Executable call) {
        return Arguments.of(name, type, message, call);
    }

    @ParameterizedTest(name = "{0}")
    @MethodSource("badArguments")
    void badArgumentsThrowAndSayWhy(String name, Class<? extends Throwable> type, String message,
            Executable call) {
        Throwable thrown = assertThrows(type, call);

        assertTrue(thrown.getMessage().contains(message), thrown.getMessage());
    }

    @Test
    void hugeTimeLimitsAndStartCountsNeedNoMemoryUpFront() {
        MultiStartResult result = new MultiStart(QUICK, Integer.MAX_VALUE, 2)
                .withTimeLimit(Duration.ofMillis(1)).withListener(r -> sleepOneMillisecond())
                .solve(DISTANCES, SEED);
        MultiStart unlimited = new MultiStart(QUICK, 1, 1).withTimeLimit(Duration.ofDays(1L << 40));

        assertTrue(result.startsRun() >= 1);
        assertEquals(QUICK.solve(DISTANCES, SEED), unlimited.solve(DISTANCES, SEED).best().path());
    }

    private static List<String> workerThreads() {
        return Thread.getAllStackTraces().keySet().stream().map(Thread::getName)
                .filter(name -> name.startsWith("kestro-multi-start")).toList();
    }

    private static void sleepOneMillisecond() {
        sleep(1);
    }

    private static void sleep(long millis) {
        try {
            Thread.sleep(millis);
        } catch (InterruptedException e) {
            Thread.currentThread().interrupt();
        }
    }
}
