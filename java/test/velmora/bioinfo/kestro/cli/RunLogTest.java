package velmora.bioinfo.kestro.cli;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.io.ByteArrayOutputStream;
import java.io.IOException;
import java.io.PrintStream;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.time.Duration;
import java.util.List;
import java.util.Optional;
import java.util.OptionalDouble;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.io.TempDir;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.CsvSource;
import velmora.bioinfo.kestro.MultiStartProgress;
import velmora.bioinfo.kestro.OpenPath;
import velmora.bioinfo.kestro.StartProgress;
import velmora.bioinfo.kestro.StartResult;

/** Finishing a log, as an interruption does from another thread: once, well formed, the best. */
class RunLogTest {
    private static final Instance SQUARE = new Instance("square", 4, new double[16],
        new double[] {0, 1, 1, 0}, new double[] {0, 0, 1, 1}, false);

    @TempDir
    Path folder;

    private final ByteArrayOutputStream out = new ByteArrayOutputStream();
    private final CheckedOutput output = new CheckedOutput(out);
    private final ByteArrayOutputStream errBytes = new ByteArrayOutputStream();
    private final PrintStream err = new PrintStream(errBytes, true, StandardCharsets.UTF_8);

    private static StartResult start(int start, double length, int[] tour, long kicks,
                                     boolean stopped) {
        return new StartResult(start, 1000 + start, length + 1, new OpenPath(tour, length, 7),
                               true, kicks, stopped);
    }

    private static RunResult run(int run, double length) {
        StartResult best = new StartResult(0, 100 + run, length, new OpenPath(
            new int[] {3, 2, 1, 0}, length, 101 + run), false, 0, false);
        return new RunResult(run, 100 + run, 1, best, List.of(), best.path(), 101 + run, true);
    }

    private RunLog log(Report report, Options options, OutputFile tour) {
        return new RunLog(report, output, err, SQUARE, null, tour,
                          new Progress(err, options, false, System.nanoTime()));
    }

    private RunLog jsonLog(Options options, OutputFile tour) {
        return log(new JsonReport(output, "square.tsp", SQUARE, options, Double.NaN), options, tour);
    }

    private String printed() {
        return out.toString(StandardCharsets.UTF_8);
    }

    @Test
    void interruptionClosesTheJsonWithTheBestSoFarAndLaterCallsAreRefused() throws IOException {
        Options options = new Options();
        options.repeat = 10;
        Path tour = folder.resolve("square.tour");
        RunLog log = jsonLog(options, new OutputFile("--tour", tour.toString()));
        assertTrue(log.record(run(1, 3)));
        assertTrue(log.record(run(2, 2)));

        assertEquals(Main.OK, log.finish(true));
        assertFalse(log.record(run(3, 1)), "nothing is recorded after finishing");
        assertEquals(Main.OK, log.finish(false));

        String json = printed();
        assertTrue(json.endsWith("\n  ],\n  \"runsFinished\": 2,\n  \"interrupted\": true,\n"
                                 + "  \"unfinished\": null,\n"
                                 + "  \"best\": {\"run\": 2, \"seed\": 102, \"startsRun\": 1, "
                                 + "\"stopped\": [], \"bestSeed\": 102, \"bestImproved\": false, \"bestKicks\": 0, "
                                 + "\"colonyLength\": 2, \"length\": 2, \"nextSeed\": 103, "
                                 + "\"tour\": [3, 2, 1, 0]}\n}\n"), json);
        assertEquals(1, json.split("\"runsFinished\"", -1).length - 1, json);
        assertTrue(Files.readString(tour).contains("TOUR_SECTION\n4\n3\n2\n1\n-1\nEOF\n"));
    }

