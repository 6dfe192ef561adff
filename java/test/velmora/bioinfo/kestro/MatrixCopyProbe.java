package velmora.bioinfo.kestro;

import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.Path;

/**
 * Run by OutOfMemoryTest: with the argument "vm", prints the JVM's VmSize in KiB once it holds
 * the matrix; without, asks for the lower bound of that matrix, whose native copy the
 * address-space limit set for it leaves no room for, and prints the error.
 */
final class MatrixCopyProbe {
    static final int NODES = 4000;

    private MatrixCopyProbe() {}

    public static void main(String[] args) throws IOException {
        double[] distances = new double[NODES * NODES];
        if (args.length > 0) {
            Files.readAllLines(Path.of("/proc/self/status")).stream()
                    .filter(line -> line.startsWith("VmSize:"))
                    .map(line -> line.replaceAll("\\D", "")).forEach(System.out::println);
            return;
        }
        try {
            System.out.println("bound " + PathImprover.lowerBound(distances));
        } catch (OutOfMemoryError expected) {
            System.out.println("OutOfMemoryError: " + expected.getMessage());
        }
        System.out.println("bound " + PathImprover.lowerBound(new double[] {0, 1, 1, 0}));
    }
}
