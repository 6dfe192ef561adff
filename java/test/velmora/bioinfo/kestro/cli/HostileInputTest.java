package velmora.bioinfo.kestro.cli;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertTrue;
import static org.junit.jupiter.api.Assumptions.assumeTrue;

import java.io.ByteArrayInputStream;
import java.io.IOException;
import java.io.InputStream;
import java.io.OutputStream;
import java.nio.charset.StandardCharsets;
import java.nio.file.Path;
import java.util.Random;
import java.util.function.Supplier;
import java.util.stream.Stream;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.Arguments;
import org.junit.jupiter.params.provider.MethodSource;

/**
 * The jar in a JVM of its own with a 256 MiB heap, reading files made to break it from a pipe.
 * The large ones are 300 MB, generated while they are written: holding any of them whole would
 * run out of memory, so each must be refused, by one line and status 2, as it streams by.
 */
class HostileInputTest {
    private static final long LARGE = 300_000_000L;
    private static final String STDIN = "/dev/stdin:";

    private static InputStream text(String content) {
        return new ByteArrayInputStream(content.getBytes(StandardCharsets.ISO_8859_1));
    }

    /** The head, then the unit repeated up to {@code total} bytes in all. */
    private static InputStream repeated(String head, String unit, long total) {
        byte[] headBytes = head.getBytes(StandardCharsets.ISO_8859_1);
        byte[] unitBytes = unit.getBytes(StandardCharsets.ISO_8859_1);
        return new GeneratedStream(total) {
            @Override
            int byteAt(long offset) {
                return offset < headBytes.length ? headBytes[(int) offset]
                    : unitBytes[(int) ((offset - headBytes.length) % unitBytes.length)];
            }
        };
    }

    private static InputStream randomBytes(long total) {
        Random random = new Random(11);
        return new GeneratedStream(total) {
            @Override
            int byteAt(long offset) {
                return random.nextInt(256);
            }
        };
    }

    private static InputStream cities(int n) {
        Random random = new Random(7);
        StringBuilder file = new StringBuilder("NAME: cities\nTYPE: TSP\nDIMENSION: " + n
            + "\nEDGE_WEIGHT_TYPE: EUC_2D\nNODE_COORD_SECTION\n");
        for (int node = 1; node <= n; node++) {
            file.append(node).append(' ').append(random.nextInt(100_000)).append(' ')
                .append(random.nextInt(100_000)).append('\n');
        }
        return text(file.append("EOF\n").toString());
    }

    private abstract static class GeneratedStream extends InputStream {
        private final long total;
        private long offset;

        GeneratedStream(long total) {
            this.total = total;
        }

        abstract int byteAt(long offset);

        @Override
        public int read() {
            return offset < total ? byteAt(offset++) & 0xFF : -1;
        }

        @Override
        public int read(byte[] buffer, int start, int length) {
            if (offset == total) {
                return -1;
            }
            int count = (int) Math.min(length, total - offset);
            for (int k = 0; k < count; k++) {
                buffer[start + k] = (byte) byteAt(offset++);
            }
            return count;
        }
    }

    private static Arguments refused(String what, Supplier<InputStream> input, String line) {
        return Arguments.of(what, input, line);
    }

    static Stream<Arguments> hostileFiles() {
        String matrixTooLarge = " for the distance matrix, [0-9.]+ GiB with what reading it"
            + " takes, more than the \\d+ MiB this JVM can still allocate; give it more memory,"
            + " e.g. java -Xmx\\d+g -jar kestro.jar";
        return Stream.of(
            refused("100 bytes declaring a 46340-node full matrix",
                () -> text("NAME: big\nTYPE: ATSP\nDIMENSION: 46340\nEDGE_WEIGHT_TYPE: EXPLICIT"
                           + "\nEDGE_WEIGHT_FORMAT: FULL_MATRIX\nEDGE_WEIGHT_SECTION\n0 1\n"),
                "3: 46340 nodes need 17179164800 bytes \\(16\\.0 GiB\\)" + matrixTooLarge),
            refused("a genuine 30000-city EUC_2D file", () -> cities(30000),
                "3: 30000 nodes need 7200000000 bytes \\(6\\.7 GiB\\)" + matrixTooLarge),
            refused("60 bytes claiming 20000 nodes",
                () -> text("DIMENSION:20000\nEDGE_WEIGHT_TYPE:EUC_2D\nNODE_COORD_SECTION\n1 0 0"),
                "1: 20000 nodes need 3200000000 bytes \\(3\\.0 GiB\\)" + matrixTooLarge),
            refused("a 3000-node matrix that fits, cut off after one weight",
                () -> text("DIMENSION: 3000\nEDGE_WEIGHT_TYPE: EXPLICIT\n"
                           + "EDGE_WEIGHT_FORMAT: FULL_MATRIX\nEDGE_WEIGHT_SECTION\n7\n"),
                "5: EDGE_WEIGHT_SECTION ends after 1 of 9000000 weights"),
            refused("300 MB of random bytes", () -> randomBytes(LARGE),
                "1: '[\\x20-\\x7e]{1,60}' is not a finite number"),
            refused("a header line with binary bytes",
                () -> text("NAME: x\n\u0000\u0001\u00ff\u001b[2J\n"),
                "2: expected a keyword, found '\\\\x00\\\\x01\\\\xff\\\\x1b\\[2J'"),
            refused("a 300 MB line of numbers", () -> repeated("", "1 ", LARGE),
                "1: row has more than 46340 numbers, the most a matrix can have"),
            refused("a 300 MB number", () -> repeated("", "1", LARGE),
                "1: number '1{40}\\.\\.\\.' is longer than 64 characters"),
            refused("a 300 MB NAME", () -> repeated("NAME: ", "x", LARGE),
                "1: line is longer than 4096 characters"),
            refused("a 300 MB COMMENT, skipped as it streams by",
                () -> repeated("COMMENT: ", "remark ", LARGE), "1: missing DIMENSION"));
    }

    @ParameterizedTest(name = "{0}")
    @MethodSource("hostileFiles")
    void isRefusedByOneLineWithoutAStackTrace(String what, Supplier<InputStream> input,
                                              String line)
        throws IOException, InterruptedException {
        String jar = System.getProperty("kestro.jar");
        assumeTrue(jar != null, "kestro.jar is not set");
        String java = Path.of(System.getProperty("java.home"), "bin", "java").toString();
        Process child = new ProcessBuilder(java, "-Xmx256m", "-jar", jar, "/dev/stdin").start();
        Thread writer = new Thread(() -> feed(input.get(), child.getOutputStream()));
        writer.start();

        String err = new String(child.getErrorStream().readAllBytes(), StandardCharsets.UTF_8);
        String out = new String(child.getInputStream().readAllBytes(), StandardCharsets.UTF_8);
        int status = child.waitFor();
        writer.join();

        assertEquals(2, status, err);
        assertEquals("", out);
        assertTrue(err.matches("\\Q" + STDIN + "\\E" + line + "\n"), err);
    }

    /** Writes until the child has read enough and closed the pipe. */
    private static void feed(InputStream input, OutputStream pipe) {
        try (pipe) {
            input.transferTo(pipe);
        } catch (IOException closedByTheChild) {
            // The child refused the input before its end, as it should.
        }
    }
}
