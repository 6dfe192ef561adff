package velmora.bioinfo.kestro;

/**
 * Run in a child JVM by the loader's tests: solves the golden case, or prints why the library
 * did not load.
 */
final class LoadProbe {
    static final String SOLVED = "solved ";
    static final int NOT_LOADED = 3;

    private LoadProbe() {}

    public static void main(String[] args) {
        try {
            System.out.println(SOLVED + new ColonyCall().outcome(ColonyCall.GOLDEN_SEED));
        } catch (UnsatisfiedLinkError notLoaded) {
            System.out.println(notLoaded.getMessage());
            System.exit(NOT_LOADED);
        }
    }
}
