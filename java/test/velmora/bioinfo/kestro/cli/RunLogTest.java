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
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.io.TempDir;
import velmora.bioinfo.kestro.OpenPath;
import velmora.bioinfo.kestro.StartResult;

/** Finishing a log, as an interruption does from another thread: once, well formed, the best. */
class RunLogTest {
    private static final Instance SQUARE = new Instance("square", 4, new double[16],
        new double[] {0, 1, 1, 0}, new double[] {0, 0, 1, 1});

    @TempDir
    Path folder;

    private final ByteArrayOutputStream out = new ByteArrayOutputStream();
    private final CheckedOutput output = new CheckedOutput(out);
    private final PrintStream err =
        new PrintStream(new ByteArrayOutputStream(), true, StandardCharsets.UTF_8);

    private static RunResult run(int run, double length) {
        return new RunResult(run, 100 + run, 1, 100 + run, new int[] {3, 2, 1, 0}, length, length,
                             101 + run);
    }

    private RunLog jsonLog(Options options, OutputFile tour) {
        return new RunLog(new JsonReport(output, "square.tsp", SQUARE, options), output, err,
                          SQUARE, null, tour);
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

        String json = out.toString(StandardCharsets.UTF_8);
        assertTrue(json.endsWith("\n  ],\n  \"runsFinished\": 2,\n  \"interrupted\": true,\n"
                                 + "  \"unfinished\": null,\n"
                                 + "  \"best\": {\"run\": 2, \"seed\": 102, \"startsRun\": 1, "
                                 + "\"bestSeed\": 102, \"colonyLength\": 2, \"length\": 2, "
                                 + "\"nextSeed\": 103, \"tour\": [3, 2, 1, 0]}\n}\n"), json);
        assertEquals(1, json.split("\"runsFinished\"", -1).length - 1, json);
        assertTrue(Files.readString(tour).contains("TOUR_SECTION\n4\n3\n2\n1\n-1\nEOF\n"));
    }

    @Test
    void interruptionBeforeAnyCallStillGivesAWholeDocumentAndNoFile() {
        Path tour = folder.resolve("none.tour");
        RunLog log = jsonLog(new Options(), new OutputFile("--tour", tour.toString()));
        assertEquals(Main.OK, log.finish(true));
        String json = out.toString(StandardCharsets.UTF_8);
        assertTrue(json.startsWith("{\n  \"file\": \"square.tsp\","), json);
        assertTrue(json.endsWith("\"runs\": [\n  ],\n  \"runsFinished\": 0,\n"
                                 + "  \"interrupted\": true,\n  \"unfinished\": null,\n"
                                 + "  \"best\": null\n}\n"), json);
        assertTrue(Files.notExists(tour));
    }

    @Test
    void interruptedMultiStartShowsItsBestFinishedStartAndDrawsItWhenShorter()
        throws IOException {
        Options options = new Options();
        options.starts = 8;
        options.repeat = 2;
        Path tour = folder.resolve("square.tour");
        RunLog log = new RunLog(new TextReport(output, SQUARE, options), output, err, SQUARE,
                                null, new OutputFile("--tour", tour.toString()));
        log.record(run(1, 5));
        log.startFinished(2, start(3, 4, new int[] {0, 1, 2, 3}));
        log.startFinished(2, start(1, 4, new int[] {1, 0, 2, 3}));
        log.startFinished(2, start(2, 6, new int[] {2, 1, 0, 3}));

        log.finish(true);

        String text = out.toString(StandardCharsets.UTF_8);
        assertTrue(text.endsWith("interrupted: 1 of 2 runs finished\n"
            + "unfinished run 2: 3 of 8 starts finished, best seed 1001, length 4\n"
            + "tour: 1 0 2 3\nbest: run 1, length 5\ntour: 3 2 1 0\n"), text);
        assertTrue(Files.readString(tour).contains("TOUR_SECTION\n2\n1\n3\n4\n-1\n"),
                   "the file holds the shorter, unfinished path");
    }

    private static StartResult start(int start, double length, int[] tour) {
        return new StartResult(start, 1000 + start, length, new OpenPath(tour, length, 7), 0,
            false);
    }

    @Test
    void equallyShortLaterCallDoesNotReplaceTheBest() {
        Options options = new Options();
        options.repeat = 3;
        RunLog log = new RunLog(new TextReport(output, SQUARE, options), output, err, SQUARE,
                                null, null);
        log.record(run(1, 5));
        log.record(run(2, 4));
        log.record(run(3, 4));
        log.finish(false);
        assertTrue(out.toString(StandardCharsets.UTF_8).endsWith(
            "best: run 2, length 4\ntour: 3 2 1 0\n"), out.toString(StandardCharsets.UTF_8));
    }
}
