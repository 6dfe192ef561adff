package velmora.bioinfo.kestro.cli;

import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.util.HashSet;
import java.util.Locale;
import java.util.Map;
import java.util.Set;
import velmora.bioinfo.kestro.MatrixPairs;

/**
 * Reads a TSPLIB instance of TYPE TSP or ATSP into an {@link Instance}, word by word. A full
 * matrix is kept as TSPLIB writes it, row = from, column = to; triangles and coordinates give
 * symmetric matrices.
 */
final class TsplibParser {
    private static final Set<String> KEYWORDS = Set.of("NAME", "TYPE", "COMMENT", "DIMENSION",
        "EDGE_WEIGHT_TYPE", "EDGE_WEIGHT_FORMAT", "NODE_COORD_TYPE", "DISPLAY_DATA_TYPE",
        "NODE_COORD_SECTION", "EDGE_WEIGHT_SECTION", "DISPLAY_DATA_SECTION", "EOF");

    // The format's other keywords, of problems and data this reader does not handle, and why.
    private static final String ROUTING = "it belongs to vehicle routing (CVRP) instances";
    private static final String GRAPH =
        "it belongs to graph (HCP) instances; weights must be EXPLICIT or come from coordinates";
    private static final Map<String, String> UNSUPPORTED = Map.of(
        "CAPACITY", ROUTING,
        "DEMAND_SECTION", ROUTING,
        "DEPOT_SECTION", ROUTING,
        "EDGE_DATA_FORMAT", GRAPH,
        "EDGE_DATA_SECTION", GRAPH,
        "FIXED_EDGES_SECTION", "the path cannot be made to include given edges",
        "TOUR_SECTION", "it belongs to tour files; give the instance instead");

    private enum WeightType { EXPLICIT, EUC_2D, CEIL_2D, ATT, GEO }

    private enum WeightFormat {
        FULL_MATRIX, UPPER_ROW, LOWER_ROW, UPPER_DIAG_ROW, LOWER_DIAG_ROW, FUNCTION
    }

    private final Tokenizer tokens;
    private final Set<String> seenKeywords = new HashSet<>();
    private String name;
    private boolean asymmetric;
    private int dimension = -1;
    private WeightType weightType;
    private WeightFormat weightFormat;
    private int weightFormatLine;
    private double[] weights;
    private int weightsLine;
    private double[][] nodeCoordinates;
    private double[][] displayCoordinates;
    /** The section that the last keyword opened, until the next keyword: null for none. */
    private String lastSection;

    private TsplibParser(Tokenizer tokens, String defaultName) {
        this.tokens = tokens;
        this.name = defaultName;
    }

    static Instance parse(Tokenizer tokens, String defaultName)
        throws IOException, ParseException {
        return new TsplibParser(tokens, defaultName).parseAll();
    }

    private Instance parseAll() throws IOException, ParseException {
        while (tokens.skipToWord()) {
            int line = tokens.line();
            String word = tokens.word("word", ':');
            String key = word.toUpperCase(Locale.ROOT);
            if (key.equals("EOF")) {
                break;
            }
            readKeyword(key, word, line);
        }
        return build(tokens.line());
    }

    private static boolean isKeyword(String word) {
        int colon = word.indexOf(':');
        String key = (colon < 0 ? word : word.substring(0, colon)).toUpperCase(Locale.ROOT);
        return KEYWORDS.contains(key) || UNSUPPORTED.containsKey(key);
    }

    private void readKeyword(String key, String word, int line)
        throws IOException, ParseException {
        if (UNSUPPORTED.containsKey(key)) {
            throw new ParseException(line, key + " is not supported: " + UNSUPPORTED.get(key));
        }
        if (!KEYWORDS.contains(key)) {
            throw notAKeyword(word, line);
        }
        lastSection = null;
        if (!key.equals("COMMENT") && !seenKeywords.add(key)) {
            throw new ParseException(line, "duplicate " + key);
        }
        boolean colon = tokens.accept(':');
        if (key.endsWith("_SECTION")) {
            readSection(key, line);
            lastSection = key;
        } else if (key.equals("COMMENT")) {
            tokens.skipLine();
        } else if (colon) {
            readValue(key, tokens.restOfLine(), line);
        } else {
            throw new ParseException(line, "expected '" + key + ": value'");
        }
    }

