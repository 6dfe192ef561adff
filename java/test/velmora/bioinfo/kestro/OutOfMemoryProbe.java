package velmora.bioinfo.kestro;

import java.util.Arrays;

/**
 * Run by OutOfMemoryTest in a JVM whose address space is capped: asks for far more ants than the
 * cap allows, then checks that the call failed cleanly and that the JVM still works.
 */
final class OutOfMemoryProbe {
    private OutOfMemoryProbe() {}

    public static void main(String[] args) {
        ColonyCall call = new ColonyCall().withNodes(2).withCounts(1, Integer.MAX_VALUE);
        Arrays.fill(call.tour, -5);
        AntColonyJNI colony = new AntColonyJNI(31);
        try {
            call.on(colony);
            fail("the call returned");
        } catch (OutOfMemoryError expected) {
            System.out.println("OutOfMemoryError: " + expected.getMessage());
        }
        if (colony.seed != 31 || call.tour[0] != -5 || call.tour[1] != -5) {
            fail("the failed call wrote seed " + colony.seed + " or tour " + Arrays.toString(call.tour));
        }
        if (new ColonyCall().outcome(ColonyCall.GOLDEN_SEED).seed() != ColonyCall.GOLDEN_NEXT_SEED) {
            fail("the golden case changed after the failure");
        }
        System.out.println("survived");
    }

    private static void fail(String why) {
        System.out.println("FAILED: " + why);
        System.exit(1);
    }
}
