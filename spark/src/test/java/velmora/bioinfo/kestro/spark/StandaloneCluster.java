package velmora.bioinfo.kestro.spark;

import java.io.IOException;
import java.io.UncheckedIOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;
import java.util.concurrent.ExecutionException;
import java.util.concurrent.TimeUnit;
import java.util.concurrent.TimeoutException;
import java.util.function.BooleanSupplier;
import java.util.regex.Matcher;
import java.util.regex.Pattern;
import java.util.stream.Stream;

/**
 * A Spark standalone cluster on 127.0.0.1: a Master and Workers, each a JVM of its own, run from
 * a SPARK_HOME whose jars/ the Maven build filled; the Workers launch the executors. Every
 * process it starts, and whatever those start, ends when it closes. Each waits a bounded time.
 */
final class StandaloneCluster implements AutoCloseable {
    private static final long START_SECONDS = 120;
    private static final long STOP_SECONDS = 15;
    private static final Pattern MASTER_URL =
        Pattern.compile("Starting Spark master at (spark://127\\.0\\.0\\.1:\\d+)");

    private final Path sparkHome;
    private final Path folder;
    private final List<Process> processes = new ArrayList<>();
    private final List<ProcessHandle> descendants = new ArrayList<>();
    private final List<Process> workers = new ArrayList<>();
    /** Ends the processes also when the test's JVM is stopped before it closes the cluster. */
    private final Thread onExit = new Thread(this::stopAll, "stop the standalone cluster");
    private String masterUrl;

    private StandaloneCluster(Path sparkHome, Path folder) {
        this.sparkHome = sparkHome;
        this.folder = folder;
    }

    /** Starts the Master and {@code workerCount} Workers of one core each, and waits for them. */
    static StandaloneCluster start(Path sparkHome, Path folder, int workerCount)
        throws IOException, InterruptedException {
        StandaloneCluster cluster = new StandaloneCluster(sparkHome, folder);
        Runtime.getRuntime().addShutdownHook(cluster.onExit);
        try {
            cluster.startMaster();
            for (int k = 0; k < workerCount; k++) {
                cluster.startWorker(k);
            }
            return cluster;
        } catch (IOException | InterruptedException | RuntimeException | Error e) {
            cluster.close();
            throw e;
        }
    }

    String masterUrl() {
        return masterUrl;
    }

    Process worker(int k) {
        return workers.get(k);
    }

    /**
     * Runs SparkSubmit, the class behind the spark-submit script, as a JVM of its own: the
     * driver, in client mode. Its output goes to {@code log}.
     */
    Process submit(List<String> arguments, Path log) throws IOException {
        List<String> command = new ArrayList<>(List.of("-Xmx768m",
            "org.apache.spark.deploy.SparkSubmit", "--master", masterUrl, "--deploy-mode",
            "client", "--conf", "spark.driver.host=127.0.0.1", "--conf",
            "spark.driver.bindAddress=127.0.0.1", "--conf", "spark.ui.enabled=false", "--conf",
            "spark.executor.memory=512m"));
        command.addAll(arguments);
        return launch(command, log);
    }

    /** The tasks the executors of Worker {@code k} have finished so far, by their logs. */
    long finishedTasks(int k) throws IOException {
        Path work = workDirectory(k);
        if (!Files.isDirectory(work)) {
            return 0;
        }
        long finished = 0;
        try (Stream<Path> files = Files.walk(work)) {
            for (Path log : files.filter(file -> file.getFileName().toString().equals("stderr"))
                     .toList()) {
                finished += Files.readAllLines(log, StandardCharsets.ISO_8859_1).stream()
                    .filter(line -> line.contains("Executor: Finished task")).count();
            }
        }
        return finished;
    }

    /** Kills Worker {@code k} by its process id, at once (SIGKILL), as a lost machine would. */
    void killWorker(int k) throws InterruptedException {
        Process worker = workers.get(k);
        worker.toHandle().descendants().forEach(descendants::add);
        ProcessHandle.of(worker.pid()).ifPresent(ProcessHandle::destroyForcibly);
        worker.waitFor(STOP_SECONDS, TimeUnit.SECONDS);
    }

