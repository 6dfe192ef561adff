package velmora.bioinfo.kestro.cli;

/** Names from files, made safe to print: a control character could break a line or a terminal. */
final class Printable {
    private Printable() {
    }

    static String of(String text) {
        return text.replaceAll("\\p{Cntrl}", "?");
    }
}
