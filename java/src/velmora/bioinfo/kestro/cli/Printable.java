package velmora.bioinfo.kestro.cli;

/**
 * Text from files made safe to print, so that a binary or hostile file can never put control
 * characters on the user's terminal or break a line of the output.
 */
final class Printable {
    private static final int SHOWN = 40;

    private Printable() {
    }

    /**
     * Input quoted in a message: in single quotes, printable ASCII as it is, every other byte as
     * \xNN, long text cut short. {@code bytes} holds one byte per char, as words are read.
     */
    static String quote(String bytes) {
        StringBuilder shown = new StringBuilder("'");
        int end = Math.min(bytes.length(), SHOWN);
        for (int k = 0; k < end; k++) {
            char c = bytes.charAt(k);
            if (c == '\\') {
                shown.append("\\\\");
            } else if (c >= 0x20 && c < 0x7F) {
                shown.append(c);
            } else {
                shown.append(String.format("\\x%02x", (int) c & 0xFF));
            }
        }
        if (bytes.length() > SHOWN) {
            shown.append("...");
        }
        return shown.append('\'').toString();
    }

    /** A name for the output, such as the instance's: every control character becomes '?'. */
    static String of(String text) {
        return text.replaceAll("\\p{Cntrl}", "?");
    }
}
