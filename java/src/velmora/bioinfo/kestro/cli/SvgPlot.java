package velmora.bioinfo.kestro.cli;

import java.util.ArrayList;
import java.util.List;
import java.util.Locale;

/**
 * Draws an open path over the nodes' positions, north up: a caption with the instance, n, the
 * length and the seed, a legend, every step as a line with an arrowhead halfway pointing the way
 * the path runs, the start green, the end red, and the file's 1-based node numbers when there
 * are few enough nodes to read them. A number goes beside its node where it covers no other
 * number, or is left out (the legend says how many; every node shows its number on hover).
 */
final class SvgPlot {
    private static final double PLOT_SIZE = 800.0;
    private static final double MIN_WIDTH = 560.0;
    private static final double MARGIN = 20.0;
    private static final double CAPTION = 56.0;
    private static final int MAX_LABELLED_NODES = 100;
    private static final int CROWDED_NODES = 500;
    private static final double LABEL_FONT = 10.0;
    // A label's box: a digit advances at most 0.64 em in the common sans-serif faces (DejaVu
    // Sans, the widest, 0.636 em) and rises about 0.73 em above the baseline.
    private static final double DIGIT_WIDTH = 0.64 * LABEL_FONT;
    private static final double LABEL_RISE = 0.75 * LABEL_FONT;
    private static final double LABEL_CLEARANCE = 1.0;
    private static final double LABEL_GAP = 3.5;

    private final Instance instance;
    private final RunResult result;
    private final double minEast;
    private final double minNorth;
    private final double scale;
    private final double offset;
    private final double plotHeight;
    private final double width;
    private final StringBuilder svg = new StringBuilder();
    private final Box[] labels;
    private final int labelsLeftOut;

    private SvgPlot(Instance instance, RunResult result) {
        this.instance = instance;
        this.result = result;
        double[] east = instance.east();
        double[] north = instance.north();
        minEast = min(east);
        minNorth = min(north);
        double eastSpan = max(east) - minEast;
        double northSpan = max(north) - minNorth;
        double span = Math.max(eastSpan, northSpan);
        scale = span > 0 ? (PLOT_SIZE - 2 * MARGIN) / span : 1.0;
        offset = Math.max(0.0, (MIN_WIDTH - 2 * MARGIN - eastSpan * scale) / 2);
        plotHeight = 2 * MARGIN + northSpan * scale;
        width = Math.max(MIN_WIDTH, 2 * MARGIN + eastSpan * scale);
        labels = labelsNodes() ? placeLabels() : new Box[0];
        int placed = 0;
        for (Box label : labels) {
            placed += label == null ? 0 : 1;
        }
        labelsLeftOut = labels.length - placed;
    }

    static String render(Instance instance, RunResult result) {
        return new SvgPlot(instance, result).draw();
    }

    private String draw() {
        double height = CAPTION + plotHeight;
        svg.append(format("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%.1f\" "
            + "height=\"%.1f\" viewBox=\"0 0 %.1f %.1f\" font-family=\"sans-serif\">\n",
            width, height, width, height));
        svg.append("<title>").append(escape(caption())).append("</title>\n");
        svg.append("<defs><marker id=\"arrow\" viewBox=\"0 0 10 10\" refX=\"5\" refY=\"5\" "
            + "markerWidth=\"").append(arrowSize()).append("\" markerHeight=\"")
            .append(arrowSize()).append("\" orient=\"auto\"><path d=\"M0,0 L10,5 L0,10 z\" "
            + "fill=\"steelblue\"/></marker></defs>\n");
        svg.append("<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n");
        drawCaption();
        drawSteps();
        drawNodes();
        return svg.append("</svg>\n").toString();
    }

    private String caption() {
        String length = Numbers.format(result.length());
        if (result.colonyLength() != result.length()) {
            length += " (colony " + Numbers.format(result.colonyLength()) + ")";
        }
        return Printable.of(instance.name()) + ": " + instance.nodesText()
            + ", open path of length " + length + ", seed " + result.bestSeed();
    }

