package velmora.bioinfo.kestro.spark;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertNull;
import static org.junit.jupiter.api.Assertions.assertThrows;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.util.ArrayList;
import java.util.List;
import java.util.concurrent.atomic.AtomicLong;
import org.apache.spark.SparkConf;
import org.apache.spark.api.java.JavaSparkContext;
import org.junit.jupiter.api.AfterAll;
import org.junit.jupiter.api.BeforeAll;
import org.junit.jupiter.api.Test;
import velmora.bioinfo.kestro.ColonySettings;
import velmora.bioinfo.kestro.MultiStart;
import velmora.bioinfo.kestro.MultiStartResult;
import velmora.bioinfo.kestro.PathImprover;

/** The solves on local[4] against the same solves by MultiStart in this JVM. */
class LocalSolveTest {
    private static JavaSparkContext spark;

    @BeforeAll
    static void startSpark() {
        spark = new JavaSparkContext(new SparkConf().setMaster("local[4]").setAppName("kestro test")
            .set("spark.ui.enabled", "false").set("spark.driver.host", "127.0.0.1")
            .set("spark.driver.bindAddress", "127.0.0.1"));
    }

    @AfterAll
    static void stopSpark() {
        spark.close();
    }

    /** One row of the comparison: the options, and the same solve through the Java API. */
    private record Case(SolveOptions options, ColonySettings settings, int starts, int threads,
                        Long kicks, long seed, boolean bound, Integer first, Integer last) {
        Case(SolveOptions options, ColonySettings settings, int starts, int threads, Long kicks,
             long seed, boolean bound) {
            this(options, settings, starts, threads, kicks, seed, bound, null, null);
        }
    }

    @Test
    void everySolutionEqualsTheSameMultiStartInOneJvm() {
        ColonySettings shortRun = ColonySettings.defaults().withIterationCount(30);
        List<Case> cases = List.of(
            new Case(SolveOptions.defaults().withSetting("iterationCount", 30), shortRun, 1, 1,
                     null, 5489, false),
            new Case(SolveOptions.parse("--iterationCount", "30", "--beta", "3", "--kicks", "40",
                                        "--starts", "3", "--threads", "2", "--seed", "4294967301",
                                        "--bound"),
                     shortRun.withBeta(3), 3, 2, 40L, 4294967301L, true),
            new Case(SolveOptions.defaults().withSetting("iterationCount", 30).withImprove()
                         .withStarts(2).withSeed(77),
                     shortRun, 2, 1, 0L, 77, false),
            new Case(SolveOptions.defaults().withSetting("iterationCount", 30).withKicks(20)
                         .withStarts(2).withFirst(3).withLast(0),
                     shortRun, 2, 1, 20L, 5489, false, 3, 0));
        List<Instance> instances = new ArrayList<>();
        List<double[][]> matrices = new ArrayList<>();
        for (int k = 0; k < 8; k++) {
            double[][] distances = TestInstances.points(30 + 10 * k, k);
            if (k % 2 == 1) {
                // Fractions too: a matrix must reach the solver bit for bit.
                distances[0][1] += 0.1;
                distances[1][0] += 1.0 / 3;
            }
            matrices.add(distances);
            instances.add(k % 2 == 0
                ? Instance.ofText("text" + k, TestInstances.tsplib("text" + k, distances))
                : Instance.ofMatrix("matrix" + k, distances));
        }
        for (Case row : cases) {
            List<Solution> solutions =
                KestroSpark.solve(spark.parallelize(instances, 4), row.options()).collect();
            assertEquals(instances.size(), solutions.size());
            for (int k = 0; k < instances.size(); k++) {
                Solution solution = solutions.get(k);
                assertEquals(instances.get(k).id(), solution.id());
                assertSameAsMultiStart(row, TestInstances.flat(matrices.get(k)), solution);
            }
        }
    }

