package velmora.bioinfo.kestro.cli;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.io.ByteArrayInputStream;
import java.io.ByteArrayOutputStream;
import java.io.IOException;
import java.io.OutputStream;
import java.io.PrintStream;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.io.TempDir;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.CsvSource;

/** The command's refusals and messages, in this JVM, with the interruption hook not installed. */
class MainTest {
    @TempDir
    Path folder;

    record Outcome(int status, String out, String err) {
    }

    static Outcome run(String... args) {
        return runWithInput("", args);
    }

    static Outcome runWithInput(String input, String... args) {
        ByteArrayOutputStream out = new ByteArrayOutputStream();
        ByteArrayOutputStream err = new ByteArrayOutputStream();
        int status = Main.run(args, io(input, out, err));
        return new Outcome(status, out.toString(StandardCharsets.UTF_8),
                           err.toString(StandardCharsets.UTF_8));
    }

    private static CommandIo io(String input, OutputStream out, ByteArrayOutputStream err) {
        return new CommandIo(new ByteArrayInputStream(input.getBytes(StandardCharsets.UTF_8)),
                             out, new PrintStream(err, true, StandardCharsets.UTF_8), false,
                             onInterrupt -> { });
    }

    private String file(String name, String text) throws IOException {
        Path path = folder.resolve(name);
        Files.writeString(path, text);
        return path.toString();
    }

    @Test
    void helpPrintsTheUsageAndSaysHowNodesAreNumbered() {
        Outcome outcome = run("--help");
        assertEquals(0, outcome.status());
        assertTrue(outcome.out().startsWith("Usage: java -jar kestro.jar [options] FILE\n"));
        assertTrue(outcome.out().contains("--trailPersistence X"));
        assertTrue(outcome.out().contains("Paths are printed as 0-based indices: node 1 of a "
                                          + "TSPLIB file"), outcome.out());
        assertEquals("", outcome.err());
    }

    @Test
    void badOptionPrintsOneLinePointingToHelp() {
        Outcome outcome = run("--alpha", "x", "in.tsp");
        assertEquals(2, outcome.status());
        assertEquals("", outcome.out());
        assertEquals("kestro: --alpha needs a finite number, not 'x' (see --help)\n",
                     outcome.err());
    }

    @Test
    void fileThatDoesNotParseGetsOneLineWithFileAndLine() throws IOException {
        String bad = file("bad.tsp", "NAME: bad\nDIMENSION: 2\nEDGE_WEIGHT_TYPE: EUC_2D\n"
                                     + "NODE_COORD_SECTION\n1 0 0\n2 x 1\nEOF\n");
        Outcome outcome = run(bad);
        assertEquals(2, outcome.status());
        assertEquals(bad + ":6: coordinate 'x' is not a finite number\n", outcome.err());
        assertEquals("", outcome.out());
        assertEquals("stdin:2: row has 1 numbers, expected 2 (one per row of the matrix)\n",
                     runWithInput("0 1\n1\n", "-").err());
    }

    @Test
    void missingFileOrAFolderGetsOneLineInLowerCase() {
        String missing = folder.resolve("none.tsp").toString();
        Outcome outcome = run(missing);
        assertEquals(2, outcome.status());
        assertEquals(missing + ": cannot read: no such file\n", outcome.err());
        assertEquals(folder + ": cannot read: is a directory\n", run(folder.toString()).err());
    }

    @ParameterizedTest
    @CsvSource(delimiter = '|', value = {
        "--svg  | missing/o.svg | : the folder FOLDER/missing does not exist",
        "--tour | in.txt/o.tour | : FOLDER/in.txt is not a folder",
        "--svg  | .             | ' is a folder'",
        "--tour | in.txt        | ' is the input file, which would be overwritten'",
        "--svg  | link.txt      | ' is the input file, which would be overwritten'",
    })
    void unusableOutputFileIsRefusedBeforeReadingOrSolving(String option, String name,
                                                           String problem) throws IOException {
        String input = file("in.txt", "0 1\n1 0\n");
        Files.createSymbolicLink(folder.resolve("link.txt"), Path.of(input));
        String target = folder.resolve(name).toString();

        Outcome outcome = run(option, target, input);

        assertEquals(2, outcome.status());
        assertEquals("", outcome.out());
        assertEquals("kestro: " + option + " " + target
                     + problem.replace("FOLDER", folder.toString()) + "\n", outcome.err());
    }

    @Test
    void svgAndTourNamingOneFileAreRefused() throws IOException {
        String input = file("in.txt", "0 1\n1 0\n");
        String target = folder.resolve("out").toString();
        Outcome outcome = run("--svg", target, "--tour", target, input);
        assertEquals(2, outcome.status());
        assertEquals("kestro: --svg and --tour name the same file, " + target + "\n",
                     outcome.err());
    }

