package velmora.bioinfo.kestro;

import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.List;
import java.util.Locale;
import java.util.Optional;
import java.util.stream.Stream;

/**
 * Whether a colony of {@link ColonySettings#solve} fits into the native memory this process can
 * still use, under each of the limits Linux sets: physical memory, the memory limit of its
 * control group (cgroup v1 or v2, the tightest of its own and its ancestors') and its
 * address-space limit (ulimit -v). Where a limit cannot be read, as on other systems, it does
 * not count. (The multi-start asks the native engine, which reads the same limits.)
 *
 * <p>The colony's library cannot be asked, so the size of a colony mirrors its own formula. The
 * heap counts with what it holds now, which the process's usage already shows, and with what
 * the call itself will allocate there, which takes room first under physical memory and a
 * cgroup limit; its unused maximum does not count, as the heap may never grow to it. The address
 * space already holds the whole heap, reserved at start, but every colony's thread also
 * reserves a stack and an arena of the C allocator there.
 */
final class NativeMemory {
    /**
     * Bytes a colony allocates per cell of the n x n matrix: its trail and heuristic matrices
     * of doubles, each stored once, the float copy of the choice matrix and its line summaries.
     * With the bytes per node and per ant below, mirrors {@code colonyFootprintBytes} in
     * solver/colony_footprint.h, the formula the native check of jni/find_best_tour.cpp uses;
     * change both together.
     */
    static final double COLONY_BYTES_PER_CELL = 4.0 + 4.0 + 4.0 + 0.25;
    /** Bytes per node: the tiles on the diagonal and the padding of the last ones. */
    private static final double COLONY_BYTES_PER_NODE = 1100.0;
    /** Bytes per ant and node, and per ant, counting one ant more for the best path. */
    private static final double ANT_BYTES_PER_NODE = 33.0;
    private static final double ANT_BYTES = 256.0;
    /** Bytes per cell of the copy of the distance array that the JVM hands a native call. */
    private static final double ARRAY_COPY_BYTES_PER_CELL = 8.0;

    private static final long MEBIBYTE = 1L << 20;
    /** What a colony's thread reserves in the address space: its stack and an allocator arena. */
    private static final long THREAD_ADDRESS_SPACE = 72 * MEBIBYTE;
    /** Room kept for the JVM's own growth: compiled code, metadata, threads of its own. */
    private static final long JVM_RESERVE = 128 * MEBIBYTE;
    /** Colonies smaller than this in all are not checked: too small for the check to matter. */
    private static final double UNCHECKED_BYTES = 64.0 * MEBIBYTE;
    /** cgroup v1 writes a limit near 2^63 for none. */
    private static final long NO_CGROUP_LIMIT = 1L << 60;
    private static final long KIBIBYTE = 1L << 10;

    private final long physical;
    private final long cgroup;
    private final long addressSpace;

    /**
     * The room left under each limit, in bytes, {@link Long#MAX_VALUE} where there is none;
     * the call's heap and the JVM's reserve already taken off.
     */
    NativeMemory(long physical, long cgroup, long addressSpace) {
        this.physical = physical;
        this.cgroup = cgroup;
        this.addressSpace = addressSpace;
    }

    /**
     * The limits of this process, read from Linux's /proc and /sys under {@code root}, less
     * {@code heapBytes} that the call will allocate in the heap.
     */
    static NativeMemory of(Path root, long heapBytes) {
        return new NativeMemory(
                less(availablePhysical(root), heapBytes + JVM_RESERVE),
                less(availableInCgroup(root), heapBytes + JVM_RESERVE),
                less(availableAddressSpace(root), JVM_RESERVE));
    }

    /** About the native memory of one colony: its own arrays, as the library counts them. */
    static double colonyFootprintBytes(int nodeCount, int antCount) {
        double n = nodeCount;
        double ants = Math.max(antCount, 0) + 1.0;
        return COLONY_BYTES_PER_CELL * n * n + COLONY_BYTES_PER_NODE * n
                + ants * (ANT_BYTES_PER_NODE * n + ANT_BYTES);
    }

    /** About the native memory of one colony call: the colony and the JVM's copy of the matrix. */
    static double colonyBytes(int nodeCount, int antCount) {
        double n = nodeCount;
        return colonyFootprintBytes(nodeCount, antCount) + ARRAY_COPY_BYTES_PER_CELL * n * n;
    }

    /**
     * Checks that one colony call of n nodes and m ants fits, with {@code heapBytes} that the
     * call allocates in the heap.
     *
     * @throws OutOfMemoryError if it does not, naming native memory and the tightest limit
     */
    static void requireOneColony(int nodeCount, int antCount, long heapBytes) {
        double colony = colonyBytes(nodeCount, antCount);
        if (colony < UNCHECKED_BYTES) {
            return;
        }
        NativeMemory memory = of(Path.of("/"), heapBytes);
        if (memory.coloniesThatFit(colony) < 1) {
            throw withHeapAdvice(new OutOfMemoryError(memory.shortage(nodeCount, antCount,
                    colony)), colonyFootprintBytes(nodeCount, antCount));
        }
    }

    /**
     * The shortage, told also that a smaller -Xmx would leave room when physical memory or the
     * control group's limit is short and the heap holds at least a colony's memory that it does
     * not use: committed to the heap, the system cannot give it to a colony. A short address
     * space is the limit's to raise (ulimit -v).
     */
    static OutOfMemoryError withHeapAdvice(OutOfMemoryError shortage, double colonyBytes) {
        Runtime runtime = Runtime.getRuntime();
        long unused = runtime.freeMemory();
        long addressSpace = less(availableAddressSpace(Path.of("/")), JVM_RESERVE);
        if (unused < colonyBytes || fitting(addressSpace, colonyBytes + THREAD_ADDRESS_SPACE) < 1) {
            return shortage;
        }
        OutOfMemoryError advised = new OutOfMemoryError(String.format(Locale.ROOT,
                "%s; the Java heap holds %d MiB that it does not use, of its maximum of %d MiB:"
                        + " a smaller -Xmx would leave room", shortage.getMessage(),
                unused / MEBIBYTE, runtime.maxMemory() / MEBIBYTE));
        advised.addSuppressed(shortage);
        return advised;
    }

