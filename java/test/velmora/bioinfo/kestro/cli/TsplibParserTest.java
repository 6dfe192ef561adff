package velmora.bioinfo.kestro.cli;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertThrows;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.io.ByteArrayInputStream;
import java.io.IOException;
import java.io.InputStream;
import java.nio.charset.StandardCharsets;
import java.util.stream.Stream;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.Arguments;
import org.junit.jupiter.params.provider.CsvSource;
import org.junit.jupiter.params.provider.MethodSource;
import org.junit.jupiter.params.provider.ValueSource;

class TsplibParserTest {
    /**
     * Reads the text as its UTF-8 bytes from a stream that hands out one byte per read, as a
     * slow pipe may, so every case also crosses buffer refills at every byte. Like a terminal,
     * it must not be asked again once it has reported its end: that would wait for more typing.
     */
    static Instance read(String text, String name) throws IOException, ParseException {
        byte[] bytes = text.getBytes(StandardCharsets.UTF_8);
        InputStream trickle = new ByteArrayInputStream(bytes) {
            private boolean ended;

            @Override
            public synchronized int read(byte[] buffer, int offset, int length) {
                assertFalse(ended, "read again after the end of the input");
                int count = super.read(buffer, offset, Math.min(length, 1));
                ended = count < 0;
                return count;
            }
        };
        return InstanceReader.read(trickle, name);
    }

    private static Instance parse(String text) throws IOException, ParseException {
        return read(text, "fallback");
    }

    private static String explicit(String type, String format, String weights) {
        return "NAME: tiny\nTYPE: " + type + "\nDIMENSION: 3\nEDGE_WEIGHT_TYPE: EXPLICIT\n"
            + "EDGE_WEIGHT_FORMAT: " + format + "\nEDGE_WEIGHT_SECTION\n" + weights + "\nEOF\n";
    }

    private static String coordinates(String type, String nodes) {
        return "TYPE : TSP\nDIMENSION : 2\nEDGE_WEIGHT_TYPE : " + type
            + "\nNODE_COORD_SECTION\n1 " + nodes.replace(";", "\n2 ") + "\nEOF\n";
    }

    // The symmetric 3 x 3 matrix with d(0,1) = 1, d(0,2) = 2, d(1,2) = 3 in every triangle
    // layout; diagonal cells that a layout gives are kept as they are.
    @ParameterizedTest
    @CsvSource(delimiter = '|', quoteCharacter = '"', value = {
        "FULL_MATRIX    | 0 1 2 1 0 3 2 3 0 | 0",
        "UPPER_ROW      | 1 2\\n3            | 0",
        "LOWER_ROW      | 1\\n2 3            | 0",
        "UPPER_DIAG_ROW | 7 1 2 7 3 7        | 7",
        "LOWER_DIAG_ROW | 7\\n1 7\\n2 3 7    | 7",
    })
    void everyMatrixLayoutGivesTheSameSymmetricMatrix(String format, String weights,
                                                      double diagonal)
        throws IOException, ParseException {
        Instance instance = parse(explicit("TSP", format, weights.replace("\\n", "\n")));
        double[] expected = {diagonal, 1, 2, 1, diagonal, 3, 2, 3, diagonal};
        assertEquals(3, instance.nodeCount());
        assertArrayEquals(expected, instance.distances());
        assertEquals("tiny", instance.name());
        assertFalse(instance.hasCoordinates());
    }

    @Test
    void asymmetricFullMatrixIsKeptRowFromColumnToAndWeightsMayWrapLines()
        throws IOException, ParseException {
        Instance instance = parse(explicit("ATSP", "FULL_MATRIX", "0 1 2 3\n 0 4 5 6 0"));
        assertArrayEquals(new double[] {0, 1, 2, 3, 0, 4, 5, 6, 0}, instance.distances());
        assertEquals(1.0, instance.distance(0, 1), "step 0 -> 1 costs row 0, column 1");
        assertEquals(3.0, instance.distance(1, 0), "step 1 -> 0 costs row 1, column 0");
    }