    /** A number where a keyword should be, after a section, is one entry more than it takes. */
    private ParseException notAKeyword(String word, int line) throws ParseException {
        if (lastSection != null && Numbers.parseFinite(word) != null) {
            return new ParseException(line, lastSection.equals("EDGE_WEIGHT_SECTION")
                ? Printable.quote(word) + " follows the last of " + weightCount() + " weights"
                : lastSection + " has more nodes than DIMENSION " + dimension + ": "
                  + Printable.quote(word) + " follows the last of " + dimension + " nodes");
        }
        return new ParseException(line, "expected a keyword, found "
            + Printable.quote(word.isEmpty() ? ":" : word));
    }

    private void readValue(String key, String value, int line) throws ParseException {
        switch (key) {
        case "NAME" -> name = value.isEmpty() ? name : utf8(value);
        case "TYPE" -> asymmetric = readType(firstWord(value), line);
        case "DIMENSION" -> dimension = readDimension(value, line);
        case "EDGE_WEIGHT_TYPE" -> weightType = readChoice(WeightType.class, value, key, line);
        case "EDGE_WEIGHT_FORMAT" -> {
            weightFormat = readChoice(WeightFormat.class, value, key, line);
            weightFormatLine = line;
        }
        case "NODE_COORD_TYPE" -> requireOneOf(value, key, line, "TWOD_COORDS", "NO_COORDS");
        case "DISPLAY_DATA_TYPE" ->
            requireOneOf(value, key, line, "COORD_DISPLAY", "TWOD_DISPLAY", "NO_DISPLAY");
        default -> throw new IllegalStateException(key);
        }
    }

    private void readSection(String key, int line) throws IOException, ParseException {
        switch (key) {
        case "NODE_COORD_SECTION" -> nodeCoordinates = readCoordinates(key, line);
        case "DISPLAY_DATA_SECTION" -> displayCoordinates = readCoordinates(key, line);
        case "EDGE_WEIGHT_SECTION" -> {
            weightsLine = line;
            weights = readWeights(line);
        }
        default -> throw new IllegalStateException(key);
        }
    }

    /** Header values are UTF-8 text; words keep one char per byte until here. */
    private static String utf8(String bytes) {
        return new String(bytes.getBytes(StandardCharsets.ISO_8859_1), StandardCharsets.UTF_8);
    }

    /**
     * The word that decides a choice: real files add remarks after it, such as
     * "TYPE: TSP (M.~Hofmeister)".
     */
    private static String firstWord(String value) {
        return value.split("[ \t\f\u000B]+", 2)[0];
    }

    private static boolean readType(String type, int line) throws ParseException {
        return switch (type.toUpperCase(Locale.ROOT)) {
        case "TSP" -> false;
        case "ATSP" -> true;
        default -> throw new ParseException(line,
            "unsupported TYPE " + Printable.quote(type) + " (only TSP and ATSP)");
        };
    }

    private static int readDimension(String value, int line) throws ParseException {
        Long n = Numbers.parseLong(value);
        if (n == null || n < 1 || n > MatrixCells.MAX_NODES) {
            throw new ParseException(line, "DIMENSION " + Printable.quote(value)
                + " is not a whole number in 1.." + MatrixCells.MAX_NODES);
        }
        MatrixCells.requireMemoryFor(n.intValue(), line);
        return n.intValue();
    }

    private static <E extends Enum<E>> E readChoice(Class<E> choices, String value, String key,
                                                    int line) throws ParseException {
        String word = firstWord(value);
        for (E choice : choices.getEnumConstants()) {
            if (choice.name().equalsIgnoreCase(word)) {
                return choice;
            }
        }
        throw unsupported(key, word, line, choices.getEnumConstants());
    }

    private static void requireOneOf(String value, String key, int line, String... allowed)
        throws ParseException {
        String word = firstWord(value);
        for (String choice : allowed) {
            if (choice.equalsIgnoreCase(word)) {
                return;
            }
        }
        throw unsupported(key, word, line, allowed);
    }

