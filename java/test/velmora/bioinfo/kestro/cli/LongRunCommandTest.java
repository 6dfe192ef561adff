package velmora.bioinfo.kestro.cli;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertTrue;
import static org.junit.jupiter.api.Assumptions.assumeTrue;

import java.io.BufferedReader;
import java.io.IOException;
import java.io.InputStream;
import java.io.InputStreamReader;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;
import java.util.Random;
import java.util.concurrent.TimeUnit;
import java.util.function.Predicate;
import java.util.regex.Matcher;
import java.util.regex.Pattern;
import org.junit.jupiter.api.BeforeAll;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.io.TempDir;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.CsvSource;

/**
 * Control of a long run, through the jar in a JVM of its own: a time limit that bounds it, a
 * signal that keeps the best path, progress inside a start, the replay of the best start, and
 * the check of native memory. Times are generous bounds only: the machine is shared.
 */
class LongRunCommandTest {
    private static final Pattern KICKS =
        Pattern.compile("kicks: (\\d+) of 1000000, stopped by the (time limit|interruption)");
    private static final Pattern REPLAY = Pattern.compile("replay: (.*)");
    private static String jar;
    private static Path thousand;

    @TempDir
    static Path folder;

    @BeforeAll
    static void needsTheJarAndAThousandNodes() throws IOException {
        jar = System.getProperty("kestro.jar");
        assumeTrue(jar != null, "kestro.jar is not set");
        thousand = euclidean(1000, 1);
    }

    /** A TSPLIB file of n random points, EUC_2D. */
    private static Path euclidean(int n, long seed) throws IOException {
        Random random = new Random(seed);
        StringBuilder text = new StringBuilder("NAME: random" + n + "\nTYPE: TSP\nDIMENSION: "
            + n + "\nEDGE_WEIGHT_TYPE: EUC_2D\nNODE_COORD_SECTION\n");
        for (int k = 1; k <= n; k++) {
            text.append(k).append(' ').append(random.nextInt(1_000_000)).append(' ')
                .append(random.nextInt(1_000_000)).append('\n');
        }
        Path file = folder.resolve("random" + n + ".tsp");
        Files.writeString(file, text.append("EOF\n"));
        return file;
    }

    private static List<String> java(String... args) {
        List<String> command = new ArrayList<>(List.of(
            Path.of(System.getProperty("java.home"), "bin", "java").toString(), "-Xmx256m",
            "-XX:+UseSerialGC"));
        command.addAll(List.of(args));
        return command;
    }

    private static List<String> kestro(String... args) {
        List<String> command = java("-jar", jar);
        command.addAll(List.of(args));
        return command;
    }

    private static String text(InputStream stream) throws IOException {
        return new String(stream.readAllBytes(), StandardCharsets.UTF_8);
    }

    private static String line(List<String> lines, String start) {
        return lines.stream().filter(line -> line.startsWith(start)).findFirst()
            .orElseThrow(() -> new AssertionError("no '" + start + "' in\n" + lines));
    }

    private static Matcher matched(Pattern pattern, String line) {
        Matcher matcher = pattern.matcher(line);
        assertTrue(matcher.matches(), line);
        return matcher;
    }

    /** The printed path and length, and that the length is the path's, read forwards. */
    private static void assertMeasured(List<String> lines) throws IOException, ParseException {
        Instance instance = InstanceReader.read(thousand);
        int[] tour = EndToEndTest.tourOf(line(lines, "tour: "));
        assertEquals(line(lines, "length: "),
                     "length: " + Numbers.format(EndToEndTest.measure(instance, tour)));
    }

    @Test
    void aTimeLimitOfThreeSecondsBoundsAMillionKicksAndTheBestStartReplaysAlone()
        throws IOException, InterruptedException, ParseException {
        long begin = System.nanoTime();
        Process process = new ProcessBuilder(kestro("--time-limit", "3", "--kicks", "1000000",
            "--starts", "4", "--threads", "2", thousand.toString())).start();
        List<String> lines = text(process.getInputStream()).lines().toList();
        String err = text(process.getErrorStream());
        assertEquals(0, process.waitFor(), err);
        double seconds = (System.nanoTime() - begin) / 1e9;

        assertTrue(seconds < 10, "a 3 s limit took " + seconds + " s");
        assertMeasured(lines);
        assertTrue(line(lines, "starts: ").matches("starts: 2 of 4 starts ran before the time "
            + "limit, seeds 5489 to 5490, best seed 54(89|90)"), lines.toString());
        Matcher kicks = matched(KICKS, line(lines, "kicks: "));
        assertEquals("time limit", kicks.group(2));
        assertTrue(line(lines, "stopped by the time limit: ").matches(
            "stopped by the time limit: seed 5489 after \\d+ kicks, seed 5490 after \\d+ kicks"));
        String replay = matched(REPLAY, line(lines, "replay: ")).group(1);
        assertTrue(replay.matches("--seed 54(89|90) --kicks " + kicks.group(1)), replay);

        List<String> args = new ArrayList<>(List.of(replay.split(" ")));
        args.add(thousand.toString());
        MainTest.Outcome alone = MainTest.run(args.toArray(String[]::new));
        assertEquals(0, alone.status(), alone.err());
        List<String> replayed = alone.out().lines().toList();
        assertEquals(line(lines, "tour: "), line(replayed, "tour: "));
        assertEquals(line(lines, "length: "), line(replayed, "length: "));
    }

