package velmora.bioinfo.kestro.cli;

import java.util.HashSet;
import java.util.List;
import java.util.Locale;
import java.util.Map;
import java.util.Set;

/** Reads a TSPLIB instance of TYPE TSP or ATSP into an {@link Instance}. */
final class TsplibParser {
    static final Set<String> KEYWORDS = Set.of("NAME", "TYPE", "COMMENT", "DIMENSION",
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

    // The largest n whose n * n matrix cells fit in one Java array.
    private static final int MAX_DIMENSION = 46340;

    private enum WeightType { EXPLICIT, EUC_2D, CEIL_2D, ATT, GEO }

    private enum WeightFormat {
        FULL_MATRIX, UPPER_ROW, LOWER_ROW, UPPER_DIAG_ROW, LOWER_DIAG_ROW, FUNCTION
    }

    private final List<String> lines;
    private final Set<String> seenKeywords = new HashSet<>();
    private int next;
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

    private TsplibParser(List<String> lines, String defaultName) {
        this.lines = lines;
        this.name = defaultName;
    }

    static Instance parse(List<String> lines, String defaultName) throws ParseException {
        return new TsplibParser(lines, defaultName).parseAll();
    }

    /** Whether the line opens a TSPLIB file: it starts with one of the format's keywords. */
    static boolean startsWithKeyword(String line) {
        String key = keywordOf(line);
        return KEYWORDS.contains(key) || UNSUPPORTED.containsKey(key);
    }

    private Instance parseAll() throws ParseException {
        int end = lines.size();
        while (next < lines.size()) {
            String line = lines.get(next).trim();
            next++;
            if (line.isEmpty()) {
                continue;
            }
            if (keywordOf(line).equals("EOF")) {
                end = next;
                break;
            }
            readKeywordLine(line, next);
        }
        return build(Math.max(end, 1));
    }

    /** The first word of the line, up to a colon or white space, in upper case. */
    private static String keywordOf(String line) {
        int colon = line.indexOf(':');
        String head = (colon < 0 ? line : line.substring(0, colon)).trim();
        return head.split("\\s+", 2)[0].toUpperCase(Locale.ROOT);
    }

    private void readKeywordLine(String line, int lineNumber) throws ParseException {
        String key = keywordOf(line);
        int colon = line.indexOf(':');
        String value = colon < 0 ? "" : line.substring(colon + 1).trim();
        if (UNSUPPORTED.containsKey(key)) {
            throw new ParseException(lineNumber,
                key + " is not supported: " + UNSUPPORTED.get(key));
        }
        if (!KEYWORDS.contains(key)) {
            throw new ParseException(lineNumber, "expected a keyword, found '" + line + "'");
        }
        if (!key.equals("COMMENT") && !seenKeywords.add(key)) {
            throw new ParseException(lineNumber, "duplicate " + key);
        }
        if (!key.endsWith("_SECTION") && colon < 0) {
            throw new ParseException(lineNumber, "expected '" + key + ": value'");
        }
        switch (key) {
        case "NAME" -> name = value.isEmpty() ? name : value;
        case "COMMENT" -> {
        }
        case "TYPE" -> asymmetric = readType(firstWord(value), lineNumber);
        case "DIMENSION" -> dimension = readDimension(value, lineNumber);
        case "EDGE_WEIGHT_TYPE" ->
            weightType = readChoice(WeightType.class, value, key, lineNumber);
        case "EDGE_WEIGHT_FORMAT" -> {
            weightFormat = readChoice(WeightFormat.class, value, key, lineNumber);
            weightFormatLine = lineNumber;
        }
        case "NODE_COORD_TYPE" ->
            requireOneOf(value, key, lineNumber, "TWOD_COORDS", "NO_COORDS");
        case "DISPLAY_DATA_TYPE" ->
            requireOneOf(value, key, lineNumber, "COORD_DISPLAY", "TWOD_DISPLAY", "NO_DISPLAY");
        case "NODE_COORD_SECTION" -> nodeCoordinates = readCoordinates(key, lineNumber);
        case "DISPLAY_DATA_SECTION" -> displayCoordinates = readCoordinates(key, lineNumber);
        case "EDGE_WEIGHT_SECTION" -> {
            weightsLine = lineNumber;
            weights = readWeights(lineNumber);
        }
        default -> throw new IllegalStateException(key);
        }
    }

    /**
     * The word that decides a choice: real files add remarks after it, such as
     * "TYPE: TSP (M.~Hofmeister)".
     */
    private static String firstWord(String value) {
        return value.split("\\s+", 2)[0];
    }

    private static boolean readType(String type, int lineNumber) throws ParseException {
        return switch (type.toUpperCase(Locale.ROOT)) {
        case "TSP" -> false;
        case "ATSP" -> true;
        default -> throw new ParseException(lineNumber,
            "unsupported TYPE '" + type + "' (only TSP and ATSP)");
        };
    }

    private static int readDimension(String value, int lineNumber) throws ParseException {
        Long n = Numbers.parseLong(value);
        if (n == null || n < 1 || n > MAX_DIMENSION) {
            throw new ParseException(lineNumber,
                "DIMENSION '" + value + "' is not a whole number in 1.." + MAX_DIMENSION);
        }
        return n.intValue();
    }

    private static <E extends Enum<E>> E readChoice(Class<E> choices, String value, String key,
                                                    int lineNumber) throws ParseException {
        String word = firstWord(value);
        for (E choice : choices.getEnumConstants()) {
            if (choice.name().equalsIgnoreCase(word)) {
                return choice;
            }
        }
        throw unsupported(key, word, lineNumber, choices.getEnumConstants());
    }

    private static void requireOneOf(String value, String key, int lineNumber, String... allowed)
        throws ParseException {
        String word = firstWord(value);
        for (String choice : allowed) {
            if (choice.equalsIgnoreCase(word)) {
                return;
            }
        }
        throw unsupported(key, word, lineNumber, allowed);
    }

    private static ParseException unsupported(String key, String word, int lineNumber,
                                              Object[] allowed) {
        StringBuilder choices = new StringBuilder();
        for (int k = 0; k < allowed.length; k++) {
            choices.append(k == 0 ? "" : k == allowed.length - 1 ? " and " : ", ")
                   .append(allowed[k]);
        }
        return new ParseException(lineNumber, "unsupported " + key + " '" + word + "' (only "
            + choices + ")");
    }

    private void requireDimension(String section, int lineNumber) throws ParseException {
        if (dimension < 0) {
            throw new ParseException(lineNumber, section + " before DIMENSION");
        }
    }

    /** Reads the section's lines "index x y", one per node in any order, indices 1..n. */
    private double[][] readCoordinates(String section, int sectionLine) throws ParseException {
        requireDimension(section, sectionLine);
        double[] xs = new double[dimension];
        double[] ys = new double[dimension];
        boolean[] given = new boolean[dimension];
        int read = 0;
        while (read < dimension) {
            String[] tokens = nextLineTokens();
            if (tokens == null || startsWithKeyword(tokens[0])) {
                throw new ParseException(tokens == null ? lines.size() : next,
                    section + " ends after " + read + " of " + dimension + " nodes");
            }
            if (tokens.length != 3) {
                throw new ParseException(next, section + ": expected 'node x y', found '"
                    + String.join(" ", tokens) + "'");
            }
            Long index = Numbers.parseLong(tokens[0]);
            if (index == null || index < 1 || index > dimension) {
                throw new ParseException(next,
                    "node '" + tokens[0] + "' is not a whole number in 1.." + dimension);
            }
            int node = index.intValue() - 1;
            if (given[node]) {
                throw new ParseException(next, "node " + index + " appears twice in " + section);
            }
            given[node] = true;
            xs[node] = number(tokens[1], "coordinate");
            ys[node] = number(tokens[2], "coordinate");
            read++;
        }
        return new double[][] {xs, ys};
    }

    /** Reads the weights the format calls for; rows may wrap over any number of lines. */
    private double[] readWeights(int sectionLine) throws ParseException {
        requireDimension("EDGE_WEIGHT_SECTION", sectionLine);
        if (weightFormat == null) {
            throw new ParseException(sectionLine, "EDGE_WEIGHT_SECTION before EDGE_WEIGHT_FORMAT");
        }
        int count = weightCount();
        double[] values = new double[count];
        int read = 0;
        while (read < count) {
            String[] tokens = nextLineTokens();
            if (tokens == null || startsWithKeyword(tokens[0])) {
                throw new ParseException(tokens == null ? lines.size() : next,
                    "EDGE_WEIGHT_SECTION ends after " + read + " of " + count + " weights");
            }
            for (String token : tokens) {
                if (read == count) {
                    throw new ParseException(next,
                        "'" + token + "' follows the last of " + count + " weights");
                }
                values[read++] = number(token, "weight");
            }
        }
        return values;
    }

    private int weightCount() throws ParseException {
        long n = dimension;
        return switch (weightFormat) {
        case FULL_MATRIX -> (int) (n * n);
        case UPPER_ROW, LOWER_ROW -> (int) (n * (n - 1) / 2);
        case UPPER_DIAG_ROW, LOWER_DIAG_ROW -> (int) (n * (n + 1) / 2);
        case FUNCTION -> throw new ParseException(weightFormatLine,
            "EDGE_WEIGHT_FORMAT FUNCTION has no EDGE_WEIGHT_SECTION");
        };
    }

    /** The next non-blank line split at white space, or null at the end of the file. */
    private String[] nextLineTokens() {
        while (next < lines.size()) {
            String line = lines.get(next).trim();
            next++;
            if (!line.isEmpty()) {
                return line.split("\\s+");
            }
        }
        return null;
    }

    private double number(String token, String what) throws ParseException {
        Double value = Numbers.parseFinite(token);
        if (value == null) {
            throw new ParseException(next, what + " '" + token + "' is not a finite number");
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
                            drawing == null ? null : drawing[1]);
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
        return expandWeights();
    }

    /** Places the weights into the full matrix; a triangle fills its mirror image too. */
    private double[] expandWeights() {
        int n = dimension;
        if (weightFormat == WeightFormat.FULL_MATRIX) {
            return weights;
        }
        double[] matrix = new double[n * n];
        int k = 0;
        for (int i = 0; i < n; i++) {
            int from = switch (weightFormat) {
            case UPPER_ROW -> i + 1;
            case UPPER_DIAG_ROW -> i;
            default -> 0;
            };
            int to = switch (weightFormat) {
            case LOWER_ROW -> i - 1;
            case LOWER_DIAG_ROW -> i;
            default -> n - 1;
            };
            for (int j = from; j <= to; j++) {
                matrix[i * n + j] = weights[k];
                matrix[j * n + i] = weights[k];
                k++;
            }
        }
        return matrix;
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
        for (int i = 0; i < n; i++) {
            for (int j = i + 1; j < n; j++) {
                double d = switch (weightType) {
                case EUC_2D -> TsplibDistances.euc2d(x[i], y[i], x[j], y[j]);
                case CEIL_2D -> TsplibDistances.ceil2d(x[i], y[i], x[j], y[j]);
                case ATT -> TsplibDistances.att(x[i], y[i], x[j], y[j]);
                case GEO -> TsplibDistances.geo(x[i], y[i], x[j], y[j]);
                case EXPLICIT -> throw new IllegalStateException("explicit weights");
                };
                matrix[i * n + j] = d;
                matrix[j * n + i] = d;
            }
        }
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
