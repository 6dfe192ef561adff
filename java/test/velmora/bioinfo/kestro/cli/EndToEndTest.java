package velmora.bioinfo.kestro.cli;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.Arrays;
import java.util.List;
import java.util.regex.Matcher;
import java.util.regex.Pattern;
import java.util.stream.IntStream;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.io.TempDir;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.CsvSource;

/** The command through the real native library, on the bundled examples. */
class EndToEndTest {
    static final Path EXAMPLES = Path.of(System.getProperty("kestro.examples", "examples"));
    static final Pattern RUN_LINE =
        Pattern.compile("run (\\d+): seed (\\d+), length (\\S+), next seed (\\d+)");

    @TempDir
    Path folder;

    static String example(String name) {
        return EXAMPLES.resolve(name).toString();
    }

    static int[] tourOf(String line) {
        assertTrue(line.startsWith("tour: "), line);
        return Arrays.stream(line.substring(6).split(" ")).mapToInt(Integer::parseInt).toArray();
    }

    static double measure(Instance instance, int[] tour) {
        double length = 0.0;
        for (int k = 1; k < tour.length; k++) {
            length += instance.distance(tour[k - 1], tour[k]);
        }
        return length;
    }

    private static void assertPermutation(int n, int[] tour) {
        int[] sorted = tour.clone();
        Arrays.sort(sorted);
        assertArrayEquals(IntStream.range(0, n).toArray(), sorted);
    }

    @ParameterizedTest
    @CsvSource(delimiter = '|', value = {
        "line10.tsp   | 81",
        "circle12.tsp | 572",
        "grid20.tsp   | 190",
        "matrix6.txt  | 61",
    })
    void defaultSettingsFindTheKnownOptimalOpenPath(String name, double optimum)
        throws IOException, ParseException {
        Instance instance = InstanceReader.read(Path.of(example(name)));
        assertTrue(Files.readString(Path.of(example(name)))
                       .contains("optimal open path length " + Numbers.format(optimum)));

        MainTest.Outcome outcome = MainTest.run(example(name));

        assertEquals(0, outcome.status(), outcome.err());
        List<String> lines = outcome.out().lines().toList();
        assertEquals(4, lines.size(), outcome.out());
        assertEquals(instance.name() + ": " + instance.nodeCount() + " nodes, printed as 0-based "
                     + "indices (" + instance.nodeWord() + " 1 of the file is 0)", lines.get(0));
        int[] tour = tourOf(lines.get(1));
        assertPermutation(instance.nodeCount(), tour);
        assertEquals("length: " + Numbers.format(optimum), lines.get(2));
        assertEquals(optimum, measure(instance, tour));
        assertTrue(lines.get(3).matches("next seed: \\d+"), lines.get(3));
    }

    @Test
    void repeatFollowsTheSeedChainAndEachCallCanBeReplayedFromItsSeed() {
        MainTest.Outcome chain = MainTest.run("--repeat", "3", "--iterationCount", "2",
                                              example("random200.tsp"));
        assertEquals(0, chain.status(), chain.err());
        List<String> lines = chain.out().lines().toList();
        assertEquals(9, lines.size(), chain.out());
        long expectedSeed = 5489;
        double bestLength = Double.MAX_VALUE;
        int bestRun = 0;
        for (int k = 0; k < 3; k++) {
            Matcher run = RUN_LINE.matcher(lines.get(1 + 2 * k));
            assertTrue(run.matches(), lines.get(1 + 2 * k));
            assertEquals(expectedSeed, Long.parseLong(run.group(2)));
            expectedSeed = Long.parseLong(run.group(4));
            double length = Double.parseDouble(run.group(3));
            if (length < bestLength) {
                bestLength = length;
                bestRun = k + 1;
            }
        }
        assertEquals("best: run " + bestRun + ", length " + Numbers.format(bestLength),
                     lines.get(7));
        assertEquals(lines.get(2 * bestRun), lines.get(8));

        Matcher second = RUN_LINE.matcher(lines.get(3));
        assertTrue(second.matches());
        MainTest.Outcome replay = MainTest.run("--seed", second.group(2), "--iterationCount",
                                               "2", example("random200.tsp"));
        assertEquals(List.of(lines.get(4), "length: " + second.group(3),
                             "next seed: " + second.group(4)),
                     replay.out().lines().skip(1).toList());
    }

