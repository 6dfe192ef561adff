package velmora.bioinfo.kestro.cli;

/**
 * Input quoted in a message: printable ASCII as it is, every other byte as \xNN, so a binary
 * file can never put control characters on the user's terminal, and long text cut short.
 */
final class Printable {
    private static final int SHOWN = 40;

    private Printable() {
    }

    /** The text in single quotes; {@code bytes} holds one byte per char, as words are read. */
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
}
