package velmora.bioinfo.kestro;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.nio.charset.StandardCharsets;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;
import java.util.concurrent.TimeUnit;
import org.junit.jupiter.api.Test;

class OutOfMemoryTest {
    // 8 GiB of address space: room for a small JVM, none for two billion ants, should the call
    // ever try to allocate them instead of refusing them up front.
    private static final String ADDRESS_SPACE_KIB = "8388608";

    @Test
    void aColonyBeyondMemoryGivesOutOfMemoryErrorAndTheJvmCarriesOn() throws Exception {
        String java = Path.of(System.getProperty("java.home"), "bin", "java").toString();
        List<String> command = List.of("/bin/sh", "-c", "ulimit -v " + ADDRESS_SPACE_KIB + " && exec \"$@\"",
                "sh", java, "-Xcheck:jni", "-Xmx128m", "-XX:+UseSerialGC",
                "-Djava.library.path=" + System.getProperty("java.library.path"),
                "-cp", System.getProperty("java.class.path"), OutOfMemoryProbe.class.getName());
        Process probe = new ProcessBuilder(command).redirectErrorStream(true).start();
        String output = new String(probe.getInputStream().readAllBytes(), StandardCharsets.UTF_8);
        assertTrue(probe.waitFor(60, TimeUnit.SECONDS));

        assertEquals(0, probe.exitValue(), output);
        assertTrue(output.contains("OutOfMemoryError: a colony of 2 nodes and 2147483647 ants"), output);
        assertTrue(output.contains("survived"), output);
        assertFalse(output.contains("WARNING"), output);
    }

    /**
     * A matrix whose native copy the address space has no room for: the copy is refused before
     * it is made, naming the limit, and the engine carries on.
     */
    @Test
    void aMatrixCopyBeyondTheAddressSpaceGivesOutOfMemoryError() throws Exception {
        String vmSize = run(Long.MAX_VALUE, "vm").strip();
        // 100 MiB for the JVM to grow into: too little for the copy's 122 MiB.
        String output = run(Long.parseLong(vmSize) + 100 * 1024);

        assertTrue(output.startsWith("OutOfMemoryError: not enough native memory for the copy of"
                + " the distance matrix: its 16000000 cells need 122 MiB, and this process can"
                + " use "), output);
        assertTrue(output.endsWith(" MiB more under its address-space limit (ulimit -v)\n"
                + "bound 1.0\n"), output);
        assertFalse(output.contains("WARNING"), output);
    }

    /** The output of MatrixCopyProbe, under an address-space limit in KiB unless MAX_VALUE. */
    private static String run(long addressSpaceKib, String... arguments) throws Exception {
        String java = Path.of(System.getProperty("java.home"), "bin", "java").toString();
        String limit = addressSpaceKib == Long.MAX_VALUE ? "unlimited"
                : Long.toString(addressSpaceKib);
        List<String> command = new ArrayList<>(List.of("/bin/sh", "-c",
                "ulimit -v " + limit + " && exec \"$@\"", "sh", java, "-Xcheck:jni", "-Xmx512m",
                "-XX:+UseSerialGC",
                "-Djava.library.path=" + System.getProperty("java.library.path"),
                "-cp", System.getProperty("java.class.path"), MatrixCopyProbe.class.getName()));
        command.addAll(List.of(arguments));
        Process probe = new ProcessBuilder(command).redirectErrorStream(true).start();
        String output = new String(probe.getInputStream().readAllBytes(), StandardCharsets.UTF_8);
        assertTrue(probe.waitFor(60, TimeUnit.SECONDS));
        assertEquals(0, probe.exitValue(), output);
        return output;
    }
}
