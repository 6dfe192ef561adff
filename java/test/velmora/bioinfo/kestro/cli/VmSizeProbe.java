package velmora.bioinfo.kestro.cli;

import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.Path;

/**
 * Run by LongRunCommandTest in a JVM of the command's flags: prints its own VmSize in KiB, the
 * address space such a JVM maps before it reads or solves anything.
 */
final class VmSizeProbe {
    private VmSizeProbe() {
    }

    public static void main(String[] args) throws IOException {
        Files.readAllLines(Path.of("/proc/self/status")).stream()
            .filter(line -> line.startsWith("VmSize:"))
            .map(line -> line.replaceAll("\\D", ""))
            .forEach(System.out::println);
    }
}
