package velmora.bioinfo.kestro.cli;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertTrue;

import org.junit.jupiter.api.Test;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.CsvSource;

/** Numbers that a run can produce but a reader cannot use are printed in a bounded form. */
class ReadableNumbersTest {
    @ParameterizedTest
    @CsvSource(delimiter = '|', value = {
        "10594    | 10693 | ' (the path is at most 0.93 % above an optimal one)'",
        "1e-300   | 5     | ' (no useful bound: the path is more than 10^6 % above it)'",
        "4.9e-324 | 5     | ' (no useful bound: the path is more than 10^6 % above it)'",
        "0        | 5     | ' (no useful bound: it is not a finite number above 0)'",
        "-3       | 5     | ' (no useful bound: it is not a finite number above 0)'",
    })
    void theGapAboveTheBoundIsAFewDigitsOrSaysThatTheBoundTellsNothing(double bound,
                                                                       double length,
                                                                       String text) {
        assertEquals(text, TextReport.gapText(bound, length));
    }

    @Test
    void aLengthThatJsonCannotHoldIsNullWithTheValueAsTextBesideIt() {
        assertEquals("\"length\": 12.5", JsonReport.field("length", 12.5));
        assertEquals("\"length\": null, \"lengthAsText\": \"-Infinity\"",
                     JsonReport.field("length", Double.NEGATIVE_INFINITY));
        assertEquals("\"gapPercent\": null, \"gapPercentAsText\": \"NaN\"",
                     JsonReport.field("gapPercent", Double.NaN));
    }

    @Test
    void kicksGivenAsTheLargestNumberAreShownAsGivenNotAsUntilTheTimeLimit() {
        MainTest.Outcome json = MainTest.run("--json", "--time-limit", "0", "--kicks",
            "9223372036854775807", EndToEndTest.example("line10.tsp"));
        assertTrue(json.out().contains("\"kicks\": 9223372036854775807,"), json.out());
    }
}
