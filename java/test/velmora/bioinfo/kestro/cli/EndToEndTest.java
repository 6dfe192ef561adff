package velmora.bioinfo.kestro.cli;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertTrue;
import static org.junit.jupiter.api.Assumptions.assumeTrue;

import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.Arrays;
import java.util.List;
import java.util.regex.Matcher;
import java.util.regex.Pattern;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.io.TempDir;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.CsvSource;

/** The command through the real native library, on the bundled examples. */
class EndToEndTest {
    private static final Path EXAMPLES = Path.of(System.getProperty("kestro.examples", "examples"));
    private static final Pattern RUN_LINE =
        Pattern.compile("run (\\d+): seed (\\d+), length (\\S+), next seed (\\d+)");

    @TempDir
    Path folder;

    private static String example(String name) {
        return EXAMPLES.resolve(name).toString();
    }

    private static int[] tourOf(String line) {
        assertTrue(line.startsWith("tour: "), line);
        return Arrays.stream(line.substring(6).split(" ")).mapToInt(Integer::parseInt).toArray();
    }

    private static double measure(Instance instance, int[] tour) {
        double length = 0.0;
        for (int k = 1; k < tour.length; k++) {
            length += instance.distance(tour[k], tour[k - 1]);
        }
        return length;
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
        assertEquals(3, lines.size(), outcome.out());
        int[] tour = tourOf(lines.get(0));
        int[] sorted = tour.clone();
        Arrays.sort(sorted);
        assertArrayEquals(java.util.stream.IntStream.range(0, instance.nodeCount()).toArray(),
                          sorted);
        assertEquals("length: " + Numbers.format(optimum), lines.get(1));
        assertEquals(optimum, measure(instance, tour));
        assertTrue(lines.get(2).matches("next seed: \\d+"), lines.get(2));
    }

    @Test
    void repeatFollowsTheSeedChainAndEachCallCanBeReplayedFromItsSeed() {
        MainTest.Outcome chain = MainTest.run("--repeat", "3", "--iterationCount", "2",
                                              example("random200.tsp"));
        assertEquals(0, chain.status(), chain.err());
        List<String> lines = chain.out().lines().toList();
        assertEquals(8, lines.size(), chain.out());
        long expectedSeed = 5489;
        double bestLength = Double.MAX_VALUE;
        int bestRun = 0;
        for (int k = 0; k < 3; k++) {
            Matcher run = RUN_LINE.matcher(lines.get(2 * k));
            assertTrue(run.matches(), lines.get(2 * k));
            assertEquals(expectedSeed, Long.parseLong(run.group(2)));
            expectedSeed = Long.parseLong(run.group(4));
            double length = Double.parseDouble(run.group(3));
            if (length < bestLength) {
                bestLength = length;
                bestRun = k + 1;
            }
        }
        assertEquals("best: run " + bestRun + ", length " + Numbers.format(bestLength),
                     lines.get(6));
        assertEquals(lines.get(2 * bestRun - 1), lines.get(7));

        Matcher second = RUN_LINE.matcher(lines.get(2));
        assertTrue(second.matches());
        MainTest.Outcome replay = MainTest.run("--seed", second.group(2), "--iterationCount",
                                               "2", example("random200.tsp"));
        assertEquals(List.of(lines.get(3), "length: " + second.group(3),
                             "next seed: " + second.group(4)),
                     replay.out().lines().toList());
    }

    @Test
    void jsonCarriesEveryRunAndTheBest() {
        MainTest.Outcome outcome = MainTest.run("--json", "--repeat", "2", example("asym8.atsp"));
        assertEquals(0, outcome.status(), outcome.err());
        String json = outcome.out();
        assertTrue(json.startsWith("{\n  \"file\": \"" + example("asym8.atsp") + "\""), json);
        assertTrue(json.contains("\"name\": \"asym8\""), json);
        assertTrue(json.contains("\"nodeCount\": 8"), json);
        assertTrue(json.contains("\"iterationCount\": 100, \"antCount\": 20, "
                                 + "\"initialPheromone\": 1.0E-8"), json);
        assertTrue(json.matches("(?s).*\"runs\": \\[\n    \\{\"run\": 1, \"seed\": 5489, "
                                + "\"length\": \\d+, \"nextSeed\": \\d+, "
                                + "\"tour\": \\[[0-7, ]+\\]\\},"
                                + "\n    \\{\"run\": 2, .*\n  \\],\n  \"best\": \\{\"run\": [12], "
                                + ".*\\}\n\\}\n"), json);
    }

    @Test
    void refusedSettingPrintsTheLibraryMessage() {
        MainTest.Outcome outcome = MainTest.run("--antCount", "0", example("line10.tsp"));
        assertEquals(2, outcome.status());
        assertEquals("", outcome.out());
        assertEquals(1, outcome.err().lines().count(), outcome.err());
        assertTrue(outcome.err().startsWith("kestro: ") && outcome.err().contains("antCount"),
                   outcome.err());
    }

    @Test
    void svgDrawsTheBestPathThroughEveryNode() throws IOException {
        Path svg = folder.resolve("grid.svg");
        MainTest.Outcome outcome = MainTest.run("--svg", svg.toString(), example("grid20.tsp"));
        assertEquals(0, outcome.status(), outcome.err());
        String drawing = Files.readString(svg);
        assertTrue(drawing.startsWith("<svg xmlns=\"http://www.w3.org/2000/svg\""), drawing);
        Matcher points = Pattern.compile("points=\"([^\"]*)\"").matcher(drawing);
        assertTrue(points.find());
        assertEquals(20, points.group(1).split(" ").length);
        assertEquals(20, drawing.split("<circle ").length - 1);
        assertTrue(drawing.endsWith("</svg>\n"));
    }

    @Test
    void jarRunsAsACommandAndReportsBadFilesWithoutAStackTrace()
        throws IOException, InterruptedException {
        String jar = System.getProperty("kestro.jar");
        assumeTrue(jar != null, "kestro.jar is not set");
        String java = Path.of(System.getProperty("java.home"), "bin", "java").toString();

        Process good = new ProcessBuilder(java, "-jar", jar, example("line10.tsp")).start();
        String out = new String(good.getInputStream().readAllBytes(), StandardCharsets.UTF_8);
        assertEquals(0, good.waitFor());
        assertTrue(out.startsWith("tour: ") && out.contains("\nlength: 81\n"), out);

        Path bad = folder.resolve("bad.txt");
        Files.writeString(bad, "0 1\n1\n");
        Process refused = new ProcessBuilder(java, "-jar", jar, bad.toString()).start();
        String err = new String(refused.getErrorStream().readAllBytes(), StandardCharsets.UTF_8);
        assertEquals(2, refused.waitFor());
        assertEquals(bad + ":2: row has 1 numbers, expected 2 (one per row of the matrix)\n", err);
    }
}