    private static void assertSameAsMultiStart(Case row, double[] distances, Solution solution) {
        String context = solution.id() + " with " + row.options();
        assertTrue(solution.solved(), context + ": " + solution.error());
        MultiStart starts = new MultiStart(row.settings(), row.starts(), row.threads());
        if (row.kicks() != null) {
            starts = starts.improving(row.kicks());
        }
        if (row.first() != null) {
            starts = starts.withFirst(row.first());
        }
        if (row.last() != null) {
            starts = starts.withLast(row.last());
        }
        AtomicLong chainSeed = new AtomicLong();
        MultiStartResult expected = starts.withListener(start -> {
            if (start.start() == 0) {
                chainSeed.set(start.path().nextSeed());
            }
        }).solve(distances, row.seed());
        assertArrayEquals(expected.path().tour(), solution.path(), context);
        assertEquals(expected.path().length(), solution.length(), 0.0, context);
        assertEquals(chainSeed.get(), solution.nextSeed(), context);
        assertEquals(row.seed() & 0xFFFFFFFFL, solution.seed() & 0xFFFFFFFFL, context);
        assertEquals(expected.best().seed(), solution.bestSeed(), context);
        assertEquals(expected.best().kicksDone(), solution.kicks(), context);
        if (row.bound()) {
            assertEquals(PathImprover.lowerBound(distances), solution.lowerBound(), 0.0, context);
        } else {
            assertNull(solution.lowerBound(), context);
        }
        assertTrue(solution.json().startsWith("{\"id\":\"" + solution.id() + "\",\"file\":\"-\""),
                   solution.json());
    }

    @Test
    void aBadInstanceGivesItsErrorAndTheOthersAreSolved() {
        double[][] good = TestInstances.points(20, 3);
        List<Instance> instances = List.of(
            Instance.ofText("good1", TestInstances.tsplib("good1", good)),
            Instance.ofText("truncated", "NAME: t\nTYPE: TSP\nDIMENSION: 4\n"
                            + "EDGE_WEIGHT_TYPE: EXPLICIT\nEDGE_WEIGHT_FORMAT: FULL_MATRIX\n"
                            + "EDGE_WEIGHT_SECTION\n0 1 2\n"),
            Instance.ofText("ragged", "0 1 2\n1 0\n2 1 0\n"),
            Instance.ofMatrix("infinite", new double[][] {{0, Double.POSITIVE_INFINITY}, {1, 0}}),
            Instance.ofMatrix("good2", good));
        List<Solution> solutions =
            KestroSpark.solve(spark.parallelize(instances, 5), SolveOptions.defaults()).collect();
        assertEquals(List.of("good1", "truncated", "ragged", "infinite", "good2"),
                     solutions.stream().map(Solution::id).toList());
        for (Solution bad : solutions.subList(1, 4)) {
            assertFalse(bad.solved(), bad.toString());
            assertNull(bad.path());
            assertTrue(bad.error().startsWith(bad.id() + ":"), bad.error());
            assertTrue(bad.json().startsWith("{\"id\":\"" + bad.id() + "\",\"error\":"),
                       bad.json());
        }
        assertTrue(solutions.get(0).solved() && solutions.get(4).solved());
        assertArrayEquals(solutions.get(0).path(), solutions.get(4).path());
    }

    @Test
    void optionsOutsideASolveOrRefusedByTheCommandLineFailAtOnce() {
        String[][] refused = {
            {"--repeat", "3"}, {"--json"}, {"--svg", "out.svg"}, {"--kicks"},
            {"--kicks", "many"}, {"--starts", "0"}, {"--threads", "-1"}, {"--time-limit", "-1"},
        };
        for (String[] options : refused) {
            IllegalArgumentException e = assertThrows(IllegalArgumentException.class,
                () -> SolveOptions.parse(options), String.join(" ", options));
            assertFalse(e.getMessage().isBlank());
        }
        assertThrows(IllegalArgumentException.class,
                     () -> SolveOptions.defaults().withSetting("gamma", 1));
    }
}