    @Test
    void interruptionBeforeAnyPathSaysSoInOneLineWritesNoFileAndKeepsTheJsonWhole() {
        Path tour = folder.resolve("none.tour");
        RunLog json = jsonLog(new Options(), new OutputFile("--tour", tour.toString()));
        json.callBegins(1, 5489);
        assertEquals(Main.OK, json.finish(true));
        assertTrue(printed().startsWith("{\n  \"file\": \"square.tsp\","), printed());
        assertTrue(printed().endsWith("\"runs\": [\n  ],\n  \"runsFinished\": 0,\n"
                                      + "  \"interrupted\": true,\n  \"unfinished\": null,\n"
                                      + "  \"best\": null\n}\n"), printed());
        assertTrue(Files.notExists(tour));

        out.reset();
        errBytes.reset();
        Options options = new Options();
        log(new TextReport(output, SQUARE, options, Double.NaN), options, null).finish(true);
        assertEquals("", printed());
        assertEquals("kestro: interrupted before the first colony returned: no path exists yet\n",
                     errBytes.toString(StandardCharsets.UTF_8));
    }

    /** The call cut short holds the shortest path: it is the best, and the counts agree. */
    private RunLog cutShortMultiStart(Options options, Report report, Path tour) {
        options.starts = 8;
        options.repeat = 2;
        options.improve = true;
        options.kicks = 50L;
        RunLog log = log(report, options, new OutputFile("--tour", tour.toString()));
        log.record(run(1, 5));
        log.callBegins(2, 1000);
        log.startEnded(start(3, 4, new int[] {0, 1, 2, 3}, 50, false));
        log.startEnded(start(1, 4, new int[] {1, 0, 2, 3}, 20, true));
        log.startEnded(start(2, 6, new int[] {2, 1, 0, 3}, 50, false));
        log.finish(true);
        return log;
    }

    @Test
    void anInterruptedMultiStartShowsItsBestEndedStartAndDrawsItWhenShorter() throws IOException {
        Options options = new Options();
        Path tour = folder.resolve("square.tour");
        cutShortMultiStart(options, new TextReport(output, SQUARE, options, Double.NaN), tour);

        assertTrue(printed().endsWith("interrupted: 1 of 2 runs finished\n"
            + "unfinished run 2: 3 of 8 starts had ended, best seed 1001, colony length 5, "
            + "length 4, kicks 20 (stopped)\ntour: 1 0 2 3\n"
            + "best: run 2 (unfinished), length 4\ntour: 1 0 2 3\n"), printed());
        assertTrue(Files.readString(tour).contains("TOUR_SECTION\n2\n1\n3\n4\n-1\n"),
                   "the file holds the shorter, unfinished path");
    }

    @Test
    void anInterruptedJsonCountsOnlyEndedStartsAndItsBestIsTheShortestOfAll() {
        Options options = new Options();
        cutShortMultiStart(options,
                           new JsonReport(output, "square.tsp", SQUARE, options, Double.NaN),
                           folder.resolve("square.tour"));

        String unfinished = "{\"run\": 2, \"seed\": 1000, \"startsEnded\": 3, "
            + "\"stopped\": [{\"seed\": 1001, \"kicks\": 20}], \"bestSeed\": 1001, "
            + "\"bestImproved\": true, \"bestKicks\": 20, \"colonyLength\": 5, \"length\": 4, \"bestStartLength\": 4, "
            + "\"nextSeed\": null, "
            + "\"tour\": [1, 0, 2, 3]}";
        assertTrue(printed().endsWith("\"runsFinished\": 1,\n  \"interrupted\": true,\n"
                                      + "  \"unfinished\": " + unfinished + ",\n  \"best\": "
                                      + unfinished + "\n}\n"), printed());
    }

    @Test
    void anInterruptionWaitsForTheStartBeingImprovedToHandInItsPath() throws Exception {
        Options options = new Options();
        options.improve = true;
        RunLog log = log(new TextReport(output, SQUARE, options, Double.NaN), options, null);
        log.callBegins(1, 1000);
        log.progress(view(new StartProgress(0, 1000, false, Duration.ofSeconds(1), 9, 3, 8)));
        Thread handIn = new Thread(() -> {
            sleep(200);
            log.startEnded(start(0, 4, new int[] {0, 1, 2, 3}, 3, true));
            log.progress(view());
        });
        handIn.start();

        log.finishInterrupted();

        handIn.join();
        assertTrue(printed().contains("\ninterrupted: the best path so far\ntour: 0 1 2 3\n"
                                      + "length: 4\n"), printed());
    }