    @ParameterizedTest
    @CsvSource(delimiter = '|', value = {
        "--alpha=2.5              | --alpha 2.5 is truncated to 2, a whole power of the trail",
        "--alpha=-0.5             | --alpha -0.5 is truncated to 0, a whole power of the trail",
        "--randomMoveRate=1.5     | --randomMoveRate 1.5 lies outside [0, 1]: every move is "
            + "random",
        "--randomMoveRate=-1      | --randomMoveRate -1 lies outside [0, 1]: no move is random",
        "--trailPersistence=2     | --trailPersistence 2 lies outside [0, 1]: trails grow at "
            + "every update",
        "--trailPersistence=-0.5  | --trailPersistence -0.5 lies outside [0, 1]: trails change "
            + "sign at every update",
        "--initialPheromone=0     | --initialPheromone 0 is not above 0: the first choices "
            + "weigh no trail",
    })
    void settingOutsideItsRangeWarnsAndStillRuns(String option, String warning)
        throws IOException {
        Outcome outcome = run(option, file("m.txt", "0 1 2\n1 0 1\n2 1 0\n"));
        assertEquals(0, outcome.status(), outcome.err());
        assertEquals("kestro: warning: " + warning + "\n", outcome.err());
        assertTrue(outcome.out().contains("\nlength: "), outcome.out());
    }

    @ParameterizedTest
    @CsvSource(delimiter = '|', value = {
        "--first 3           | --first 3 is not a node: the nodes are numbered 0 ... 2",
        "--first 0 --last 7  | --last 7 is not a node: the nodes are numbered 0 ... 2",
        "--first 1 --last 1  | --first and --last both name node 1: a path of more than one "
            + "node starts and ends at different nodes",
    })
    void endsThatAreNoNodesOfTheFileAreRefusedBeforeSolving(String ends, String problem)
        throws IOException {
        String matrix = file("m.txt", "0 1 2\n1 0 1\n2 1 0\n");
        List<String> args = new ArrayList<>(List.of(ends.split(" ")));
        args.add(matrix);
        Outcome outcome = run(args.toArray(String[]::new));
        assertEquals(2, outcome.status());
        assertEquals("", outcome.out());
        assertEquals("kestro: " + problem + "\n", outcome.err());
    }

    /**
     * The asymmetric chain 0 -> 1 -> 2 -> 3 costs 3; from 2 to 0 the best path is 2 3 1 0 (a
     * step back costs 2, a jump 9), printed, bounded and measured in the original costs, with
     * the ends in the JSON settings.
     */
    @Test
    void firstAndLastFixTheEndsOfThePrintedPathAndOfTheBound() throws IOException {
        String matrix = file("m.txt", "0 1 9 9\n2 0 1 9\n9 2 0 1\n9 2 9 0\n");
        Outcome text = run("--first", "2", "--last", "0", "--bound", matrix);
        assertEquals(0, text.status(), text.err());
        assertTrue(text.out().contains("\ntour: 2 3 1 0\nlength: 5\n"), text.out());
        assertTrue(text.out().contains("\nlower bound: 5 "), text.out());
        assertTrue(text.out().contains("\ncolony length: 20\n"), text.out());

        Outcome json = run("--first=2", "--last=0", "--json", matrix);
        assertEquals(0, json.status(), json.err());
        assertTrue(json.out().contains("\"first\": 2, \"last\": 0"), json.out());
    }

    @Test
    void svgOfAnInstanceWithoutCoordinatesWarnsDrawsNothingAndSolves() throws IOException {
        String matrix = file("m.txt", "0 1\n1 0\n");
        String svg = folder.resolve("o.svg").toString();
        Outcome outcome = run("--svg", svg, matrix);
        assertEquals(0, outcome.status(), outcome.err());
        assertEquals("kestro: warning: --svg " + svg
                     + ": not drawn, the file gives no node coordinates\n", outcome.err());
        assertTrue(outcome.out().contains("\nlength: 1\n"), outcome.out());
        assertTrue(Files.notExists(Path.of(svg)));
    }

    @Test
    void threadsWithoutStartsSaysThatOneStartRunsOnOneThread() throws IOException {
        Outcome outcome = run("--threads", "8", file("m.txt", "0 1\n1 0\n"));
        assertEquals(0, outcome.status(), outcome.err());
        assertEquals("kestro: warning: --threads 8 without --starts runs one start on one "
                     + "thread; --starts K runs K colonies on the threads\n", outcome.err());
    }

    @Test
    void standardInputAndOperandsAfterDoubleDash() throws IOException {
        Outcome piped = runWithInput("0 4\n4 0\n", "-");
        assertEquals(0, piped.status(), piped.err());
        assertTrue(piped.out().startsWith("stdin: 2 nodes, printed as 0-based indices (row 1 "
                                          + "of the file is 0)\n"), piped.out());
        assertTrue(runWithInput("0\n", "-").out().startsWith("stdin: 1 node, "));

        Files.writeString(folder.resolve("-m.txt"), "0 4\n4 0\n");
        Outcome dashed = run("--", folder.resolve("-m.txt").toString());
        assertEquals(0, dashed.status(), dashed.err());
        assertTrue(dashed.out().contains("\nlength: 4\n"), dashed.out());
    }

    @Test
    void lostStandardOutputIsOneLineAndStatusOne() throws IOException {
        OutputStream full = new OutputStream() {
            @Override
            public void write(int b) throws IOException {
                throw new IOException("No space left on device");
            }
        };
        ByteArrayOutputStream err = new ByteArrayOutputStream();
        String matrix = file("m.txt", "0 1\n1 0\n");
        for (String[] args : new String[][] {{matrix}, {"--json", "--repeat", "3", matrix},
                                             {"--help"}}) {
            err.reset();
            assertEquals(1, Main.run(args, io("", full, err)));
            assertEquals("kestro: cannot write standard output: no space left on device\n",
                         err.toString(StandardCharsets.UTF_8));
        }
    }
}