    private void drawCaption() {
        svg.append(format("<text x=\"%.1f\" y=\"22\" font-size=\"15\">", MARGIN))
            .append(escape(caption())).append("</text>\n");
        svg.append("<g font-size=\"12\">\n");
        svg.append(format("<circle cx=\"%.1f\" cy=\"40\" r=\"5\" fill=\"green\"/>", MARGIN + 5));
        svg.append(format("<text x=\"%.1f\" y=\"44\">start</text>\n", MARGIN + 14));
        svg.append(format("<circle cx=\"%.1f\" cy=\"40\" r=\"5\" fill=\"red\"/>", MARGIN + 65));
        svg.append(format("<text x=\"%.1f\" y=\"44\">end</text>\n", MARGIN + 74));
        svg.append(format("<path d=\"M%.1f,40 L%.1f,40 L%.1f,40\" stroke=\"steelblue\" "
            + "stroke-width=\"1.5\" marker-mid=\"url(#arrow)\"/>", MARGIN + 115, MARGIN + 130,
            MARGIN + 145));
        svg.append(format("<text x=\"%.1f\" y=\"44\">direction</text>\n", MARGIN + 152));
        if (labelsNodes()) {
            String leftOut = labelsLeftOut == 0 ? "" : ", " + labelsLeftOut + " hidden";
            svg.append(format("<text x=\"%.1f\" y=\"44\">labels: node numbers of the file%s"
                + "</text>\n", MARGIN + 225, leftOut));
        }
        svg.append("</g>\n");
    }

    /** One path per step, through its midpoint, where the marker sits along the step. */
    private void drawSteps() {
        svg.append("<g fill=\"none\" stroke=\"steelblue\" stroke-width=\"1.5\" "
            + "marker-mid=\"url(#arrow)\">\n");
        int[] tour = result.tour();
        for (int k = 1; k < tour.length; k++) {
            double x1 = x(tour[k - 1]);
            double y1 = y(tour[k - 1]);
            double x2 = x(tour[k]);
            double y2 = y(tour[k]);
            svg.append(format("<path d=\"M%.2f,%.2f L%.2f,%.2f L%.2f,%.2f\"/>\n", x1, y1,
                (x1 + x2) / 2, (y1 + y2) / 2, x2, y2));
        }
        svg.append("</g>\n");
    }

    private void drawNodes() {
        int[] tour = result.tour();
        for (int node = 0; node < instance.nodeCount(); node++) {
            String color = node == tour[0] ? "green"
                         : node == tour[tour.length - 1] ? "red" : "black";
            svg.append(format("<circle cx=\"%.2f\" cy=\"%.2f\" r=\"%.1f\" fill=\"%s\">"
                + "<title>%d</title></circle>\n", x(node), y(node), radius(node), color, node + 1));
        }
        if (!labelsNodes()) {
            return;
        }
        svg.append(format("<g font-size=\"%.0f\" fill=\"dimgray\">\n", LABEL_FONT));
        for (int node = 0; node < labels.length; node++) {
            if (labels[node] != null) {
                svg.append(format("<text x=\"%.2f\" y=\"%.2f\">%d</text>\n",
                    labels[node].left + LABEL_CLEARANCE, labels[node].bottom - LABEL_CLEARANCE,
                    node + 1));
            }
        }
        svg.append("</g>\n");
    }

    private double radius(int node) {
        int[] tour = result.tour();
        boolean endpoint = node == tour[0] || node == tour[tour.length - 1];
        return endpoint ? 5.0 : crowded() ? 1.5 : 2.5;
    }

    /** A rectangle of the drawing, y downwards. */
    private record Box(double left, double top, double right, double bottom) {
        boolean intersects(Box other) {
            return left < other.right && other.left < right && top < other.bottom
                && other.top < bottom;
        }
    }

