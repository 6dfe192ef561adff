package velmora.bioinfo.kestro.cli;

import java.io.IOException;
import java.io.InputStream;
import java.util.Arrays;

/**
 * Splits an instance file into words and lines while reading it a buffer at a time, so neither
 * the file nor one of its lines is ever held whole. Words are bounded in length and come back
 * with one char per byte (ISO-8859-1), which keeps every byte of a binary file for quoting.
 * A line ends at "\n", "\r\n" or a lone "\r"; a UTF-8 byte order mark at the start is skipped.
 */
final class Tokenizer {
    /** The longest word: far beyond any number or keyword, far below a harmful size. */
    static final int WORD_LIMIT = 64;
    /** The longest rest of a header line, such as a NAME or COMMENT value. */
    static final int LINE_LIMIT = 4096;

    private static final int NONE = -1;
    private static final byte[] BYTE_ORDER_MARK = {(byte) 0xEF, (byte) 0xBB, (byte) 0xBF};

    private final InputStream in;
    private final byte[] buffer = new byte[1 << 16];
    private int position;
    private int limit;
    private int line = 1;
    private boolean lastWasLineEnd;
    // A terminal gives an end of input once: asking again would wait for more typing.
    private boolean ended;

    Tokenizer(InputStream in) throws IOException {
        this.in = in;
        skipByteOrderMark();
    }

    /** The line of the next byte, without reading any; once the end was seen, the last line. */
    int line() {
        return ended && position == limit && lastWasLineEnd && line > 1 ? line - 1 : line;
    }

    /** Whether nothing but blanks is left on the current line. */
    boolean atLineEnd() throws IOException {
        skipBlanks();
        int next = peek();
        return next == NONE || next == '\n' || next == '\r';
    }

    /** Whether the next byte, after blanks on this line, is {@code expected}; it is then read. */
    boolean accept(char expected) throws IOException {
        skipBlanks();
        if (peek() != expected) {
            return false;
        }
        read();
        return true;
    }

    boolean nextIs(char expected) throws IOException {
        return peek() == expected;
    }

    boolean nextIsLetter() throws IOException {
        int next = peek();
        return next >= 'A' && next <= 'Z' || next >= 'a' && next <= 'z';
    }

    /** Skips blanks and line ends up to the next word; false at the end of the file. */
    boolean skipToWord() throws IOException {
        int next = peek();
        while (next != NONE && isWhiteSpace(next)) {
            read();
            next = peek();
        }
        return next != NONE;
    }

    /** The next word on any line, or null at the end of the file. */
    String nextWord(String what) throws IOException, ParseException {
        return skipToWord() ? word(what, NONE) : null;
    }

    /** The next word on the current line, or null if the line has no more. */
    String nextWordOnLine(String what) throws IOException, ParseException {
        return atLineEnd() ? null : word(what, NONE);
    }

    /**
     * The word starting at the next byte, ending before white space, {@code stop} or the end.
     * Empty if the next byte already ends it.
     */
    String word(String what, int stop) throws IOException, ParseException {
        StringBuilder word = new StringBuilder();
        int next = peek();
        while (next != NONE && next != stop && !isWhiteSpace(next)) {
            if (word.length() == WORD_LIMIT) {
                throw new ParseException(line, what + " " + Printable.quote(word.toString())
                    + " is longer than " + WORD_LIMIT + " characters");
            }
            word.append((char) read());
            next = peek();
        }
        return word.toString();
    }

    /** The rest of the current line without the blanks around it; the line end stays unread. */
    String restOfLine() throws IOException, ParseException {
        skipBlanks();
        StringBuilder rest = new StringBuilder();
        int next = peek();
        while (next != NONE && next != '\n' && next != '\r') {
            if (rest.length() == LINE_LIMIT) {
                throw new ParseException(line,
                    "line is longer than " + LINE_LIMIT + " characters");
            }
            rest.append((char) read());
            next = peek();
        }
        int end = rest.length();
        while (end > 0 && isWhiteSpace(rest.charAt(end - 1))) {
            end--;
        }
        return rest.substring(0, end);
    }

    /** Skips the rest of the current line however long it is, such as a comment. */
    void skipLine() throws IOException {
        int next = peek();
        while (next != NONE && next != '\n' && next != '\r') {
            read();
            next = peek();
        }
    }

    private void skipBlanks() throws IOException {
        int next = peek();
        while (next != NONE && next != '\n' && next != '\r' && isWhiteSpace(next)) {
            read();
            next = peek();
        }
    }

    private static boolean isWhiteSpace(int b) {
        return b == ' ' || b == '\t' || b == '\n' || b == '\r' || b == '\f' || b == 0x0B;
    }

    private void skipByteOrderMark() throws IOException {
        boolean more = true;
        while (more && limit < BYTE_ORDER_MARK.length) {
            more = fill();
        }
        if (limit >= BYTE_ORDER_MARK.length
            && Arrays.equals(buffer, 0, BYTE_ORDER_MARK.length, BYTE_ORDER_MARK, 0,
                             BYTE_ORDER_MARK.length)) {
            position = BYTE_ORDER_MARK.length;
        }
    }

    private int peek() throws IOException {
        if (position == limit && !fill()) {
            return NONE;
        }
        return buffer[position] & 0xFF;
    }

    private int read() throws IOException {
        int b = peek();
        position++;
        lastWasLineEnd = b == '\n' || b == '\r';
        if (b == '\n' || b == '\r' && peek() != '\n') {
            line++;
        }
        return b;
    }

    /** Reads more bytes after those not yet read; false at the end of the stream. */
    private boolean fill() throws IOException {
        if (ended) {
            return false;
        }
        if (position == limit) {
            position = 0;
            limit = 0;
        }
        int count = in.read(buffer, limit, buffer.length - limit);
        if (count < 0) {
            ended = true;
            return false;
        }
        limit += count;
        return true;
    }
}