    /**
     * The chain's thread records the stopped call and finishes before the waiting interruption
     * gets its turn: the report still says that an interruption, not a time limit, stopped it.
     */
    @Test
    void aCallRecordedWhileAnInterruptionWaitsEndsAsAnInterruptedOne() throws Exception {
        Options options = new Options();
        options.improve = true;
        options.kicks = 50L;
        options.starts = 8;
        RunLog log = log(new TextReport(output, SQUARE, options, Double.NaN), options, null);
        log.callBegins(1, 1000);
        log.progress(view(new StartProgress(0, 1000, false, Duration.ofSeconds(1), 9, 3, 8)));
        Thread interruption = new Thread(log::finishInterrupted);
        interruption.start();
        while (interruption.getState() != Thread.State.TIMED_WAITING) {
            Thread.onSpinWait();
        }
        StartResult stopped = start(0, 4, new int[] {0, 1, 2, 3}, 3, true);
        log.record(new RunResult(1, 1000, 3, stopped, List.of(stopped), stopped.path(), 7, true));
        log.finish(false);

        interruption.join();
        assertTrue(printed().contains("\ninterrupted: the best path so far\ntour: 0 1 2 3\n"
                                      + "length: 4\n"), printed());
        assertTrue(printed().contains("\nstarts: 3 of 8 starts ran before the interruption, "),
                   printed());
        assertTrue(printed().contains("\nkicks: 3 of 50, stopped by the interruption\n"),
                   printed());
    }

    /**
     * The stop lets the chain's thread record its call and finish, all of it, before the
     * interruption goes on: that finish must still be an interrupted one, in the text (a chain
     * and a single call) and in the JSON.
     */
    @ParameterizedTest
    @CsvSource({"text, 10, interrupted: 1 of 10 runs finished",
                "text, 1, kicks: 3 of 50, stopped by the interruption",
                "json, 10, \"interrupted\": true"})
    void theChainFinishingBetweenTheStopAndTheInterruptionsFinishEndsAsAnInterruption(
        String format, int repeat, String expected) {
        Options options = new Options();
        options.repeat = repeat;
        options.kicks = 50L;
        options.improve = true;
        RunLog log = format.equals("json") ? jsonLog(options, null)
                   : log(new TextReport(output, SQUARE, options, Double.NaN), options, null);
        log.callBegins(1, 1000);
        StartResult stopped = start(0, 4, new int[] {0, 1, 2, 3}, 3, true);

        log.interrupt(() -> {
            Thread chain = new Thread(() -> {
                log.record(new RunResult(1, 1000, 1, stopped, List.of(stopped), stopped.path(),
                                         7, true));
                log.finish(false);
            });
            chain.start();
            join(chain);
        });

        assertTrue(printed().contains(expected), printed());
        assertFalse(printed().contains("time limit"), printed());
    }

    private static void join(Thread thread) {
        try {
            thread.join();
        } catch (InterruptedException e) {
            throw new AssertionError(e);
        }
    }

    private static MultiStartProgress view(StartProgress... running) {
        return new MultiStartProgress(Duration.ofSeconds(1), Optional.empty(), 1, 1,
                                      running.length == 0 ? 1 : 0, 1, 100, OptionalDouble.empty(),
                                      List.of(running));
    }

    private static void sleep(long millis) {
        try {
            Thread.sleep(millis);
        } catch (InterruptedException e) {
            Thread.currentThread().interrupt();
        }
    }

    @Test
    void equallyShortLaterCallDoesNotReplaceTheBest() {
        Options options = new Options();
        options.repeat = 3;
        RunLog log = log(new TextReport(output, SQUARE, options, Double.NaN), options, null);
        log.record(run(1, 5));
        log.record(run(2, 4));
        log.record(run(3, 4));
        log.finish(false);
        assertTrue(printed().endsWith("best: run 2, length 4\ntour: 3 2 1 0\n"), printed());
    }
}
