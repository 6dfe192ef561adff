package velmora.bioinfo.kestro.cli;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.util.ArrayList;
import java.util.HashMap;
import java.util.List;
import java.util.Map;
import java.util.regex.Matcher;
import java.util.regex.Pattern;
import java.util.stream.IntStream;
import org.junit.jupiter.api.Test;
import velmora.bioinfo.kestro.OpenPath;
import velmora.bioinfo.kestro.StartResult;

/**
 * Node labels as a renderer draws them: each label's box is measured with the metrics of DejaVu
 * Sans, the widest of the common sans-serif faces, at the labels' 10 px.
 */
class SvgPlotTest {
    private static final double DIGIT_ADVANCE = 6.36;
    private static final double DIGIT_HEIGHT = 7.29;
    private static final Pattern LABEL = Pattern.compile("<text x=\"([-0-9.]+)\" y=\"([-0-9.]+)\">(\\d+)</text>");
    private static final Pattern NODE = Pattern.compile(
            "<circle cx=\"([-0-9.]+)\" cy=\"([-0-9.]+)\" r=\"[0-9.]+\" fill=\"\\w+\"><title>(\\d+)</title>");

    private record Box(double left, double top, double right, double bottom) {
        boolean intersects(Box other) {
            return left < other.right && other.left < right && top < other.bottom && other.top < bottom;
        }

        double centreX() {
            return (left + right) / 2;
        }

        double centreY() {
            return (top + bottom) / 2;
        }
    }

    /** Eight nodes in a 0.6-unit square, six in a row 0.3 apart, three almost on one spot, ten spread. */
    @Test
    void labelsInTightClustersNeitherOverlapNorStrayFromTheirNodes() {
        double[][] spread = {{90, 90}, {80, 20}, {5, 95}, {60, 80}, {95, 50}, {20, 40}, {70, 5},
            {40, 15}, {85, 65}, {15, 75}};
        List<double[]> points = new ArrayList<>();
        IntStream.range(0, 8).forEach(k -> points.add(new double[] {10 + 0.2 * (k % 3), 10 + 0.2 * (k / 3)}));
        IntStream.range(0, 6).forEach(k -> points.add(new double[] {50 + 0.3 * k, 40}));
        points.addAll(List.of(new double[] {30, 70}, new double[] {30.01, 70}, new double[] {30, 70.01}));
        points.addAll(List.of(spread));

        String svg = render(points);
        Map<Integer, Box> labels = labels(svg);
        Map<Integer, double[]> nodes = nodes(svg);

        List<Integer> numbers = new ArrayList<>(labels.keySet());
        for (int a = 0; a < numbers.size(); a++) {
            for (int b = a + 1; b < numbers.size(); b++) {
                Box first = labels.get(numbers.get(a));
                Box second = labels.get(numbers.get(b));
                assertFalse(first.intersects(second), "labels " + numbers.get(a) + " and " + numbers.get(b)
                        + " overlap: " + first + ", " + second);
            }
        }
        labels.forEach((number, box) -> {
            double[] node = nodes.get(number);
            assertTrue(Math.hypot(box.centreX() - node[0], box.centreY() - node[1]) < 20,
                    "label " + number + " " + box + " far from its node at " + node[0] + ", " + node[1]);
        });
        int hidden = points.size() - labels.size();
        assertTrue(hidden > 0 && hidden < 6, "labels left out: " + hidden);
        assertTrue(svg.contains(">labels: node numbers of the file, " + hidden + " hidden</text>"), svg);
        for (int number : new int[] {1, 9, 14, 15, 27}) {
            assertTrue(labels.containsKey(number), "the start, the end and a spread node keep their labels");
        }
    }

    /** A grid whose last node, the end, lies at the plot's upper right corner. */
    @Test
    void spreadNodesAreAllLabelledAtTheirUpperRightWhereThereIsRoom() {
        List<double[]> points = new ArrayList<>();
        IntStream.range(0, 20).forEach(k -> points.add(new double[] {10 * (k % 5), 10 * (k / 5)}));

        String svg = render(points);
        Map<Integer, Box> labels = labels(svg);
        Map<Integer, double[]> nodes = nodes(svg);

        assertEquals(20, labels.size());
        assertTrue(svg.contains(">labels: node numbers of the file</text>"), svg);
        labels.forEach((number, box) -> {
            double[] node = nodes.get(number);
            boolean upperRight = box.left > node[0] && box.bottom < node[1];
            assertEquals(number != 20, upperRight, "label " + number + " " + box);
        });
        assertTrue(labels.get(20).right < 800, "the end's label stays inside the plot");
    }

    private static String render(List<double[]> points) {
        int n = points.size();
        double[] east = points.stream().mapToDouble(p -> p[0]).toArray();
        double[] north = points.stream().mapToDouble(p -> p[1]).toArray();
        Instance instance = new Instance("fixture", n, new double[n * n], east, north, false);
        int[] tour = IntStream.range(0, n).toArray();
        StartResult start =
            new StartResult(0, 5489, 1.0, new OpenPath(tour, 1.0, 1), false, 0, false);
        return SvgPlot.render(instance,
            new RunResult(1, 5489, 1, start, List.of(), start.path(), 1, true));
    }

    private static Map<Integer, Box> labels(String svg) {
        Map<Integer, Box> labels = new HashMap<>();
        Matcher label = LABEL.matcher(svg.substring(svg.indexOf("<g font-size=\"10\"")));
        while (label.find()) {
            double x = Double.parseDouble(label.group(1));
            double y = Double.parseDouble(label.group(2));
            String number = label.group(3);
            Box box = new Box(x, y - DIGIT_HEIGHT, x + DIGIT_ADVANCE * number.length(), y);
            assertEquals(null, labels.put(Integer.parseInt(number), box), "label " + number + " twice");
        }
        return labels;
    }

    private static Map<Integer, double[]> nodes(String svg) {
        Map<Integer, double[]> nodes = new HashMap<>();
        Matcher node = NODE.matcher(svg);
        while (node.find()) {
            nodes.put(Integer.parseInt(node.group(3)),
                    new double[] {Double.parseDouble(node.group(1)), Double.parseDouble(node.group(2))});
        }
        return nodes;
    }
}
