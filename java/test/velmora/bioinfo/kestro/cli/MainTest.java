package velmora.bioinfo.kestro.cli;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.io.ByteArrayOutputStream;
import java.io.IOException;
import java.io.PrintStream;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.io.TempDir;

/** The command's refusals, all decided before the native library is needed. */
class MainTest {
    @TempDir
    Path folder;

    record Outcome(int status, String out, String err) {
    }

    static Outcome run(String... args) {
        ByteArrayOutputStream out = new ByteArrayOutputStream();
        ByteArrayOutputStream err = new ByteArrayOutputStream();
        int status = Main.run(args, new PrintStream(out, true, StandardCharsets.UTF_8),
                              new PrintStream(err, true, StandardCharsets.UTF_8));
        return new Outcome(status, out.toString(StandardCharsets.UTF_8),
                           err.toString(StandardCharsets.UTF_8));
    }

    private String file(String name, String text) throws IOException {
        Path path = folder.resolve(name);
        Files.writeString(path, text);
        return path.toString();
    }

    @Test
    void helpPrintsTheUsageAndSucceeds() {
        Outcome outcome = run("--help");
        assertEquals(0, outcome.status());
        assertTrue(outcome.out().startsWith("Usage: java -jar kestro.jar [options] FILE\n"));
        assertTrue(outcome.out().contains("--trailPersistence X"));
        assertEquals("", outcome.err());
    }

    @Test
    void badOptionPrintsTheReasonAndTheUsage() {
        Outcome outcome = run("--alpha", "x", "in.tsp");
        assertEquals(2, outcome.status());
        assertEquals("", outcome.out());
        assertTrue(outcome.err().startsWith("kestro: --alpha needs a finite number, not 'x'\n"
                                            + "Usage: "), outcome.err());
    }

    @Test
    void fileThatDoesNotParseGetsOneLineWithFileAndLine() throws IOException {
        String bad = file("bad.tsp", "NAME: bad\nDIMENSION: 2\nEDGE_WEIGHT_TYPE: EUC_2D\n"
                                     + "NODE_COORD_SECTION\n1 0 0\n2 x 1\nEOF\n");
        Outcome outcome = run(bad);
        assertEquals(2, outcome.status());
        assertEquals(bad + ":6: coordinate 'x' is not a finite number\n", outcome.err());
        assertEquals("", outcome.out());
    }

    @Test
    void missingFileGetsOneLine() {
        String missing = folder.resolve("none.tsp").toString();
        Outcome outcome = run(missing);
        assertEquals(2, outcome.status());
        assertEquals(missing + ": cannot read: no such file\n", outcome.err());
    }

    @Test
    void svgOfAnInstanceWithoutCoordinatesIsRefusedBeforeSolving() throws IOException {
        String matrix = file("m.txt", "0 1\n1 0\n");
        Outcome outcome = run("--svg", folder.resolve("o.svg").toString(), matrix);
        assertEquals(2, outcome.status());
        assertEquals(matrix + ": no node coordinates to draw with --svg\n", outcome.err());
        assertTrue(Files.notExists(folder.resolve("o.svg")));
    }
}
