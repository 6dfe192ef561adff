package velmora.bioinfo.kestro.cli;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.io.IOException;
import java.nio.file.Path;
import java.util.List;
import java.util.regex.Matcher;
import java.util.regex.Pattern;
import org.junit.jupiter.api.Test;

/** --improve, --kicks, --starts, --threads, --time-limit and --progress on a bundled example. */
class MultiStartCommandTest {
    private static final String RANDOM200 = EndToEndTest.example("random200.tsp");
    private static final Pattern STARTS = Pattern.compile(
        "starts: (\\d+) starts ran, seeds (\\d+) to (\\d+), best seed (\\d+)"
        + "(?: \\(alone: length (\\d+)\\))?");
    private static final Pattern BOUND = Pattern.compile(
        "lower bound: (\\d+) \\(the path is at most (\\d+\\.\\d\\d) % above an optimal one\\)");

    private static MainTest.Outcome solve(String... args) {
        MainTest.Outcome outcome = MainTest.run(args);
        assertEquals(0, outcome.status(), outcome.err());
        return outcome;
    }

    private static List<String> lines(MainTest.Outcome outcome) {
        return outcome.out().lines().toList();
    }

    @Test
    void bestStartDoesNotDependOnThreadsAndReplaysFromItsSeedAlone() {
        String[] settings = {"--iterationCount", "5", "--starts", "6", RANDOM200};
        MainTest.Outcome one = solve(concat(new String[] {"--threads", "1"}, settings));
        MainTest.Outcome four = solve(concat(new String[] {"--threads", "4"}, settings));
        assertEquals(one.out(), four.out());

        List<String> lines = lines(one);
        Matcher starts = STARTS.matcher(lines.get(3));
        assertTrue(starts.matches(), one.out());
        assertEquals(List.of("6", "5489", "5494"),
                     List.of(starts.group(1), starts.group(2), starts.group(3)));
        List<String> alone = lines(solve("--iterationCount", "5", "--seed", starts.group(4),
                                         RANDOM200));
        assertEquals(lines.subList(1, 3), alone.subList(1, 3));
    }

    @Test
    void improvedPathIsShorterThanItsColonysMeasuredRightAndReplaysFromTheBestSeed()
        throws IOException, ParseException {
        Instance instance = InstanceReader.read(Path.of(RANDOM200));
        List<String> lines = lines(solve("--improve", "--kicks", "20", "--starts", "3",
                                         "--iterationCount", "10", RANDOM200));
        int[] tour = EndToEndTest.tourOf(lines.get(1));
        double length = Double.parseDouble(lines.get(2).substring("length: ".length()));
        double colony = Double.parseDouble(lines.get(3).substring("colony length: ".length()));
        assertEquals(EndToEndTest.measure(instance, tour), length);
        assertTrue(length < colony, lines.get(2) + " " + lines.get(3));

        Matcher starts = STARTS.matcher(lines.get(4));
        assertTrue(starts.matches(), lines.get(4));
        String bestSeed = starts.group(4);
        List<String> colonyAlone = lines(solve("--iterationCount", "10", "--seed", bestSeed,
                                               RANDOM200));
        assertEquals("length: " + Numbers.format(colony), colonyAlone.get(2));
        List<String> replay = lines(solve("--improve", "--kicks", "20", "--iterationCount", "10",
                                          "--seed", bestSeed, RANDOM200));
        String alone = starts.group(5) == null ? lines.get(2) : "length: " + starts.group(5);
        assertEquals(List.of(alone, lines.get(3)), replay.subList(2, 4));
    }

    /**
     * The starts' paths recombine into one no longer than the best start's: the line of the
     * starts gives the best start's own length when the recombined path is shorter.
     */
    @Test
    void theStartsRecombineIntoAPathNoLongerThanTheBestStartsAndSayWhenShorter()
        throws IOException, ParseException {
        Instance instance = InstanceReader.read(Path.of(RANDOM200));
        List<String> lines = lines(solve("--improve", "--starts", "12", "--iterationCount", "3",
                                         "--antCount", "4", RANDOM200));
        double length = Double.parseDouble(lines.get(2).substring("length: ".length()));
        assertEquals(EndToEndTest.measure(instance, EndToEndTest.tourOf(lines.get(1))), length);
        Matcher starts = STARTS.matcher(lines.get(4));
        assertTrue(starts.matches(), lines.get(4));
        List<String> best = lines(solve("--improve", "--iterationCount", "3", "--antCount", "4",
                                        "--seed", starts.group(4), RANDOM200));
        double alone = Double.parseDouble(best.get(2).substring("length: ".length()));
        assertTrue(length <= alone, length + " after " + alone);
        assertEquals(length < alone ? Numbers.format(alone) : null, starts.group(5));
    }