    /** Waits until {@code condition} holds; false after {@code seconds}. */
    static boolean await(BooleanSupplier condition, long seconds) throws InterruptedException {
        long end = System.nanoTime() + TimeUnit.SECONDS.toNanos(seconds);
        while (!condition.getAsBoolean()) {
            if (System.nanoTime() > end) {
                return false;
            }
            Thread.sleep(100);
        }
        return true;
    }

    @Override
    public void close() {
        Runtime.getRuntime().removeShutdownHook(onExit);
        stopAll();
    }

    private synchronized void stopAll() {
        for (Process process : processes) {
            process.toHandle().descendants().forEach(descendants::add);
        }
        for (int k = processes.size() - 1; k >= 0; k--) {
            stop(processes.get(k).toHandle());
        }
        for (ProcessHandle process : descendants) {
            stop(process);
        }
    }

    private void startMaster() throws IOException, InterruptedException {
        Path log = folder.resolve("master.log");
        launch(List.of("-Xmx256m", "org.apache.spark.deploy.master.Master", "--host", "127.0.0.1",
                       "--port", "0", "--webui-port", "0"), log);
        if (!await(() -> (masterUrl = match(log, MASTER_URL)) != null, START_SECONDS)) {
            throw new IllegalStateException("the Master did not start:\n" + read(log));
        }
    }

    private void startWorker(int k) throws IOException, InterruptedException {
        Path log = folder.resolve("worker" + k + ".log");
        workers.add(launch(List.of("-Xmx256m", "org.apache.spark.deploy.worker.Worker", "--host",
            "127.0.0.1", "--port", "0", "--webui-port", "0", "--cores", "1", "--memory", "1g",
            "--work-dir", workDirectory(k).toString(), masterUrl), log));
        if (!await(() -> read(log).contains("Successfully registered with master"),
                   START_SECONDS)) {
            throw new IllegalStateException("Worker " + k + " did not register:\n" + read(log));
        }
    }

    private Path workDirectory(int k) {
        return folder.resolve("worker" + k);
    }

    /** A JVM on Spark's jars, with the options Spark needs on Java 17, bound to 127.0.0.1. */
    private Process launch(List<String> arguments, Path log) throws IOException {
        List<String> command = new ArrayList<>();
        command.add(Path.of(System.getProperty("java.home"), "bin", "java").toString());
        command.addAll(List.of(System.getProperty("kestro.jvmOptions").split(" ")));
        command.addAll(List.of("-cp", sparkHome.resolve("jars") + "/*"));
        command.addAll(arguments);
        ProcessBuilder builder = new ProcessBuilder(command).redirectErrorStream(true)
            .redirectOutput(log.toFile());
        // The Workers' executors take Spark's jars from SPARK_HOME/jars; without a build tree
        // there, Spark's launcher needs the Scala version named.
        builder.environment().put("SPARK_HOME", sparkHome.toString());
        builder.environment()
            .put("SPARK_SCALA_VERSION", System.getProperty("kestro.scalaVersion"));
        builder.environment().put("SPARK_LOCAL_IP", "127.0.0.1");
        Process process = builder.start();
        processes.add(process);
        return process;
    }

    /** Stops a process (SIGTERM), and kills it (SIGKILL) when it has not ended in time. */
    private static void stop(ProcessHandle process) {
        if (!process.isAlive()) {
            return;
        }
        process.destroy();
        try {
            process.onExit().get(STOP_SECONDS, TimeUnit.SECONDS);
        } catch (InterruptedException e) {
            Thread.currentThread().interrupt();
            process.destroyForcibly();
        } catch (ExecutionException | TimeoutException e) {
            process.destroyForcibly();
        }
    }

    private static String match(Path log, Pattern pattern) {
        Matcher matcher = pattern.matcher(read(log));
        return matcher.find() ? matcher.group(1) : null;
    }

    static String read(Path log) {
        try {
            return Files.exists(log) ? Files.readString(log, StandardCharsets.ISO_8859_1) : "";
        } catch (IOException e) {
            throw new UncheckedIOException(e);
        }
    }
}
