package velmora.bioinfo.kestro.cli;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertNotEquals;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.Arrays;
import java.util.List;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.io.TempDir;

/**
 * The printed path, read forwards, costs the printed length under the file's own convention:
 * row = from, column = to. Checked against the matrix as the file writes it, through the
 * native library, on matrices whose forward and backward costs differ.
 */
class PathDirectionTest {
    private static final Path EXAMPLES = Path.of(System.getProperty("kestro.examples", "examples"));

    @TempDir
    Path folder;

    /** The matrix rows of the file: its lines of numbers only. */
    private static double[][] rowsOf(Path file) throws IOException {
        return Files.readAllLines(file).stream().map(String::trim)
                    .filter(line -> line.matches("[0-9., ]+"))
                    .map(line -> Arrays.stream(line.split("[ ,]+"))
                                       .mapToDouble(Double::parseDouble).toArray())
                    .toArray(double[][]::new);
    }

    private static void assertForwardCostIsThePrintedLength(Path file) throws IOException {
        double[][] rows = rowsOf(file);
        MainTest.Outcome outcome = MainTest.run(file.toString());
        assertEquals(0, outcome.status(), outcome.err());
        List<String> lines = outcome.out().lines().skip(1).toList(); // after the header line
        int[] tour = Arrays.stream(lines.get(0).substring("tour: ".length()).split(" "))
                           .mapToInt(Integer::parseInt).toArray();
        double forwards = 0;
        double backwards = 0;
        for (int k = 1; k < tour.length; k++) {
            forwards += rows[tour[k - 1]][tour[k]];
            backwards += rows[tour[k]][tour[k - 1]];
        }
        assertTrue(lines.get(1).startsWith("length: "), outcome.out());
        assertEquals(Numbers.format(forwards), lines.get(1).substring("length: ".length()));
        assertNotEquals(forwards, backwards, "this path cannot tell the directions apart");
    }

    @Test
    void asymmetricTsplibPathReadsForwards() throws IOException {
        assertForwardCostIsThePrintedLength(EXAMPLES.resolve("asym8.atsp"));
    }

    @Test
    void plainMatrixPathReadsForwards() throws IOException {
        // Only the steps 0 -> 1, 1 -> 2 and 2 -> 3 cost 1, so the best path is 0 1 2 3, for 3;
        // read backwards, as the library's own convention would take these cells, it costs 300.
        Path matrix = folder.resolve("one-way.txt");
        Files.writeString(matrix, "0 1 100 100\n100 0 1 100\n100 100 0 1\n100 100 100 0\n");
        assertForwardCostIsThePrintedLength(matrix);
        assertTrue(MainTest.run(matrix.toString()).out().contains("\ntour: 0 1 2 3\nlength: 3\n"));
    }
}