    /** How many colonies of {@code colonyBytes} each fit under every limit at once. */
    long coloniesThatFit(double colonyBytes) {
        return Math.min(Math.min(fitting(physical, colonyBytes), fitting(cgroup, colonyBytes)),
                fitting(addressSpace, colonyBytes + THREAD_ADDRESS_SPACE));
    }

    /** Why not even one colony fits: its size, the room left and the limit that leaves it. */
    String shortage(int nodeCount, int antCount, double colonyBytes) {
        String limit;
        long room;
        if (fitting(addressSpace, colonyBytes + THREAD_ADDRESS_SPACE) < 1) {
            limit = "its address-space limit (ulimit -v)";
            room = addressSpace - THREAD_ADDRESS_SPACE;
        } else if (fitting(cgroup, colonyBytes) < 1) {
            limit = "the memory limit of its control group";
            room = cgroup;
        } else {
            limit = "the physical memory available";
            room = physical;
        }
        return String.format(Locale.ROOT, "not enough native memory for one colony of %d nodes"
                + " and %d ants: it needs about %d MiB, and this process can use %d MiB more"
                + " under %s", nodeCount, antCount, (long) (colonyBytes / MEBIBYTE),
                Math.max(0, room) / MEBIBYTE, limit);
    }

    private static long fitting(long room, double colonyBytes) {
        if (room == Long.MAX_VALUE) {
            return Long.MAX_VALUE;
        }
        return room <= 0 ? 0 : (long) Math.min(room / colonyBytes, Long.MAX_VALUE);
    }

    private static long less(long room, long taken) {
        return room == Long.MAX_VALUE ? room : room - taken;
    }

    /** MemAvailable of /proc/meminfo: free memory and what the system can reclaim at once. */
    static long availablePhysical(Path root) {
        return field(read(root.resolve("proc/meminfo")), "MemAvailable:")
                .map(kib -> kib * KIBIBYTE).orElse(Long.MAX_VALUE);
    }

    /** The soft limit of /proc/self/limits less VmSize of /proc/self/status. */
    static long availableAddressSpace(Path root) {
        Optional<Long> soft = field(read(root.resolve("proc/self/limits")), "Max address space");
        if (soft.isEmpty()) {
            return Long.MAX_VALUE;
        }
        long size = field(read(root.resolve("proc/self/status")), "VmSize:")
                .map(kib -> kib * KIBIBYTE).orElse(0L);
        return soft.get() - size;
    }

    /**
     * The room under the tightest memory limit among this process's cgroup and its ancestors:
     * the limit less the usage, the usage without the file cache the kernel can drop.
     */
    static long availableInCgroup(Path root) {
        long room = Long.MAX_VALUE;
        for (String line : read(root.resolve("proc/self/cgroup")).map(String::lines)
                .orElseGet(Stream::empty).toList()) {
            String[] parts = line.split(":", 3);
            if (parts.length < 3) {
                continue;
            }
            if (parts[0].equals("0") && parts[1].isEmpty()) {
                room = Math.min(room, roomUpTheTree(root.resolve("sys/fs/cgroup"), parts[2],
                        "memory.max", "memory.current", "inactive_file"));
            } else if (List.of(parts[1].split(",")).contains("memory")) {
                room = Math.min(room, roomUpTheTree(root.resolve("sys/fs/cgroup/memory"),
                        parts[2], "memory.limit_in_bytes", "memory.usage_in_bytes",
                        "total_inactive_file"));
            }
        }
        return room;
    }

    private static long roomUpTheTree(Path mount, String group, String limitFile,
            String usageFile, String cacheField) {
        long room = Long.MAX_VALUE;
        Path folder = mount.resolve(group.startsWith("/") ? group.substring(1) : group);
        for (; folder != null && folder.startsWith(mount); folder = folder.getParent()) {
            Optional<Long> limit = wholeNumber(folder.resolve(limitFile))
                    .filter(value -> value < NO_CGROUP_LIMIT);
            Optional<Long> usage = wholeNumber(folder.resolve(usageFile));
            if (limit.isPresent() && usage.isPresent()) {
                long cache = field(read(folder.resolve("memory.stat")), cacheField + " ")
                        .orElse(0L);
                room = Math.min(room, limit.get() - Math.max(0, usage.get() - cache));
            }
        }
        return room;
    }

    /** The whole number that a file holds alone, as the cgroup files give one. */
    private static Optional<Long> wholeNumber(Path file) {
        return read(file).map(String::trim).filter(text -> text.matches("\\d+"))
                .map(Long::parseLong);
    }

    /** The number after {@code name} on the line of {@code text} that starts with it. */
    private static Optional<Long> field(Optional<String> text, String name) {
        return text.flatMap(t -> t.lines().filter(line -> line.startsWith(name)).findFirst())
                .map(line -> line.substring(name.length()).trim().split("\\s+")[0])
                .filter(number -> number.matches("\\d+")).map(Long::parseLong);
    }

    private static Optional<String> read(Path file) {
        try {
            return Optional.of(Files.readString(file));
        } catch (IOException | RuntimeException e) {
            return Optional.empty();
        }
    }
}
