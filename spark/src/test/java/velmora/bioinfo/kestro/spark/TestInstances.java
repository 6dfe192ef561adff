package velmora.bioinfo.kestro.spark;

import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.Random;

/** Random instances for the tests: integer distances between points of a square, seeded. */
final class TestInstances {
    private TestInstances() {
    }

    /** The n x n distances between n random points, rounded to whole numbers. */
    static double[][] points(int n, long seed) {
        Random random = new Random(seed);
        double[] x = new double[n];
        double[] y = new double[n];
        for (int k = 0; k < n; k++) {
            x[k] = random.nextDouble() * 1000;
            y[k] = random.nextDouble() * 1000;
        }
        double[][] distances = new double[n][n];
        for (int a = 0; a < n; a++) {
            for (int b = 0; b < n; b++) {
                distances[a][b] = Math.rint(Math.hypot(x[a] - x[b], y[a] - y[b]));
            }
        }
        return distances;
    }

    /** The matrix as a TSPLIB file of EXPLICIT weights in FULL_MATRIX layout. */
    static String tsplib(String name, double[][] distances) {
        StringBuilder text = new StringBuilder("NAME: " + name + "\nTYPE: TSP\nDIMENSION: "
            + distances.length + "\nEDGE_WEIGHT_TYPE: EXPLICIT\nEDGE_WEIGHT_FORMAT: FULL_MATRIX\n"
            + "EDGE_WEIGHT_SECTION\n");
        for (double[] row : distances) {
            for (double cell : row) {
                text.append(' ').append((long) cell);
            }
            text.append('\n');
        }
        return text.append("EOF\n").toString();
    }

    /** The row-major copy that the Java API solves. */
    static double[] flat(double[][] distances) {
        int n = distances.length;
        double[] flat = new double[n * n];
        for (int a = 0; a < n; a++) {
            System.arraycopy(distances[a], 0, flat, a * n, n);
        }
        return flat;
    }

    /**
     * A folder of {@code count} TSPLIB files of {@code nodes} nodes, from the seeds 1, 2, ...,
     * named so that their order by name is the order of their seeds.
     */
    static void writeFolder(Path folder, int count, int nodes) throws IOException {
        Files.createDirectories(folder);
        for (int k = 1; k <= count; k++) {
            String name = String.format("instance%03d", k);
            Files.writeString(folder.resolve(name + ".tsp"), tsplib(name, points(nodes, k)));
        }
    }
}