    @Test
    void jsonStreamsEveryRunOnItsOwnLineThenTheBest() {
        MainTest.Outcome outcome = MainTest.run("--json", "--repeat", "2", example("asym8.atsp"));
        assertEquals(0, outcome.status(), outcome.err());
        String json = outcome.out();
        assertTrue(json.startsWith("{\n  \"file\": \"" + example("asym8.atsp") + "\""), json);
        assertTrue(json.contains("\n  \"name\": \"asym8\",\n  \"nodeCount\": 8,\n"
                                 + "  \"nodeNumbering\": \"0-based: tour entry i is node i + 1 "
                                 + "of the file\",\n"), json);
        assertTrue(json.contains("\"iterationCount\": 100, \"antCount\": 20, "
                                 + "\"initialPheromone\": 1.0E-8"), json);
        String run = "\\{\"run\": %s, \"seed\": \\d+, \"startsRun\": 1, \"stopped\": \\[\\], "
            + "\"bestSeed\": \\d+, \"bestImproved\": false, \"bestKicks\": 0, "
            + "\"colonyLength\": (\\d+), \"length\": \\1, \"nextSeed\": \\d+, "
            + "\"tour\": \\[[0-7, ]+\\]\\}";
        assertTrue(json.matches("(?s).*\"runs\": \\[\n    " + run.formatted("1") + ",\n    "
                                + run.formatted("2").replace("\\1", "\\2")
                                + "\n  \\],\n  \"runsFinished\": 2,\n  \"interrupted\": false,"
                                + "\n  \"unfinished\": null,"
                                + "\n  \"best\": \\{\"run\": [12], .*\\}\n\\}\n"), json);
    }

    /** A setting the library would refuse is refused in the option's own words. */
    @Test
    void refusedSettingNamesTheOptionAndTheRangeAndPrintsNothingElse() {
        for (String format : new String[] {"--repeat=1", "--json"}) {
            MainTest.Outcome outcome = MainTest.run(format, "--antCount", "0",
                                                    example("line10.tsp"));
            assertEquals(2, outcome.status());
            assertEquals("", outcome.out());
            assertEquals("kestro: --antCount needs a whole number in 1..2147483647, not '0' (see "
                         + "--help)\n", outcome.err());
        }
    }

    @Test
    void svgShowsCaptionLegendArrowsAndLabelsAlongTheBestPath() throws IOException {
        Path svg = folder.resolve("grid.svg");
        MainTest.Outcome outcome = MainTest.run("--svg", svg.toString(), example("grid20.tsp"));
        assertEquals(0, outcome.status(), outcome.err());
        String drawing = Files.readString(svg);
        assertTrue(drawing.startsWith("<svg xmlns=\"http://www.w3.org/2000/svg\""), drawing);
        assertTrue(drawing.contains(">grid20: 20 nodes, open path of length 190, seed 5489</text>"),
                   drawing);
        assertTrue(drawing.contains(">start</text>") && drawing.contains(">end</text>")
                   && drawing.contains(">direction</text>"), drawing);
        assertEquals(19 + 2, count(drawing, "<path d=\"M"),
                     "a path per step, the legend's arrow and the arrowhead");
        assertEquals(20 + 2, count(drawing, "<circle cx=\""),
                     "every node and the legend's two markers");
        for (int label = 1; label <= 20; label++) {
            assertTrue(drawing.contains("\">" + label + "</text>"), "label " + label);
        }
        assertTrue(drawing.endsWith("</svg>\n"));
    }

    private static int count(String text, String part) {
        return text.split(Pattern.quote(part), -1).length - 1;
    }

    @Test
    void tourFileReadsBackAsThePrintedPathInTsplibNumbers() throws IOException {
        Path tourFile = folder.resolve("circle.tour");
        MainTest.Outcome outcome = MainTest.run("--tour", tourFile.toString(),
                                                example("circle12.tsp"));
        assertEquals(0, outcome.status(), outcome.err());
        int[] printed = tourOf(outcome.out().lines().toList().get(1));

        List<String> lines = Files.readAllLines(tourFile);
        assertEquals("NAME : circle12.tour", lines.get(0));
        assertTrue(lines.get(1).startsWith("COMMENT : open path of length 572"), lines.get(1));
        assertEquals(List.of("TYPE : TOUR", "DIMENSION : 12", "TOUR_SECTION"),
                     lines.subList(2, 5));
        int end = lines.indexOf("-1");
        int[] ids = lines.subList(5, end).stream().mapToInt(Integer::parseInt).toArray();
        assertArrayEquals(Arrays.stream(printed).map(node -> node + 1).toArray(), ids);
        assertEquals(List.of("EOF"), lines.subList(end + 1, lines.size()));
    }
}