    // Header lines as real files write them: remarks after the type word, spacing around the
    // colon, lower case, CR LF, a byte order mark, data types, and no EOF.
    @ParameterizedTest
    @ValueSource(strings = {
        "TYPE: TSP (M.~Hofmeister)\nDIMENSION: 2\nEDGE_WEIGHT_TYPE: EXPLICIT\n"
            + "EDGE_WEIGHT_FORMAT: UPPER_DIAG_ROW \nEDGE_WEIGHT_SECTION\n0 9\n0\nEOF",
        "NAME : x\nTYPE : TSP\nDIMENSION : 2\nEDGE_WEIGHT_TYPE : EXPLICIT\n"
            + "EDGE_WEIGHT_FORMAT : LOWER_DIAG_ROW\nDISPLAY_DATA_TYPE : NO_DISPLAY\n"
            + "EDGE_WEIGHT_SECTION\n 0\n 9 0\n",
        "\uFEFFtype:tsp\r\ndimension:2\r\nedge_weight_type:explicit\r\n"
            + "edge_weight_format:full_matrix\r\nEDGE_WEIGHT_SECTION:\r\n0 9\r\n9 0\r\n",
        "NAME: x\nTYPE: ATSP\nCOMMENT: Asymmetric (Fischetti)\nDIMENSION: 2\n"
            + "EDGE_WEIGHT_TYPE: EXPLICIT\nEDGE_WEIGHT_FORMAT: FULL_MATRIX\n"
            + "EDGE_WEIGHT_SECTION\n9999 9\n9 9999\nEOF\n",
    })
    void realHeaderFormsAreRead(String text) throws IOException, ParseException {
        Instance instance = parse(text);
        assertEquals(2, instance.nodeCount());
        assertEquals(9.0, instance.distance(0, 1));
        assertEquals(9.0, instance.distance(1, 0));
    }

    // Each pair of points sits where the rounding of the distance function matters.
    @ParameterizedTest
    @CsvSource(delimiter = '|', quoteCharacter = '"', value = {
        "EUC_2D  | 0 0;1 1      | 1",   // sqrt 2 = 1.41 rounds down
        "EUC_2D  | 0 0;1.5 2    | 3",   // 2.5 rounds half up
        "EUC_2D  | 0 0;1.7 1.7  | 2",   // 2.404 rounds down
        "CEIL_2D | 0 0;1 1      | 2",   // 1.41 rounds up
        "CEIL_2D | 0 0;3 4      | 5",   // exact values stay
        "ATT     | 0 0;10 0     | 4",   // sqrt(10) = 3.16: nint 3 falls short, so 4
        "ATT     | 0 0;3 9      | 3",   // sqrt(90 / 10) = 3 exactly
        "ATT     | 0 0;0 12     | 4",   // sqrt(14.4) = 3.79: nint 4 is not short
        "GEO     | 0 0;0 1      | 112", // one degree of longitude on the equator, 111.3 km
        "GEO     | 0 0;0 0.30   | 56",  // 30 minutes: half a degree
        "GEO     | 0 0;0.59 0   | 110", // 59 minutes, not 1 degree minus 41 minutes
        "GEO     | 0 0;0 -0.59  | 110", // negative coordinates keep their minutes negative
        "GEO     | 5 5;5 5      | 1",   // equal points: the formula's +1 remains
        "GEO     | 0 0;0 42.18  | 4709", // 4709.9988 with PI = 3.141592; 3.141593 would give 4710
    })
    void distanceFunctionsRoundAsTheFormatDefines(String type, String nodes, double expected)
        throws IOException, ParseException {
        Instance instance = parse(coordinates(type, nodes));
        assertEquals(expected, instance.distance(0, 1));
        assertEquals(expected, instance.distance(1, 0));
        assertEquals(0.0, instance.distance(0, 0));
    }

    @Test
    void coordinatesMayComeInAnyOrderAndAreKeptForDrawing() throws IOException, ParseException {
        Instance instance = parse("NAME:pts\nTYPE: TSP\nDIMENSION: 3\nEDGE_WEIGHT_TYPE: EUC_2D\n"
            + "NODE_COORD_SECTION\n3 6 8\n1 0 0\n\n2 3 4\n");
        assertArrayEquals(new double[] {0, 5, 10, 5, 0, 5, 10, 5, 0}, instance.distances());
        assertArrayEquals(new double[] {0, 3, 6}, instance.east());
        assertArrayEquals(new double[] {0, 4, 8}, instance.north());
    }

    @Test
    void geoDrawsLongitudeEastAndLatitudeNorth() throws IOException, ParseException {
        Instance instance = parse(coordinates("GEO", "10 20;30 40"));
        assertArrayEquals(new double[] {20, 40}, instance.east());
        assertArrayEquals(new double[] {10, 30}, instance.north());
    }