    private static ParseException unsupported(String key, String word, int line,
                                              Object[] allowed) {
        StringBuilder choices = new StringBuilder();
        for (int k = 0; k < allowed.length; k++) {
            choices.append(k == 0 ? "" : k == allowed.length - 1 ? " and " : ", ")
                   .append(allowed[k]);
        }
        return new ParseException(line, "unsupported " + key + " " + Printable.quote(word)
            + " (only " + choices + ")");
    }

    private void requireDimension(String section, int line) throws ParseException {
        if (dimension < 0) {
            throw new ParseException(line, section + " before DIMENSION");
        }
    }

    /** Reads the section's lines "index x y", one per node in any order, indices 1..n. */
    private double[][] readCoordinates(String section, int sectionLine)
        throws IOException, ParseException {
        requireDimension(section, sectionLine);
        double[] xs = new double[dimension];
        double[] ys = new double[dimension];
        boolean[] given = new boolean[dimension];
        for (int read = 0; read < dimension; read++) {
            String index = tokens.nextWord("node");
            if (index == null || isKeyword(index)) {
                throw new ParseException(tokens.line(),
                    section + " ends after " + read + " of " + dimension + " nodes");
            }
            int line = tokens.line();
            String x = tokens.nextWordOnLine("coordinate");
            String y = x == null ? null : tokens.nextWordOnLine("coordinate");
            String extra = y == null ? null : tokens.nextWordOnLine("coordinate");
            if (y == null || extra != null) {
                throw new ParseException(line, section + ": expected 'node x y', found "
                    + Printable.quote(joined(index, x, y, extra)));
            }
            int node = nodeIndex(index, line) - 1;
            if (given[node]) {
                throw new ParseException(line,
                    "node " + (node + 1) + " appears twice in " + section);
            }
            given[node] = true;
            xs[node] = number(x, "coordinate", line);
            ys[node] = number(y, "coordinate", line);
        }
        return new double[][] {xs, ys};
    }

    private static String joined(String... words) {
        StringBuilder text = new StringBuilder();
        for (String word : words) {
            if (word != null) {
                text.append(text.length() == 0 ? "" : " ").append(word);
            }
        }
        return text.toString();
    }

    private int nodeIndex(String word, int line) throws ParseException {
        Long index = Numbers.parseLong(word);
        if (index == null || index < 1 || index > dimension) {
            throw new ParseException(line, "node " + Printable.quote(word)
                + " is not a whole number in 1.." + dimension);
        }
        return index.intValue();
    }

    /** Reads the weights the format calls for, as a full matrix; rows may wrap over lines. */
    private double[] readWeights(int sectionLine) throws IOException, ParseException {
        requireDimension("EDGE_WEIGHT_SECTION", sectionLine);
        if (weightFormat == null) {
            throw new ParseException(sectionLine, "EDGE_WEIGHT_SECTION before EDGE_WEIGHT_FORMAT");
        }
        int n = dimension;
        int count = weightCount();
        MatrixCells cells = new MatrixCells(n);
        int read = 0;
        for (int i = 0; i < n; i++) {
            for (int j = firstColumn(i); j <= lastColumn(i); j++) {
                cells.set(i, j, nextWeight(read++, count));
            }
        }
        String extra = tokens.nextWordOnLine("weight");
        if (extra != null) {
            throw new ParseException(tokens.line(), Printable.quote(extra)
                + " follows the last of " + count + " weights");
        }
        double[] matrix = cells.cells();
        switch (weightFormat) {
        case FULL_MATRIX -> { } // as the file writes it: row = from, column = to
        case UPPER_ROW, UPPER_DIAG_ROW -> MatrixCells.mirrorUpperTriangle(matrix, n);
        case LOWER_ROW, LOWER_DIAG_ROW -> MatrixCells.mirrorLowerTriangle(matrix, n);
        case FUNCTION -> throw new IllegalStateException("no weights");
        }
        return matrix;
    }

