package velmora.bioinfo.kestro.cli;

import java.util.ArrayList;
import java.util.List;

/**
 * Reads a plain matrix file: n rows of n numbers separated by white space or commas, used as
 * the distance matrix as it stands. Blank lines and lines starting with '#' are skipped.
 */
final class MatrixParser {
    private MatrixParser() {
    }

    static Instance parse(List<String> lines, String name) throws ParseException {
        List<double[]> rows = new ArrayList<>();
        List<Integer> rowLines = new ArrayList<>();
        for (int index = 0; index < lines.size(); index++) {
            String line = lines.get(index).trim();
            if (!line.isEmpty() && !line.startsWith("#")) {
                rows.add(parseRow(line, index + 1));
                rowLines.add(index + 1);
            }
        }
        int n = rows.size();
        if (n == 0) {
            throw new ParseException(Math.max(lines.size(), 1), "no matrix rows");
        }
        double[] matrix = new double[n * n];
        for (int i = 0; i < n; i++) {
            double[] row = rows.get(i);
            if (row.length != n) {
                throw new ParseException(rowLines.get(i), "row has " + row.length
                    + " numbers, expected " + n + " (one per row of the matrix)");
            }
            System.arraycopy(row, 0, matrix, i * n, n);
        }
        return new Instance(name, n, matrix, null, null);
    }

    private static double[] parseRow(String line, int lineNumber) throws ParseException {
        String[] fields = line.split("\\s*,\\s*|\\s+", -1);
        double[] row = new double[fields.length];
        for (int k = 0; k < fields.length; k++) {
            Double value = Numbers.parseFinite(fields[k]);
            if (value == null) {
                String problem = fields[k].isEmpty() ? "empty field " + (k + 1)
                                                     : "'" + fields[k] + "' is not a finite number";
                throw new ParseException(lineNumber, problem);
            }
            row[k] = value;
        }
        return row;
    }
}
