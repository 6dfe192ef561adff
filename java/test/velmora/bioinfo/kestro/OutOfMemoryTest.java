package velmora.bioinfo.kestro;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.nio.charset.StandardCharsets;
import java.nio.file.Path;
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
}