    private double nextWeight(int read, int count) throws IOException, ParseException {
        String word = tokens.nextWord("weight");
        if (word == null || isKeyword(word)) {
            throw new ParseException(tokens.line(),
                "EDGE_WEIGHT_SECTION ends after " + read + " of " + count + " weights");
        }
        return number(word, "weight", tokens.line());
    }

    private int firstColumn(int row) {
        return switch (weightFormat) {
        case UPPER_ROW -> row + 1;
        case UPPER_DIAG_ROW -> row;
        default -> 0;
        };
    }

    private int lastColumn(int row) {
        return switch (weightFormat) {
        case LOWER_ROW -> row - 1;
        case LOWER_DIAG_ROW -> row;
        default -> dimension - 1;
        };
    }

    private int weightCount() throws ParseException {
        int n = dimension;
        return switch (weightFormat) {
        case FULL_MATRIX -> n * n;
        case UPPER_ROW, LOWER_ROW -> n * (n - 1) / 2;
        case UPPER_DIAG_ROW, LOWER_DIAG_ROW -> n * (n + 1) / 2;
        case FUNCTION -> throw new ParseException(weightFormatLine,
            "EDGE_WEIGHT_FORMAT FUNCTION has no EDGE_WEIGHT_SECTION");
        };
    }

    private static double number(String word, String what, int line) throws ParseException {
        Double value = Numbers.parseFinite(word);
        if (value == null) {
            throw new ParseException(line,
                what + " " + Printable.quote(word) + " is not a finite number");
        }
        return value;
    }

    private Instance build(int endLine) throws ParseException {
        if (dimension < 0) {
            throw new ParseException(endLine, "missing DIMENSION");
        }
        if (weightType == null) {
            throw new ParseException(endLine, "missing EDGE_WEIGHT_TYPE");
        }
        double[] distances = weightType == WeightType.EXPLICIT ? explicitDistances(endLine)
                                                               : coordinateDistances(endLine);
        double[][] drawing = drawingPositions();
        return new Instance(name, dimension, distances, drawing == null ? null : drawing[0],
                            drawing == null ? null : drawing[1], false);
    }

    private double[] explicitDistances(int endLine) throws ParseException {
        if (weightFormat == null) {
            throw new ParseException(endLine, "missing EDGE_WEIGHT_FORMAT");
        }
        if (weights == null) {
            throw new ParseException(endLine, "missing EDGE_WEIGHT_SECTION");
        }
        if (asymmetric && weightFormat != WeightFormat.FULL_MATRIX) {
            throw new ParseException(weightFormatLine,
                "TYPE ATSP needs EDGE_WEIGHT_FORMAT FULL_MATRIX, not " + weightFormat);
        }
        return weights;
    }

    private double[] coordinateDistances(int endLine) throws ParseException {
        if (nodeCoordinates == null) {
            throw new ParseException(endLine, "missing NODE_COORD_SECTION");
        }
        if (weights != null) {
            throw new ParseException(weightsLine,
                "EDGE_WEIGHT_SECTION needs EDGE_WEIGHT_TYPE EXPLICIT, not " + weightType);
        }
        int n = dimension;
        double[] x = nodeCoordinates[0];
        double[] y = nodeCoordinates[1];
        double[] matrix = new double[n * n];
        MatrixPairs.forEachPair(n, (i, j) -> {
            double d = switch (weightType) {
            case EUC_2D -> TsplibDistances.euc2d(x[i], y[i], x[j], y[j]);
            case CEIL_2D -> TsplibDistances.ceil2d(x[i], y[i], x[j], y[j]);
            case ATT -> TsplibDistances.att(x[i], y[i], x[j], y[j]);
            case GEO -> TsplibDistances.geo(x[i], y[i], x[j], y[j]);
            case EXPLICIT -> throw new IllegalStateException("explicit weights");
            };
            matrix[i * n + j] = d;
            matrix[j * n + i] = d;
        });
        return matrix;
    }

    /** East and north of every node: GEO gives latitude first, so its pair is swapped. */
    private double[][] drawingPositions() {
        if (nodeCoordinates != null) {
            return weightType == WeightType.GEO
                ? new double[][] {nodeCoordinates[1], nodeCoordinates[0]}
                : nodeCoordinates;
        }
        return displayCoordinates;
    }
}
