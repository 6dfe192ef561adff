package velmora.bioinfo.kestro;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertSame;
import static org.junit.jupiter.api.Assertions.assertTrue;
import static org.junit.jupiter.api.Assumptions.assumeTrue;

import com.sun.management.OperatingSystemMXBean;
import java.io.IOException;
import java.lang.management.ManagementFactory;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.concurrent.TimeUnit;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.io.TempDir;

/**
 * The limits read from Linux's files, on copies of them laid out under a folder of our own, and
 * what the checks make of a heap whose maximum the machine cannot hold.
 */
class NativeMemoryTest {
    private static final long MIB = 1L << 20;

    @TempDir
    Path root;

    private void write(String file, String text) throws IOException {
        Path path = root.resolve(file);
        Files.createDirectories(path.getParent());
        Files.writeString(path, text);
    }

    @Test
    void withoutTheFilesNoLimitCounts() {
        assertEquals(Long.MAX_VALUE, NativeMemory.availablePhysical(root));
        assertEquals(Long.MAX_VALUE, NativeMemory.availableInCgroup(root));
        assertEquals(Long.MAX_VALUE, NativeMemory.availableAddressSpace(root));
        assertEquals(Long.MAX_VALUE, NativeMemory.of(root, 512 * MIB).coloniesThatFit(1e9));
    }

    @Test
    void physicalMemoryIsWhatTheSystemCallsAvailable() throws IOException {
        write("proc/meminfo", "MemTotal:       24678064 kB\nMemFree:   1000 kB\n"
                + "MemAvailable:    2097152 kB\n");
        assertEquals(2048 * MIB, NativeMemory.availablePhysical(root));
    }

    @Test
    void theAddressSpaceLeftIsTheSoftLimitLessTheSizeAlreadyMapped() throws IOException {
        write("proc/self/limits", "Limit                     Soft Limit           Hard Limit"
                + "           Units     \nMax stack size            8388608              "
                + "unlimited            bytes     \nMax address space         4294967296       "
                + "    unlimited            bytes     \n");
        write("proc/self/status", "Name:\tjava\nVmPeak:\t 3000000 kB\nVmSize:\t 2097152 kB\n");
        assertEquals(2048 * MIB, NativeMemory.availableAddressSpace(root));

        write("proc/self/limits", "Max address space         unlimited            unlimited"
                + "            bytes     \n");
        assertEquals(Long.MAX_VALUE, NativeMemory.availableAddressSpace(root));
    }

    @Test
    void cgroupTwoTakesTheTightestLimitUpTheTreeAndTheFileCacheAsFree() throws IOException {
        write("proc/self/cgroup", "0::/user/job\n");
        write("sys/fs/cgroup/user/job/memory.max", "max\n");
        write("sys/fs/cgroup/user/job/memory.current", "104857600\n");
        write("sys/fs/cgroup/user/memory.max", "1073741824\n");
        write("sys/fs/cgroup/user/memory.current", "419430400\n");
        write("sys/fs/cgroup/user/memory.stat", "anon 1\nfile 2\ninactive_file 104857600\n");
        assertEquals((1024 - 300) * MIB, NativeMemory.availableInCgroup(root));
    }

    @Test
    void cgroupOneIgnoresTheHugeValueThatMeansNoLimit() throws IOException {
        write("proc/self/cgroup", "9:name=systemd:/\n4:cpu,memory:/box\n1:cpu:/\n");
        write("sys/fs/cgroup/memory/memory.limit_in_bytes", "9223372036854771712\n");
        write("sys/fs/cgroup/memory/memory.usage_in_bytes", "9000000000\n");
        write("sys/fs/cgroup/memory/box/memory.limit_in_bytes", "2147483648\n");
        write("sys/fs/cgroup/memory/box/memory.usage_in_bytes", "536870912\n");
        write("sys/fs/cgroup/memory/box/memory.stat",
                "inactive_file 5\ntotal_inactive_file 268435456\n");
        assertEquals((2048 - 256) * MIB, NativeMemory.availableInCgroup(root));
    }

