package velmora.bioinfo.kestro.cli;

import java.util.Locale;

/**
 * Draws an open path over the nodes' positions, north up: a caption with the instance, n, the
 * length and the seed, a legend, every step as a line with an arrowhead halfway pointing the way
 * the path runs, the start green, the end red, and the file's 1-based node numbers when there
 * are few enough nodes to read them.
 */
final class SvgPlot {
    private static final double PLOT_SIZE = 800.0;
    private static final double MIN_WIDTH = 560.0;
    private static final double MARGIN = 20.0;
    private static final double CAPTION = 56.0;
    private static final int MAX_LABELLED_NODES = 100;
    private static final int CROWDED_NODES = 500;

    private final Instance instance;
    private final RunResult result;
    private final double minEast;
    private final double minNorth;
    private final double scale;
    private final double offset;
    private final double plotHeight;
    private final StringBuilder svg = new StringBuilder();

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
    }

    static String render(Instance instance, RunResult result) {
        return new SvgPlot(instance, result).draw();
    }

    private String draw() {
        double width = Math.max(MIN_WIDTH, 2 * MARGIN + (max(instance.east()) - minEast) * scale);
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
        return Printable.of(instance.name()) + ": " + instance.nodeCount()
            + " nodes, open path of length " + length + ", seed " + result.bestSeed();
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
            svg.append(format("<text x=\"%.1f\" y=\"44\">labels: node numbers of the file"
                + "</text>\n", MARGIN + 225));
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
            double radius = !color.equals("black") ? 5.0 : crowded() ? 1.5 : 2.5;
            svg.append(format("<circle cx=\"%.2f\" cy=\"%.2f\" r=\"%.1f\" fill=\"%s\">"
                + "<title>%d</title></circle>\n", x(node), y(node), radius, color, node + 1));
        }
        if (!labelsNodes()) {
            return;
        }
        svg.append("<g font-size=\"10\" fill=\"dimgray\">\n");
        for (int node = 0; node < instance.nodeCount(); node++) {
            svg.append(format("<text x=\"%.2f\" y=\"%.2f\">%d</text>\n", x(node) + 6,
                y(node) - 6, node + 1));
        }
        svg.append("</g>\n");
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
