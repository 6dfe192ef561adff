package velmora.bioinfo.kestro.spark;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertTrue;
import static org.junit.jupiter.api.Assertions.fail;

import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;
import java.util.Map;
import java.util.TreeMap;
import java.util.concurrent.TimeUnit;
import java.util.regex.Pattern;
import java.util.stream.Stream;
import org.apache.spark.SparkConf;
import org.apache.spark.api.java.JavaSparkContext;
import org.junit.jupiter.api.AfterAll;
import org.junit.jupiter.api.BeforeAll;
import org.junit.jupiter.api.MethodOrderer;
import org.junit.jupiter.api.Order;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.TestMethodOrder;
import org.junit.jupiter.api.io.TempDir;

/**
 * The job submitted to a standalone cluster on 127.0.0.1, a Master and two Workers, against the
 * same job on local[4] in this JVM; then the same with a Worker killed halfway.
 */
@TestMethodOrder(MethodOrderer.OrderAnnotation.class)
class ClusterJobIT {
    private static final long JOB_SECONDS = 300;
    /** A task's second or later attempt. */
    private static final Pattern RERUN = Pattern.compile("Starting task \\d+\\.[1-9]");

    @TempDir
    static Path work;
    private static JavaSparkContext local;
    private static StandaloneCluster cluster;

    @BeforeAll
    static void start() throws IOException, InterruptedException {
        local = new JavaSparkContext(new SparkConf().setMaster("local[4]").setAppName("kestro test")
            .set("spark.ui.enabled", "false").set("spark.driver.host", "127.0.0.1")
            .set("spark.driver.bindAddress", "127.0.0.1"));
        cluster = StandaloneCluster.start(Path.of(System.getProperty("kestro.sparkHome")),
                                          work, 2);
    }

    @AfterAll
    static void stop() {
        if (cluster != null) {
            cluster.close();
        }
        if (local != null) {
            local.close();
        }
    }

    @Test
    @Order(1)
    void theSubmittedJobGivesTheLocalResultsAndAnErrorLineForABadFile() throws Exception {
        Path input = work.resolve("mixed");
        TestInstances.writeFolder(input, 24, 60);
        Files.writeString(input.resolve("broken.tsp"), "NAME: broken\nTYPE: TSP\nDIMENSION: 3\n");
        List<String> options = List.of("--iterationCount", "30", "--kicks", "50", "--starts", "2",
                                       "--seed", "99", "--bound");
        Map<String, String> expected = solveLocally(input, options);
        Path output = work.resolve("mixed-out");
        Process job = submit(input, output, options, work.resolve("mixed-job.log"));
        awaitSuccess(job, work.resolve("mixed-job.log"));

        Map<String, String> lines = readOutput(output);
        assertEquals(expected, lines);
        assertEquals(25, lines.size());
        String broken = lines.get("broken.tsp");
        assertTrue(broken.startsWith("{\"id\":\"broken.tsp\",\"error\":\"broken.tsp:"), broken);
        assertEquals(24,
                     lines.values().stream().filter(line -> line.contains("\"best\":")).count());
    }

    @Test
    @Order(2)
    void aWorkerKilledHalfwayLosesNoInstanceAndChangesNoResult() throws Exception {
        Path input = work.resolve("many");
        TestInstances.writeFolder(input, 80, 150);
        List<String> options = List.of("--kicks", "300", "--seed", "7");
        Map<String, String> expected = solveLocally(input, options);
        long before = cluster.finishedTasks(0);
        long beforeOther = cluster.finishedTasks(1);
        Path output = work.resolve("many-out");
        Path log = work.resolve("many-job.log");
        Process job = submit(input, output, options, log);
        boolean started = StandaloneCluster.await(() -> !job.isAlive() || finished(0) >= before + 4,
                                                  JOB_SECONDS);
        if (!started || !job.isAlive()) {
            fail("the job ended before Worker 0 had finished 4 tasks:\n"
                 + StandaloneCluster.read(log));
        }
        long onKilled = cluster.finishedTasks(0) - before;
        long onOther = cluster.finishedTasks(1) - beforeOther;
        long pid = cluster.worker(0).pid();
        cluster.killWorker(0);
        System.out.println("killed Worker 0 (pid " + pid + ") after its executor had finished "
                           + onKilled + " of 80 tasks (Worker 1's: " + onOther + ")");
        awaitSuccess(job, log);

        Map<String, String> lines = readOutput(output);
        assertEquals(expected, lines);
        // The driver saw the executor go, and ran again the task it had been running.
        List<String> recovery = StandaloneCluster.read(log).lines()
            .filter(line -> line.contains("Lost executor") || line.contains("executor exited")
                            || RERUN.matcher(line).find())
            .toList();
        recovery.forEach(line -> System.out.println("driver: " + line));
        assertTrue(recovery.stream().anyMatch(line -> line.contains("Lost executor")),
                   () -> StandaloneCluster.read(log));
        System.out.println("the job completed: " + lines.size() + " lines, one per instance, "
                           + "each equal to the local[4] run's");
    }

    private static long finished(int worker) {
        try {
            return cluster.finishedTasks(worker);
        } catch (IOException e) {
            return 0;
        }
    }

    private static Map<String, String> solveLocally(Path input, List<String> options)
        throws IOException {
        SolveOptions solve = SolveOptions.parse(options.toArray(String[]::new));
        Map<String, String> lines = new TreeMap<>();
        for (Solution solution :
                 KestroSpark.solve(KestroSpark.readFolder(local, input.toString()), solve)
                     .collect()) {
            lines.put(solution.id(), solution.json());
        }
        return lines;
    }

    private static Process submit(Path input, Path output, List<String> options, Path log)
        throws IOException {
        List<String> arguments = new ArrayList<>(List.of("--class", SolveJob.class.getName(),
            "--jars", System.getProperty("kestro.jar"), System.getProperty("kestro.sparkJar"),
            input.toString(), output.toString()));
        arguments.addAll(options);
        return cluster.submit(arguments, log);
    }

    private static void awaitSuccess(Process job, Path log) throws InterruptedException {
        if (!job.waitFor(JOB_SECONDS, TimeUnit.SECONDS)) {
            job.destroyForcibly();
            fail("the job did not end within " + JOB_SECONDS + " s:\n"
                 + StandaloneCluster.read(log));
        }
        assertEquals(0, job.exitValue(), () -> StandaloneCluster.read(log));
    }

    /** The job's lines by id; each id must come once. */
    private static Map<String, String> readOutput(Path output) throws IOException {
        assertTrue(Files.exists(output.resolve("_SUCCESS")), "no _SUCCESS in " + output);
        Map<String, String> lines = new TreeMap<>();
        try (Stream<Path> files = Files.list(output)) {
            for (Path part : files.filter(file -> file.getFileName().toString().startsWith("part-"))
                     .toList()) {
                for (String line : Files.readAllLines(part, StandardCharsets.UTF_8)) {
                    String id = line.substring(7, line.indexOf('"', 7));
                    if (lines.put(id, line) != null) {
                        fail(id + " comes twice in " + output);
                    }
                }
            }
        }
        return lines;
    }
}