    @Test
    void theHeapsHeadroomAndTheJvmsReserveComeOffAndTheTightestLimitDecides()
            throws IOException {
        write("proc/meminfo", "MemAvailable:    8388608 kB\n");
        write("proc/self/cgroup", "0::/\n");
        write("sys/fs/cgroup/memory.max", "3221225472\n");
        write("sys/fs/cgroup/memory.current", "0\n");
        double colony = NativeMemory.colonyBytes(3000, 20);
        assertEquals(20.25 * 9e6 + 1100 * 3000 + 21 * (33 * 3000 + 256), colony);

        NativeMemory memory = NativeMemory.of(root, 1024 * MIB);

        // 3 GiB - 1 GiB of heap to come - 128 MiB of reserve = 1920 MiB: 10 colonies of 179 MiB.
        assertEquals(10, memory.coloniesThatFit(colony));
        assertEquals(0, memory.coloniesThatFit(2.1e9));
        String shortage = memory.shortage(9000, 20, 2.1e9);
        assertTrue(shortage.startsWith("not enough native memory for one colony of 9000 nodes"
                + " and 20 ants: it needs about 2002 MiB, and this process can use 1920 MiB"
                + " more under the memory limit of its control group"), shortage);
    }

    @Test
    void eachColonysThreadAlsoTakesAddressSpace() {
        NativeMemory memory = new NativeMemory(Long.MAX_VALUE, Long.MAX_VALUE, 1000 * MIB);

        assertEquals(5, memory.coloniesThatFit(128 * MIB), "200 MiB each with its thread");
        assertTrue(memory.shortage(9000, 20, 2e9).endsWith(
                "can use 928 MiB more under its address-space limit (ulimit -v)"));
    }

    /**
     * A heap maximum beyond the machine's memory refuses nothing: the heap counts with what it
     * holds, not with what it might grow to (which refused colonies that fit).
     */
    @Test
    void theHeapsUnusedMaximumDoesNotCount() throws Exception {
        long machineMib = ((OperatingSystemMXBean) ManagementFactory.getOperatingSystemMXBean())
                .getTotalMemorySize() / MIB;
        String java = Path.of(System.getProperty("java.home"), "bin", "java").toString();
        Process probe = new ProcessBuilder(java, "-Xcheck:jni", "-Xmx" + (machineMib + 4096) + "m",
                "-Djava.library.path=" + System.getProperty("java.library.path"),
                "-cp", System.getProperty("java.class.path"), HeapMaximumProbe.class.getName())
                .redirectErrorStream(true).start();
        String output = new String(probe.getInputStream().readAllBytes(), StandardCharsets.UTF_8);
        assertTrue(probe.waitFor(60, TimeUnit.SECONDS));

        assertEquals(0, probe.exitValue(), output);
        assertEquals("colonies at once: 4", output.strip());
    }

    /** A smaller -Xmx is advised only when the heap holds a colony's memory that it does not use. */
    @Test
    void aSmallerHeapIsAdvisedOnlyWhenItWouldLeaveRoom() {
        assumeTrue(NativeMemory.availableAddressSpace(Path.of("/")) == Long.MAX_VALUE,
                "an address-space limit is set");
        OutOfMemoryError shortage = new OutOfMemoryError("not enough native memory");

        OutOfMemoryError advised = NativeMemory.withHeapAdvice(shortage, 1.0);

        assertSame(shortage, NativeMemory.withHeapAdvice(shortage, 1e18));
        assertTrue(advised.getMessage().matches("not enough native memory; the Java heap holds"
                + " \\d+ MiB that it does not use, of its maximum of \\d+ MiB: a smaller -Xmx"
                + " would leave room"), advised.getMessage());
    }
}
