package velmora.bioinfo.kestro.cli;

import java.util.Locale;

/** Draws an open path over the nodes' positions: the path as a line, start green, end red. */
final class SvgPlot {
    private static final double SIZE = 800.0;
    private static final double MARGIN = 20.0;

    private SvgPlot() {
    }

    static String render(Instance instance, RunResult result) {
        double[] east = instance.east();
        double[] north = instance.north();
        double minEast = min(east);
        double minNorth = min(north);
        double span = Math.max(max(east) - minEast, max(north) - minNorth);
        double scale = span > 0 ? (SIZE - 2 * MARGIN) / span : 1.0;
        double width = 2 * MARGIN + (max(east) - minEast) * scale;
        double height = 2 * MARGIN + (max(north) - minNorth) * scale;

        StringBuilder svg = new StringBuilder();
        svg.append(format("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%.1f\" "
            + "height=\"%.1f\" viewBox=\"0 0 %.1f %.1f\">\n", width, height, width, height));
        svg.append("<title>").append(escape(instance.name())).append(": open path of length ")
            .append(Numbers.format(result.length())).append("</title>\n");
        svg.append("<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n");
        svg.append("<polyline fill=\"none\" stroke=\"steelblue\" stroke-width=\"1.5\" points=\"");
        int[] tour = result.tour();
        for (int k = 0; k < tour.length; k++) {
            double x = MARGIN + (east[tour[k]] - minEast) * scale;
            double y = height - MARGIN - (north[tour[k]] - minNorth) * scale;
            svg.append(k == 0 ? "" : " ").append(format("%.2f,%.2f", x, y));
        }
        svg.append("\"/>\n");
        for (int node = 0; node < instance.nodeCount(); node++) {
            double x = MARGIN + (east[node] - minEast) * scale;
            double y = height - MARGIN - (north[node] - minNorth) * scale;
            String color = node == tour[0] ? "green"
                         : node == tour[tour.length - 1] ? "red" : "black";
            double radius = color.equals("black") ? 2.5 : 5.0;
            svg.append(format("<circle cx=\"%.2f\" cy=\"%.2f\" r=\"%.1f\" fill=\"%s\">"
                + "<title>%d</title></circle>\n", x, y, radius, color, node));
        }
        return svg.append("</svg>\n").toString();
    }

    private static String format(String pattern, Object... values) {
        return String.format(Locale.ROOT, pattern, values);
    }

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
