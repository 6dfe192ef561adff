package velmora.bioinfo.kestro.cli;

/** A command line that cannot be run: unknown option, bad or missing value, wrong operands. */
final class UsageException extends Exception {
    private static final long serialVersionUID = 1L;

    UsageException(String problem) {
        super(problem);
    }
}
