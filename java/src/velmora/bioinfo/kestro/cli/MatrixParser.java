package velmora.bioinfo.kestro.cli;

import java.io.IOException;
import java.util.Arrays;

/**
 * Reads a plain matrix file: n rows of n numbers separated by white space or commas, where row
 * i, column j is the cost of the step from node i to node j.
 * The first row sets n. Blank lines and lines starting with '#' are skipped.
 */
final class MatrixParser {
    private static final String ONE_PER_ROW = " (one per row of the matrix)";
    private static final String AS_MANY_AS_COLUMNS = " (as many as the first row has numbers)";

    private final Tokenizer tokens;
    private MatrixCells cells;

    private MatrixParser(Tokenizer tokens) {
        this.tokens = tokens;
    }

    static Instance parse(Tokenizer tokens, String name) throws IOException, ParseException {
        return new MatrixParser(tokens).parseAll(name);
    }

    private Instance parseAll(String name) throws IOException, ParseException {
        int rows = 0;
        while (skipToRow()) {
            int line = tokens.line();
            if (rows == 0) {
                readFirstRow(line);
            } else if (rows == cells.nodeCount()) {
                throw new ParseException(line,
                    "more than " + rows + " rows, expected " + rows + AS_MANY_AS_COLUMNS);
            } else {
                readRow(rows, line);
            }
            rows++;
        }
        if (rows == 0) {
            throw new ParseException(tokens.line(), "no matrix rows, nor a TSPLIB header");
        }
        int n = cells.nodeCount();
        if (rows < n) {
            throw new ParseException(tokens.line(),
                "matrix ends after " + rows + " of " + n + " rows" + AS_MANY_AS_COLUMNS);
        }
        return new Instance(name, n, cells.cells(), null, null, true);
    }

    /** Skips blank and comment lines; false at the end of the file. */
    private boolean skipToRow() throws IOException {
        while (tokens.skipToWord()) {
            if (!tokens.nextIs('#')) {
                return true;
            }
            tokens.skipLine();
        }
        return false;
    }

    /** Reads the first row, which sets n, and only then allocates the matrix. */
    private void readFirstRow(int line) throws IOException, ParseException {
        double[] row = new double[16];
        int count = 0;
        for (Double value = nextNumber(1, line); value != null;
             value = nextNumber(count + 1, line)) {
            if (count == MatrixCells.MAX_NODES) {
                throw new ParseException(line, "row has more than " + MatrixCells.MAX_NODES
                    + " numbers, the most a matrix can have");
            }
            if (count == row.length) {
                row = Arrays.copyOf(row, Math.min(2 * count, MatrixCells.MAX_NODES));
            }
            row[count++] = value;
        }
        MatrixCells.requireMemoryFor(count, line);
        cells = new MatrixCells(count);
        for (int column = 0; column < count; column++) {
            cells.set(0, column, row[column]);
        }
    }

    private void readRow(int row, int line) throws IOException, ParseException {
        int n = cells.nodeCount();
        int count = 0;
        for (Double value = nextNumber(1, line); value != null;
             value = nextNumber(count + 1, line)) {
            if (count == n) {
                throw new ParseException(line,
                    "row has more than " + n + " numbers, expected " + n + ONE_PER_ROW);
            }
            cells.set(row, count++, value);
        }
        if (count < n) {
            throw new ParseException(line,
                "row has " + count + " numbers, expected " + n + ONE_PER_ROW);
        }
    }

    /** The row's next number, the field-th, or null where its line ends. */
    private Double nextNumber(int field, int line) throws IOException, ParseException {
        boolean afterComma = field > 1 && tokens.accept(',');
        if (tokens.atLineEnd() && !afterComma) {
            return null;
        }
        if (tokens.atLineEnd() || tokens.nextIs(',')) {
            throw new ParseException(line, "empty field " + field);
        }
        String word = tokens.word("number", ',');
        Double value = Numbers.parseFinite(word);
        if (value == null) {
            throw new ParseException(line, Printable.quote(word) + " is not a finite number");
        }
        return value;
    }
}