    /** --bound prints a bound no longer than the path, and the path's gap above it. */
    @Test
    void theLowerBoundComesWithTheGapOfThePathFound() {
        List<String> lines = lines(solve("--bound", "--improve", "--kicks", "50", RANDOM200));
        double length = Double.parseDouble(lines.get(2).substring("length: ".length()));
        Matcher bound = BOUND.matcher(lines.get(3));
        assertTrue(bound.matches(), lines.get(3));
        double lowerBound = Double.parseDouble(bound.group(1));
        assertTrue(lowerBound <= length && lowerBound > 0.97 * length, lines.get(3));
        assertEquals(String.format("%.2f", 100 * (length - lowerBound) / lowerBound),
                     bound.group(2));

        String json = solve("--json", "--bound", RANDOM200).out();
        assertTrue(json.contains("\"lowerBound\": " + bound.group(1) + ",\n"), json);
        assertTrue(json.contains("\"gapPercent\": "), json);
    }

    @Test
    void jsonGivesColonyAndImprovedLengthOfEveryRun() {
        String json = solve("--json", "--improve", "--starts", "2", "--iterationCount", "10",
                            RANDOM200).out();
        assertTrue(json.contains("\"starts\": 2, \"improve\": true, \"kicks\": 0, "
                                 + "\"timeLimit\": null}"), json);
        Matcher best = Pattern.compile("\"best\": \\{\"run\": 1, \"seed\": 5489, "
            + "\"startsRun\": 2, \"stopped\": \\[\\], \"bestSeed\": (5489|5490), "
            + "\"bestImproved\": true, \"bestKicks\": 0, \"colonyLength\": (\\d+), "
            + "\"length\": (\\d+), ")
            .matcher(json);
        assertTrue(best.find(), json);
        assertTrue(Double.parseDouble(best.group(3)) < Double.parseDouble(best.group(2)), json);
    }

    @Test
    void chainGoesOnFromStartZeroSoThatStartsOnlyAddColoniesBesideEachCall() {
        List<String> plain = lines(solve("--iterationCount", "3", "--repeat", "3", RANDOM200));
        List<String> started = lines(solve("--iterationCount", "3", "--repeat", "3", "--starts",
                                           "3", RANDOM200));
        Pattern plainSeed = Pattern.compile("run (\\d): seed (\\d+), .*");
        Pattern startSeeds = Pattern.compile("run (\\d): seeds (\\d+) to \\d+, best seed \\d+ "
                                             + "\\(3 starts ran\\), .*");
        for (int k = 1; k <= 5; k += 2) {
            Matcher expected = plainSeed.matcher(plain.get(k));
            Matcher actual = startSeeds.matcher(started.get(k));
            assertTrue(expected.matches() && actual.matches(), started.get(k));
            assertEquals(expected.group(2), actual.group(2));
        }
    }

    @Test
    void zeroTimeLimitRunsStartZeroOfTheFirstCallOnlyAndSaysSo() {
        List<String> lines = lines(solve("--iterationCount", "2", "--starts", "1000000",
                                         "--repeat", "3", "--time-limit", "0", RANDOM200));
        assertTrue(lines.get(1).matches("run 1: seed 5489, best seed 5489 \\(1 of "
                                        + "1000000 starts ran before the time limit\\), .*"),
                   lines.get(1));
        assertEquals("time limit reached: 1 of 3 runs finished", lines.get(3));
    }

    @Test
    void progressGoesToStandardErrorPerStartAndCallOnlyWhenAsked() {
        MainTest.Outcome quiet = solve("--iterationCount", "2", "--starts", "3", "--repeat", "2",
                                       RANDOM200);
        assertEquals("", quiet.err());
        MainTest.Outcome shown = solve("--progress", "--iterationCount", "2", "--starts", "3",
                                       "--repeat", "2", RANDOM200);
        assertEquals(quiet.out(), shown.out());
        // Lines of where a run stands come at most once a second, and this run is quicker.
        List<String> progress = shown.err().lines()
            .filter(line -> line.matches("kestro: run \\d(, start | of \\d \\(seed ).*"))
            .toList();
        assertEquals(8, progress.size(), shown.err());
        assertTrue(progress.stream().filter(line -> line.matches(
            "kestro: run [12], start [123] of 3 \\(seed \\d+\\): length \\d+, best so far \\d+"))
            .count() == 6, shown.err());
        assertTrue(progress.get(7).matches(
            "kestro: run 2 of 2 \\(seed \\d+\\): length \\d+, best so far \\d+"), shown.err());
    }

    private static String[] concat(String[] first, String[] second) {
        String[] both = java.util.Arrays.copyOf(first, first.length + second.length);
        System.arraycopy(second, 0, both, first.length, second.length);
        return both;
    }
}
