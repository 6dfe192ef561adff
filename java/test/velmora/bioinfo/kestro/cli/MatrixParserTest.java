package velmora.bioinfo.kestro.cli;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertThrows;

import java.io.IOException;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.CsvSource;

class MatrixParserTest {
    @ParameterizedTest
    @CsvSource(delimiter = '|', quoteCharacter = '"', value = {
        "0 2 8\\n3 0 4\\n5 6 0",
        "0,2,8\\n3,0,4\\n5,6,0",
        "# comment\\n\\n 0, 2 ,8 \\n3\t0\t4\\n5 ,6, 0\\n\\n",
        "0 2 8e0\\n+3 0 4.0\\n5 .6e1 0",
    })
    void readsRowsSeparatedByWhiteSpaceOrCommasRowFromColumnTo(String text)
        throws IOException, ParseException {
        Instance instance = TsplibParserTest.read(text.replace("\\n", "\n"), "m");
        assertEquals(3, instance.nodeCount());
        assertArrayEquals(new double[] {0, 2, 8, 3, 0, 4, 5, 6, 0}, instance.distances());
        assertEquals(2.0, instance.distance(0, 1), "step 0 -> 1 costs row 0, column 1");
        assertFalse(instance.hasCoordinates());
        assertEquals("m", instance.name());
    }

    @Test
    void singleNumberIsAOneNodeMatrix() throws IOException, ParseException {
        assertArrayEquals(new double[] {0}, TsplibParserTest.read("0\n", "m").distances());
    }

    @ParameterizedTest
    @CsvSource(delimiter = '|', quoteCharacter = '"', value = {
        "\"\"                  | 1 | no matrix rows",
        "# only\\n\\n          | 2 | no matrix rows",
        "0 1\\n1 0 2           | 2 | row has more than 2 numbers, expected 2",
        "0 1 2\\n1 0\\n2 1 0   | 2 | row has 2 numbers, expected 3",
        "0 1\\n1 x             | 2 | 'x' is not a finite number",
        "0,,1\\n1,0,1\\n1,1,0  | 1 | empty field 2",
        "0 Infinity\\n1 0      | 1 | 'Infinity' is not a finite number",
        "0,1,\\n1,0,1         | 1 | empty field 3",
        ",0,1\\n1,0           | 1 | empty field 1",
        "0 1 2\\n1 0 3\\n#\\n  | 3 | matrix ends after 2 of 3 rows",
        "0 1\\n1 0\\n1 1       | 3 | more than 2 rows, expected 2",
        "0 1\\n1 0\\x00       | 2 | '0\\x00' is not a finite number",
    })
    void malformedMatrixNamesTheLineAndTheProblem(String text, int line, String problem) {
        ParseException error = assertThrows(ParseException.class,
            () -> TsplibParserTest.read(
                text.replace("\\n", "\n").replace("\\x00", "\0"), "m"));
        assertEquals(line, error.line(), error.getMessage());
        assertEquals(problem, error.getMessage().substring(0, problem.length()));
    }
}
