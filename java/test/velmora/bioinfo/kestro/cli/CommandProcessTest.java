package velmora.bioinfo.kestro.cli;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertTrue;
import static org.junit.jupiter.api.Assumptions.assumeTrue;

import java.io.BufferedReader;
import java.io.File;
import java.io.IOException;
import java.io.InputStreamReader;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;
import java.util.concurrent.TimeUnit;
import java.util.regex.Matcher;
import java.util.regex.Pattern;
import org.junit.jupiter.api.BeforeAll;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.io.TempDir;

/** The jar run as a command in a JVM of its own: exit statuses, signals and real devices. */
class CommandProcessTest {
    private static String jar;

    @TempDir
    Path folder;

    @BeforeAll
    static void needsTheJar() {
        jar = System.getProperty("kestro.jar");
        assumeTrue(jar != null, "kestro.jar is not set");
    }

    private static List<String> command(String... args) {
        List<String> command = new ArrayList<>(List.of(
            Path.of(System.getProperty("java.home"), "bin", "java").toString(), "-Xmx256m",
            "-jar", jar));
        command.addAll(List.of(args));
        return command;
    }

    /** Whether this process ignores SIGINT, which its children then ignore too. */
    static boolean sigintIgnored() throws IOException {
        return Files.readString(Path.of("/proc/self/status")).matches(
            "(?s).*\nSigIgn:\\s*\\p{XDigit}*[2367abefABEF]\n.*");
    }

    private static String text(java.io.InputStream stream) throws IOException {
        return new String(stream.readAllBytes(), StandardCharsets.UTF_8);
    }

    @Test
    void versionComesFromTheJarAndBadFilesGetOneLineWithoutAStackTrace()
        throws IOException, InterruptedException {
        Process version = new ProcessBuilder(command("--version")).start();
        assertTrue(text(version.getInputStream()).matches("kestro \\d+\\.\\d+\\.\\d+\n"));
        assertEquals(0, version.waitFor());

        Path bad = folder.resolve("bad.txt");
        Files.writeString(bad, "0 1\n1\n");
        Process refused = new ProcessBuilder(command(bad.toString())).start();
        assertEquals(bad + ":2: row has 1 numbers, expected 2 (one per row of the matrix)\n",
                     text(refused.getErrorStream()));
        assertEquals(2, refused.waitFor());
    }

    @Test
    void fullDeviceAsStandardOutputOrSvgIsOneLineAndStatusOne()
        throws IOException, InterruptedException {
        File full = new File("/dev/full");
        assumeTrue(full.canWrite(), "no /dev/full");
        Process stdout = new ProcessBuilder(command(EndToEndTest.example("grid20.tsp")))
            .redirectOutput(full).start();
        assertEquals("kestro: cannot write standard output: no space left on device\n",
                     text(stdout.getErrorStream()));
        assertEquals(1, stdout.waitFor());

        Process svg = new ProcessBuilder(command("--svg", "/dev/full",
                                                 EndToEndTest.example("grid20.tsp"))).start();
        assertTrue(text(svg.getInputStream()).contains("\nlength: 190\n"));
        assertEquals("kestro: --svg /dev/full: cannot write: no space left on device\n",
                     text(svg.getErrorStream()));
        assertEquals(1, svg.waitFor());
    }

    @Test
    void matrixLargerThanTheHeapIsOneLineNamingXmx() throws IOException, InterruptedException {
        Path huge = folder.resolve("huge.tsp");
        Files.writeString(huge, "NAME: huge\nTYPE: TSP\nDIMENSION: 46340\n"
                                + "EDGE_WEIGHT_TYPE: EXPLICIT\nEDGE_WEIGHT_FORMAT: FULL_MATRIX\n"
                                + "EDGE_WEIGHT_SECTION\n0 1\n");
        Process process = new ProcessBuilder(command(huge.toString())).start();
        String err = text(process.getErrorStream());
        assertEquals(2, process.waitFor(), err);
        assertEquals(1, err.lines().count(), err);
        assertTrue(err.contains("-Xmx") && err.startsWith(huge.toString()), err);
    }

    /**
     * Ctrl-C in the middle of a long chain: the calls printed so far stay, and the best of them,
     * or of the call cut short, follows. A process started with SIGINT ignored passes that on,
     * so the test needs it caught.
     */
    @Test
    void interruptPrintsTheBestRunSoFarAndEndsWith130()
        throws IOException, InterruptedException {
        assumeTrue(!sigintIgnored(), "SIGINT is ignored here");
        Process process = new ProcessBuilder(command("--repeat", "2147483647", "--iterationCount",
            "1", EndToEndTest.example("random200.tsp"))).redirectError(
                ProcessBuilder.Redirect.DISCARD).start();
        BufferedReader out = new BufferedReader(
            new InputStreamReader(process.getInputStream(), StandardCharsets.UTF_8));
        List<String> lines = new ArrayList<>();
        while (lines.size() < 7) {
            lines.add(out.readLine());
        }
        new ProcessBuilder("kill", "-INT", Long.toString(process.pid())).start().waitFor();
        for (String line = out.readLine(); line != null; line = out.readLine()) {
            lines.add(line);
        }
        assertTrue(process.waitFor(20, TimeUnit.SECONDS));
        assertEquals(130, process.exitValue());

        int end = lines.size();
        int runs = 0;
        double best = Double.MAX_VALUE;
        String bestTour = null;
        // A call that ended between its start and its report is shown apart, after the count.
        Matcher unfinished = Pattern.compile("unfinished run \\d+: 1 of 1 starts had ended, "
            + "best seed \\d+, length (\\d+)").matcher(lines.get(end - 4));
        int interrupted = unfinished.matches() ? end - 5 : end - 3;
        for (int k = 1; k < interrupted; k += 2) {
            Matcher run = EndToEndTest.RUN_LINE.matcher(lines.get(k));
            assertTrue(run.matches(), lines.get(k));
            runs++;
            if (Double.parseDouble(run.group(3)) < best) {
                best = Double.parseDouble(run.group(3));
                bestTour = lines.get(k + 1);
            }
        }
        if (unfinished.matches() && Double.parseDouble(unfinished.group(1)) < best) {
            best = Double.parseDouble(unfinished.group(1));
            bestTour = lines.get(end - 3);
        }
        assertTrue(runs >= 3, String.join("\n", lines));
        assertEquals("interrupted: " + runs + " of 2147483647 runs finished",
                     lines.get(interrupted));
        assertTrue(lines.get(end - 2).matches("best: run \\d+( \\(unfinished\\))?, length "
                                              + Numbers.format(best)), lines.get(end - 2));
        assertEquals(bestTour, lines.get(end - 1));
        assertFalse(process.isAlive());
    }
}
