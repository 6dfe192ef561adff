package velmora.bioinfo.kestro.bench;

import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;

/**
 * Reads the bundled examples into row-major matrices, for the benchmarks only: TSPLIB files
 * with EUC_2D coordinates or a FULL_MATRIX section, and plain matrices of n rows of n numbers
 * ('#' starts a comment line). Other TSPLIB forms are refused. A full matrix is read as the
 * command line and the Java API read it, row i, column j the step from node i to node j.
 */
final class ExampleReader {
    private ExampleReader() {}

    /**
     * The file's matrix, row-major.
     *
     * @throws IllegalArgumentException if the file is in a form this reader does not read
     */
    static double[] read(Path file) throws IOException {
        List<String> lines = Files.readAllLines(file);
        if (lines.stream().anyMatch(line -> line.startsWith("NODE_COORD_SECTION"))) {
            requireHeader(lines, "EDGE_WEIGHT_TYPE", "EUC_2D", file);
            return euclidean(numbersAfter(lines, "NODE_COORD_SECTION"));
        }
        if (lines.stream().anyMatch(line -> line.startsWith("EDGE_WEIGHT_SECTION"))) {
            requireHeader(lines, "EDGE_WEIGHT_FORMAT", "FULL_MATRIX", file);
            return toArray(numbersAfter(lines, "EDGE_WEIGHT_SECTION"));
        }
        return toArray(numbersAfter(lines, null));
    }

    /** TSPLIB's EUC_2D: the Euclidean distance rounded to the nearest integer. */
    private static double[] euclidean(List<Double> rows) {
        int n = rows.size() / 3;
        double[] distances = new double[n * n];
        for (int i = 0; i < n; i++) {
            for (int j = 0; j < n; j++) {
                double dx = rows.get(3 * i + 1) - rows.get(3 * j + 1);
                double dy = rows.get(3 * i + 2) - rows.get(3 * j + 2);
                distances[i * n + j] = Math.floor(Math.sqrt(dx * dx + dy * dy) + 0.5);
            }
        }
        return distances;
    }

    private static void requireHeader(List<String> lines, String key, String value, Path file) {
        boolean present = lines.stream().anyMatch(line -> line.startsWith(key)
                && line.substring(line.indexOf(':') + 1).trim().equals(value));
        if (!present) {
            throw new IllegalArgumentException(file + ": only " + key + " " + value + " is read");
        }
    }

    /** The numbers after the line starting with {@code section} (every line when null). */
    private static List<Double> numbersAfter(List<String> lines, String section) {
        List<Double> numbers = new ArrayList<>();
        boolean inside = section == null;
        for (String line : lines) {
            String trimmed = line.trim();
            if (!inside) {
                inside = trimmed.startsWith(section);
            } else if (trimmed.equals("EOF")) {
                break;
            } else if (!trimmed.isEmpty() && !trimmed.startsWith("#")) {
                for (String field : trimmed.split("[\\s,]+")) {
                    numbers.add(Double.parseDouble(field));
                }
            }
        }
        return numbers;
    }

    private static double[] toArray(List<Double> numbers) {
        return numbers.stream().mapToDouble(Double::doubleValue).toArray();
    }
}
