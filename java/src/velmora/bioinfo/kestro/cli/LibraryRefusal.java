package velmora.bioinfo.kestro.cli;

/** The native solver rejected the settings or the matrix; the message is the library's own. */
final class LibraryRefusal extends Exception {
    private static final long serialVersionUID = 1L;

    LibraryRefusal(String message) {
        super(message);
    }
}
