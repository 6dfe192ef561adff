package velmora.bioinfo.kestro;

/**
 * Run by NativeMemoryTest in a JVM whose heap maximum exceeds the machine's memory: checks the
 * room for one colony call and asks the engine how many colonies of 3000 nodes run at once.
 */
final class HeapMaximumProbe {
    static final int NODES = 3000;

    private HeapMaximumProbe() {}

    public static void main(String[] args) {
        NativeMemory.requireOneColony(NODES, 20, 0);
        System.out.println("colonies at once: "
                + new MultiStart(ColonySettings.defaults(), 4, 4).coloniesAtOnce(NODES));
    }
}