    @Test
    void explicitInstanceIsDrawnFromItsDisplayData() throws IOException, ParseException {
        Instance instance = parse("TYPE: TSP\nDIMENSION: 2\nEDGE_WEIGHT_TYPE: EXPLICIT\n"
            + "EDGE_WEIGHT_FORMAT: UPPER_ROW\nDISPLAY_DATA_TYPE: TWOD_DISPLAY\n"
            + "EDGE_WEIGHT_SECTION\n9\nDISPLAY_DATA_SECTION\n1 1 2\n2 3 4\nEOF\n");
        assertTrue(instance.hasCoordinates());
        assertArrayEquals(new double[] {1, 3}, instance.east());
        assertEquals(9.0, instance.distance(0, 1));
    }

    @Test
    void headerTakesBothColonSpellingsUtf8CommentsAndNoEof() throws IOException, ParseException {
        Instance instance = parse("\uFEFFNAME:Z\u00fcrich:b \r\nCOMMENT : one\r\nCOMMENT: two\r\n"
            + "type : tsp\r\nDIMENSION :1\r\nEDGE_WEIGHT_TYPE: EUC_2D\r\n"
            + "EDGE_WEIGHT_FORMAT: FUNCTION\r\nNODE_COORD_SECTION\r\n1 5 5\r\n");
        assertEquals("Z\u00fcrich:b", instance.name());
        assertArrayEquals(new double[] {0}, instance.distances());
    }

    @Test
    void nameDefaultsToTheFileName() throws IOException, ParseException {
        assertEquals("fallback", parse(coordinates("EUC_2D", "0 0;1 1")).name());
    }

    @Test
    void runningOutOfMemoryWhileReadingIsAParseErrorAtItsLine() {
        byte[] header = "NAME: x\nDIMENSION: 3".getBytes(StandardCharsets.UTF_8);
        InputStream exhausted = new ByteArrayInputStream(header) {
            @Override
            public synchronized int read(byte[] buffer, int offset, int length) {
                if (available() == 0) {
                    throw new OutOfMemoryError("Java heap space");
                }
                return super.read(buffer, offset, length);
            }
        };
        ParseException error =
            assertThrows(ParseException.class, () -> InstanceReader.read(exhausted, "x"));
        assertEquals(2, error.line());
        assertTrue(error.getMessage().matches("out of memory reading the instance this far, "
            + "with a heap of .*; give java more memory, e.g. java -Xmx\\d+[mg] -jar kestro.jar"),
            error.getMessage());
    }

    private static Arguments bad(int line, String problem, String... fileLines) {
        return Arguments.of(String.join("\n", fileLines), line, problem);
    }

