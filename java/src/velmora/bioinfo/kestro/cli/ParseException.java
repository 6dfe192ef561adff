package velmora.bioinfo.kestro.cli;

/** A problem in an instance file, tied to the 1-based line where it was found. */
final class ParseException extends Exception {
    private static final long serialVersionUID = 1L;

    private final int line;

    ParseException(int line, String problem) {
        super(problem);
        this.line = line;
    }

    int line() {
        return line;
    }
}