    /**
     * Gives each node, the start and the end first and then in file order, the first of eight
     * places around it whose label stays inside the plot and covers no label placed before;
     * among those, a place that covers no other node wins. A node without such a place gets
     * no label (null).
     */
    private Box[] placeLabels() {
        int n = instance.nodeCount();
        int[] tour = result.tour();
        Box[] marks = new Box[n];
        for (int node = 0; node < n; node++) {
            double r = radius(node);
            marks[node] = new Box(x(node) - r, y(node) - r, x(node) + r, y(node) + r);
        }
        List<Integer> order = new ArrayList<>(List.of(tour[0], tour[tour.length - 1]));
        for (int node = 0; node < n; node++) {
            if (node != tour[0] && node != tour[tour.length - 1]) {
                order.add(node);
            }
        }
        Box[] placed = new Box[n];
        List<Box> taken = new ArrayList<>();
        for (int node : order) {
            if (placed[node] != null) {
                continue;
            }
            Box chosen = null;
            for (Box place : labelPlaces(node)) {
                if (!insidePlot(place) || taken.stream().anyMatch(place::intersects)) {
                    continue;
                }
                if (!coversAnotherNode(place, node, marks)) {
                    chosen = place;
                    break;
                }
                if (chosen == null) {
                    chosen = place;
                }
            }
            if (chosen != null) {
                placed[node] = chosen;
                taken.add(chosen);
            }
        }
        return placed;
    }

    /**
     * The label's boxes at the node's upper right, lower right, upper left, lower left, right,
     * left, top and bottom, in this order of preference.
     */
    private List<Box> labelPlaces(int node) {
        double textWidth = DIGIT_WIDTH * Integer.toString(node + 1).length();
        double gap = radius(node) + LABEL_GAP;
        double right = x(node) + gap;
        double left = x(node) - gap - textWidth;
        double centred = x(node) - textWidth / 2;
        double above = y(node) - gap;
        double below = y(node) + gap + LABEL_RISE;
        double level = y(node) + LABEL_RISE / 2;
        double[][] baselines = {
            {right, above}, {right, below}, {left, above}, {left, below},
            {right, level}, {left, level}, {centred, above}, {centred, below},
        };
        List<Box> places = new ArrayList<>(baselines.length);
        for (double[] start : baselines) {
            places.add(new Box(start[0] - LABEL_CLEARANCE, start[1] - LABEL_RISE - LABEL_CLEARANCE,
                start[0] + textWidth + LABEL_CLEARANCE, start[1] + LABEL_CLEARANCE));
        }
        return places;
    }

    private boolean insidePlot(Box box) {
        return box.left >= 0 && box.right <= width && box.top >= CAPTION
            && box.bottom <= CAPTION + plotHeight;
    }

    private static boolean coversAnotherNode(Box box, int node, Box[] marks) {
        for (int other = 0; other < marks.length; other++) {
            if (other != node && box.intersects(marks[other])) {
                return true;
            }
        }
        return false;
    }

    private boolean labelsNodes() {
        return instance.nodeCount() <= MAX_LABELLED_NODES;
    }

    private String arrowSize() {
        return crowded() ? "3" : "6";
    }

    /** Nodes and arrowheads shrink on crowded maps, where steps are short. */
    private boolean crowded() {
        return instance.nodeCount() > CROWDED_NODES;
    }

    private double x(int node) {
        return MARGIN + offset + (instance.east()[node] - minEast) * scale;
    }

    private double y(int node) {
        return CAPTION + plotHeight - MARGIN - (instance.north()[node] - minNorth) * scale;
    }

    private static String format(String pattern, Object... values) {
        return String.format(Locale.ROOT, pattern, values);
    }

    /** XML text: markup characters escaped. */
    private static String escape(String text) {
        return text.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;");
    }

    private static double min(double[] values) {
        double least = values[0];
        for (double v : values) {
            least = Math.min(least, v);
        }
        return least;
    }

    private static double max(double[] values) {
        double most = values[0];
        for (double v : values) {
            most = Math.max(most, v);
        }
        return most;
    }
}