    static Stream<Arguments> malformedFiles() {
        String dim2 = "DIMENSION: 2";
        String upper = "EDGE_WEIGHT_FORMAT: UPPER_ROW";
        String weights = "EDGE_WEIGHT_SECTION";
        String coords = "NODE_COORD_SECTION";
        String explicit = "EDGE_WEIGHT_TYPE: EXPLICIT";
        return Stream.of(
            bad(2, "unsupported TYPE 'CVRP'", "NAME: x", "TYPE: CVRP"),
            bad(2, "expected a keyword, found 'SIZE'", "NAME: x", "SIZE: 5"),
            bad(1, "expected a keyword, found 'T\\xc3\\xa9\\x00\\x7f\\\\'",
                "T\u00e9\u0000\u007f\\ 1"),
            bad(2, "unsupported TYPE 'HCP' (only TSP and ATSP)", "NAME: x", "TYPE: HCP"),
            bad(1, "unsupported TYPE 'TSPX'", "TYPE: TSPX (remark)"),
            bad(3, "FIXED_EDGES_SECTION is not supported: the path cannot be made to include",
                dim2, "EDGE_WEIGHT_TYPE: EUC_2D", "FIXED_EDGES_SECTION", "1 2", "-1", "EOF"),
            bad(2, "EDGE_DATA_FORMAT is not supported: it belongs to graph (HCP) instances",
                dim2, "EDGE_DATA_FORMAT: EDGE_LIST"),
            bad(1, "CAPACITY is not supported: it belongs to vehicle routing", "CAPACITY: 5"),
            bad(2, "TOUR_SECTION is not supported: it belongs to tour files", dim2,
                "TOUR_SECTION", "1", "2", "-1"),
            bad(4, "NODE_COORD_SECTION ends after 1 of 2 nodes", dim2, "NODE_COORD_SECTION",
                "1 0 0", "FIXED_EDGES_SECTION"),
            bad(2, "duplicate DIMENSION", dim2, dim2),
            bad(1, "expected 'DIMENSION: value'", "DIMENSION 3"),
            bad(1, "expected 'NAME: value'", "NAME", dim2),
            bad(1, "DIMENSION '0' is not", "DIMENSION: 0"),
            bad(1, "DIMENSION '46341' is not", "DIMENSION: 46341"),
            bad(1, "DIMENSION 'three' is not", "DIMENSION: three"),
            bad(1, "unsupported EDGE_WEIGHT_TYPE 'EUC_3D' (only EXPLICIT, EUC_2D, CEIL_2D, ATT "
                + "and GEO)", "EDGE_WEIGHT_TYPE: EUC_3D"),
            bad(1, "unsupported EDGE_WEIGHT_FORMAT 'LOWER_COL'", "EDGE_WEIGHT_FORMAT: LOWER_COL"),
            bad(1, "unsupported NODE_COORD_TYPE 'THREED_COORDS' (only TWOD_COORDS and NO_COORDS)",
                "NODE_COORD_TYPE: THREED_COORDS"),
            bad(1, "line is longer than 4096 characters", "NAME: " + "x".repeat(5000)),
            bad(3, "weight '" + "9".repeat(40) + "...' is longer than 64 characters",
                dim2, upper, weights + " " + "9".repeat(100)),
            bad(2, "NODE_COORD_SECTION before DIMENSION", "NAME: x", coords, "1 0 0"),
            bad(2, "EDGE_WEIGHT_SECTION before EDGE_WEIGHT_FORMAT", dim2, weights, "1"),
            bad(2, "missing DIMENSION", "NAME: x", "EDGE_WEIGHT_TYPE: EUC_2D"),
            bad(5, "missing EDGE_WEIGHT_TYPE", dim2, coords, "1 0 0", "2 1 1", "EOF"),
            bad(3, "missing NODE_COORD_SECTION", dim2, "EDGE_WEIGHT_TYPE: EUC_2D", "EOF"),
            bad(2, "missing EDGE_WEIGHT_FORMAT", dim2, explicit),
            bad(3, "missing EDGE_WEIGHT_SECTION", dim2, explicit, upper),
            bad(4, "TYPE ATSP needs EDGE_WEIGHT_FORMAT FULL_MATRIX, not UPPER_ROW",
                "TYPE: ATSP", dim2, explicit, upper, weights, "5"),
            bad(3, "EDGE_WEIGHT_FORMAT FUNCTION has no EDGE_WEIGHT_SECTION",
                dim2, explicit, "EDGE_WEIGHT_FORMAT: FUNCTION", weights),
            bad(4, "EDGE_WEIGHT_SECTION needs EDGE_WEIGHT_TYPE EXPLICIT, not EUC_2D",
                dim2, "EDGE_WEIGHT_TYPE: EUC_2D", upper, weights, "5", coords, "1 0 0", "2 1 1"),
            bad(5, "EDGE_WEIGHT_SECTION ends after 2 of 3 weights",
                "DIMENSION: 3", upper, weights, "1 2", "EOF"),
            bad(4, "EDGE_WEIGHT_SECTION ends after 2 of 3 weights",
                "DIMENSION: 3", upper, weights, "1 2"),
            bad(4, "'2' follows the last of 1 weights", dim2, upper, weights, "1 2"),
            bad(5, "weight '0x10' is not a finite number", dim2, upper, weights, "", "0x10"),
            bad(4, "weight '1e999' is not a finite number", dim2, upper, weights, "1e999"),
            bad(5, "'2' follows the last of 1 weights", dim2, upper, weights, "1", "2"),
            bad(5, "NODE_COORD_SECTION has more nodes than DIMENSION 2: '3' follows the last of "
                + "2 nodes", dim2, coords, "1 0 0", "2 1 1", "3 2 2"),
            bad(4, "NODE_COORD_SECTION ends after 1 of 2 nodes", dim2, coords, "1 0 0", "EOF"),
            bad(3, "NODE_COORD_SECTION ends after 1 of 2 nodes", dim2, coords, "1 0 0"),
            bad(3, "NODE_COORD_SECTION: expected 'node x y', found '1 0 0 0'",
                dim2, coords, "1 0 0 0"),
            bad(3, "node '3' is not a whole number in 1..2", dim2, coords, "3 0 0"),
            bad(4, "node 1 appears twice in NODE_COORD_SECTION", dim2, coords, "1 0 0", "1 2 2"),
            bad(3, "coordinate 'NaN' is not a finite number", dim2, coords, "1 0 NaN"));
    }

    @ParameterizedTest
    @MethodSource("malformedFiles")
    void malformedFilesNameTheLineAndTheProblem(String text, int line, String problem) {
        ParseException error = assertThrows(ParseException.class, () -> parse(text));
        assertEquals(line, error.line(), error.getMessage());
        assertTrue(error.getMessage().startsWith(problem), error.getMessage());
    }
}
