package velmora.bioinfo.kestro.cli;

import java.util.regex.Pattern;

/** Strict reading and compact printing of the numbers in files, options and output. */
final class Numbers {
    // Plain decimal notation only: Double.parseDouble alone would also take "NaN", "0x1p3" or "2d".
    private static final Pattern DECIMAL =
        Pattern.compile("[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?");
    private static final Pattern INTEGER = Pattern.compile("[+-]?\\d+");

    private Numbers() {
    }

    /** The finite double written in decimal notation by {@code text}, or null if it is none. */
    static Double parseFinite(String text) {
        if (!DECIMAL.matcher(text).matches()) {
            return null;
        }
        double value = Double.parseDouble(text);
        return Double.isFinite(value) ? value : null;
    }

    /** The long written by {@code text}, or null if it is not an integer in range. */
    static Long parseLong(String text) {
        if (!INTEGER.matcher(text).matches()) {
            return null;
        }
        try {
            return Long.parseLong(text);
        } catch (NumberFormatException outOfRange) {
            return null;
        }
    }

    /** Whole values without a fraction ("90"), others in Java's shortest round-trip form. */
    static String format(double value) {
        if (value == Math.rint(value) && Math.abs(value) < 1e15) {
            return Long.toString((long) value);
        }
        return Double.toString(value);
    }
}
