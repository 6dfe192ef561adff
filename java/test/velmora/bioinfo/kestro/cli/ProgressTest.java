package velmora.bioinfo.kestro.cli;

import static org.junit.jupiter.api.Assertions.assertEquals;

import java.io.ByteArrayOutputStream;
import java.io.PrintStream;
import java.nio.charset.StandardCharsets;
import java.time.Duration;
import java.util.List;
import java.util.Optional;
import java.util.OptionalDouble;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.CsvSource;
import velmora.bioinfo.kestro.MultiStartProgress;
import velmora.bioinfo.kestro.StartProgress;

/** The progress line: what it says inside a start, and how it fits a terminal. */
class ProgressTest {
    /** The line for one improving start that has made {@code kicks} kicks. */
    private static String line(Options options, long kicks) {
        ByteArrayOutputStream bytes = new ByteArrayOutputStream();
        PrintStream err = new PrintStream(bytes, true, StandardCharsets.UTF_8);
        Progress progress = new Progress(err, options, false, System.nanoTime() - 2_000_000_000L);
        StartProgress start = new StartProgress(0, 5489, false, Duration.ofSeconds(2), 100,
                                                kicks, 100);
        progress.view(1, new MultiStartProgress(Duration.ofSeconds(2), Optional.empty(), 1, 1, 0,
                                                1, options.kicksPerStart(),
                                                OptionalDouble.of(100), List.of(start)));
        return bytes.toString(StandardCharsets.UTF_8);
    }

    @Test
    void beforeTheFirstKickTheLineSaysThatTheFirstLocalSearchRuns() {
        Options options = new Options();
        options.progress = true;
        options.improve = true;
        options.kicks = 500L;
        assertEquals("kestro: 2.0 s, best 100; start 1: first local search\n", line(options, 0));
        assertEquals("kestro: 2.0 s, best 100; start 1: 7 of 500 kicks\n", line(options, 7));
        options.kicks = Long.MAX_VALUE;
        assertEquals("kestro: 2.0 s, best 100; start 1: 7 of 9223372036854775807 kicks\n",
                     line(options, 7));
    }

    @ParameterizedTest
    @CsvSource({"132, 132", "abc, 80", "5, 80", "'', 80"})
    void theTerminalsWidthComesFromColumnsWhenItIsSensible(String columns, int width) {
        assertEquals(width, Progress.terminalColumns(columns));
    }

    @Test
    void aProgressLineTooWideIsCutBetweenItsParts() {
        String line = "kestro: 12.0 s, 8.0 s left, best 22902985; start 1: 10929 of 1000000 kicks,"
                      + " until the time limit";
        assertEquals("kestro: 12.0 s, 8.0 s left, best 22902985; start 1: 10929 of 1000000 kicks",
                     Progress.fitted(line, 79));
        assertEquals(line, Progress.fitted(line, 200));
    }
}