    /**
     * A signal during the kicks of a single start: the start hands in its best path, which is
     * printed and written, with the status of the signal. The progress lines come first.
     */
    @ParameterizedTest
    @CsvSource({"TERM, 143", "INT, 130"})
    void aSignalDuringASingleStartPrintsAndWritesItsBestPath(String signal, int status)
        throws IOException, InterruptedException, ParseException {
        assumeTrue(!signal.equals("INT") || !CommandProcessTest.sigintIgnored(),
                   "SIGINT is ignored here");
        Path tour = folder.resolve("single-" + signal + ".tour");
        Process process = new ProcessBuilder(kestro("--progress", "--kicks", "1000000",
            "--tour", tour.toString(), thousand.toString())).start();
        List<String> progress =
            readUntil(process, line -> line.matches(".*start 1: [1-9]\\d* of 1000000 kicks"));
        new ProcessBuilder("kill", "-" + signal, Long.toString(process.pid())).start().waitFor();
        List<String> lines = text(process.getInputStream()).lines().toList();
        assertTrue(process.waitFor(20, TimeUnit.SECONDS));

        assertEquals(status, process.exitValue(), lines + "\n" + progress);
        assertTrue(progress.get(progress.size() - 1).matches(
            "kestro: \\d+\\.\\d s, best \\d+; start 1: \\d+ of 1000000 kicks"), progress
            .toString());
        assertEquals("interrupted: the best path so far", lines.get(1));
        assertMeasured(lines);
        String kicks = matched(KICKS, line(lines, "kicks: ")).group(1);
        assertEquals("replay: --seed 5489 --kicks " + kicks, line(lines, "replay: "));
        int[] printed = EndToEndTest.tourOf(line(lines, "tour: "));
        List<String> written = Files.readAllLines(tour);
        int section = written.indexOf("TOUR_SECTION") + 1;
        assertArrayEquals(Arrays.stream(printed).map(node -> node + 1).toArray(),
                          written.subList(section, section + 1000).stream()
                              .mapToInt(Integer::parseInt).toArray());
    }

    /**
     * The colony runs for hours, so the signal comes while it runs whatever the machine's load;
     * the answer does not wait for a colony.
     */
    @Test
    void aSignalBeforeTheFirstColonyReturnsSaysInOneLineThatNoPathExistsYet()
        throws IOException, InterruptedException {
        Path tour = folder.resolve("none.tour");
        Process process = new ProcessBuilder(kestro("--progress", "--iterationCount",
            "2147483647", "--tour", tour.toString(), EndToEndTest.example("grid20.tsp")))
            .start();
        List<String> progress = readUntil(process, line -> line.contains("in its colony"));
        new ProcessBuilder("kill", "-TERM", Long.toString(process.pid())).start().waitFor();
        String out = text(process.getInputStream());
        String err = text(process.getErrorStream());
        assertTrue(process.waitFor(20, TimeUnit.SECONDS));

        assertEquals(143, process.exitValue());
        assertEquals("", out);
        assertEquals(List.of("kestro: interrupted before the first colony returned: no path "
                             + "exists yet"), err.lines().toList(), progress.toString());
        assertFalse(Files.exists(tour));
    }

    /** Lines of standard error up to the first that {@code wanted} accepts. */
    private static List<String> readUntil(Process process, Predicate<String> wanted)
        throws IOException {
        BufferedReader err = new BufferedReader(
            new InputStreamReader(process.getErrorStream(), StandardCharsets.UTF_8));
        List<String> lines = new ArrayList<>();
        for (String line = err.readLine(); line != null; line = err.readLine()) {
            lines.add(line);
            if (wanted.test(line)) {
                return lines;
            }
        }
        throw new AssertionError("the command ended first: " + lines);
    }

    /**
     * Under an address-space limit a little above what the JVM maps by itself: too little for
     * one colony of 3000 nodes (about 179 MiB and its thread's reservations), then room for a
     * few but not eight. The heap is never the problem here, so -Xmx is never advised.
     */
    @ParameterizedTest
    @CsvSource({"250, 2", "1400, 0"})
    void nativeMemoryIsCheckedBeforeTheColoniesRun(int mebibytesAboveTheJvm, int status)
        throws IOException, InterruptedException {
        assumeTrue(Files.exists(Path.of("/proc/self/status")), "no /proc");
        Process probe = new ProcessBuilder(java("-cp", System.getProperty("java.class.path"),
            VmSizeProbe.class.getName())).start();
        long jvmKib = Long.parseLong(text(probe.getInputStream()).trim());
        assertEquals(0, probe.waitFor());
        List<String> command = new ArrayList<>(List.of("/bin/sh", "-c",
            "ulimit -v " + (jvmKib + 1024L * mebibytesAboveTheJvm) + " && exec \"$@\"", "sh"));
        command.addAll(kestro("--iterationCount", "1", "--starts", "8", "--threads", "8",
                              euclidean(3000, 3).toString()));
        Process process = new ProcessBuilder(command).start();
        String out = text(process.getInputStream());
        String err = text(process.getErrorStream());

        assertEquals(status, process.waitFor(), err);
        assertEquals(1, err.lines().count(), err);
        assertFalse(err.contains("-Xmx"), err);
        if (status == 0) {
            Matcher warning = Pattern.compile("kestro: warning: native memory holds only ([1-7])"
                + " colon(y|ies) of 3000 nodes at once, not 8: running \\1 at a time \\(as "
                + "--threads \\1\\)\n").matcher(err);
            assertTrue(warning.matches(), err);
            assertTrue(out.contains("\nstarts: 8 starts ran, seeds 5489 to 5496, best seed "), out);
        } else {
            assertTrue(err.matches("kestro: not enough native memory for one colony of 3000 nodes"
                + " and 20 ants: it needs about 178 MiB, and this process can use \\d+ MiB more"
                + " under its address-space limit \\(ulimit -v\\); not even --threads 1 fits\n"),
                err);
            assertEquals("", out);
        }
    }
}
