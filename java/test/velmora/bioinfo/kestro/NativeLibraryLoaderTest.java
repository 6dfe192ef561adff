package velmora.bioinfo.kestro;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertTrue;
import static org.junit.jupiter.api.Assumptions.assumeTrue;

import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.attribute.FileTime;
import java.nio.file.attribute.PosixFilePermissions;
import java.time.Instant;
import java.util.ArrayList;
import java.util.List;
import java.util.stream.Stream;
import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.io.TempDir;

/**
 * Loading in child JVMs: with temporary folders that cannot take the copy packaged in kestro.jar,
 * and with a foreign library of the same file name (built without the entry) on
 * java.library.path or ahead of the jar's copy on the class path.
 */
class NativeLibraryLoaderTest {
    private static final String SOLVED = LoadProbe.SOLVED + new ColonyCall().outcome(ColonyCall.GOLDEN_SEED);
    private static final String ADVICE = "Set the system property kestro.native.dir to a writable folder";
    private static final String FILE_NAME = System.mapLibraryName(NativeLibraryLoader.LIBRARY_NAME);
    private static final Path FOREIGN = Path.of(System.getProperty("kestro.foreignLibraryDir"), FILE_NAME);
    private static final String USE_PATH = "-Dkestro.native.useLibraryPath=true";
    private static final String LACKS_ENTRY = ") does not fit this kestro version: it lacks the entry "
            + "'double velmora.bioinfo.kestro.AntColonyJNI.findBestTour(double, double, double, double, "
            + "int, int, double, double, double, double[], int[])'.\n";

    @TempDir Path scratch;
    private final List<Path> mounts = new ArrayList<>();

    private record Child(int exitCode, String output) {}

    // Lazily: a plain unmount fails now and then with "busy" just after a child JVM has ended.
    @AfterEach
    void unmount() throws Exception {
        for (Path mount : mounts) {
            assertEquals(0, command("umount", "--lazy", mount.toString()).exitCode);
        }
    }

    @Test
    void missingTemporaryFolderIsReportedWithEveryPlaceTried() throws Exception {
        Path missing = scratch.resolve("missing");

        Child child = loadInChildJvm("-Djava.io.tmpdir=" + missing);

        assertNotLoaded(child, "for " + NativePlatform.current() + ". Tried:\n"
                + "  1. the packaged copy extracted to java.io.tmpdir (" + missing + "): no such folder\n"
                + ADVICE);
    }

    @Test
    void fallbackFolderServesWhenTheTemporaryFolderIsMissing() throws Exception {
        Path fallback = Files.createDirectory(scratch.resolve("fallback"));

        Child child = loadInChildJvm("-Djava.io.tmpdir=" + scratch.resolve("missing"),
                "-Dkestro.native.dir=" + fallback);

        assertEquals(new Child(0, SOLVED + "\n"), child);
        try (Stream<Path> left = Files.list(fallback)) {
            assertEquals(0, left.count(), "the extracted copy is deleted once loaded");
        }
    }

    @Test
    void loadingSweepsOnlyTheStaleCopiesOfEarlierLoads() throws Exception {
        Path folder = Files.createDirectory(scratch.resolve("extracted"));
        FileTime stale = FileTime.from(Instant.now().minus(NativeLibraryLoader.STALE_COPY_AGE)
                .minusSeconds(60));
        Path staleCopy = agedFile(folder.resolve("kestro-1-" + FILE_NAME), stale);
        Path freshCopy = agedFile(folder.resolve("kestro-2-" + FILE_NAME), FileTime.from(Instant.now()));
        Path otherFile = agedFile(folder.resolve("kestro-notes.txt"), stale);

        Child child = loadInChildJvm("-Djava.io.tmpdir=" + folder);

        assertEquals(new Child(0, SOLVED + "\n"), child);
        try (Stream<Path> left = Files.list(folder)) {
            assertEquals(List.of(freshCopy, otherFile), left.sorted().toList());
        }
        assertTrue(Files.notExists(staleCopy));
    }

    private static Path agedFile(Path file, FileTime modified) throws IOException {
        Files.writeString(file, "left behind");
        Files.setLastModifiedTime(file, modified);
        return file;
    }

    @Test
    void unwritableTemporaryFolderIsReported() throws Exception {
        Path readOnly = unwritableFolder();

        Child child = loadInChildJvm("-Djava.io.tmpdir=" + readOnly);

        assertNotLoaded(child, "  1. the packaged copy extracted to java.io.tmpdir (" + readOnly + "): ", ADVICE);
        assertTrue(child.output.contains("): permission denied\n")
                || child.output.contains("): Read-only file system\n"), child.output);
    }

    @Test
    void noexecTemporaryFolderReportsTheSystemsReasonAndTheFallbackServes() throws Exception {
        Path noexec = mountTmpfs("noexec", "noexec");
        String reason = "  1. the packaged copy extracted to java.io.tmpdir (" + noexec + "): "
                + "failed to map segment from shared object";

        assertNotLoaded(loadInChildJvm("-Djava.io.tmpdir=" + noexec), reason, ADVICE);

        Child withFallback = loadInChildJvm("-Djava.io.tmpdir=" + noexec,
                "-Dkestro.native.dir=" + Files.createDirectory(scratch.resolve("fallback")));
        assertEquals(new Child(0, SOLVED + "\n"), withFallback);
    }

    @Test
    void failingFallbackFolderIsReportedToo() throws Exception {
        Path missing = scratch.resolve("missing");

        Child child = loadInChildJvm("-Djava.io.tmpdir=" + missing, "-Dkestro.native.dir=" + missing);

        assertNotLoaded(child, "  2. the packaged copy extracted to kestro.native.dir (" + missing + "): no such folder");
        assertTrue(!child.output.contains(ADVICE), child.output);
    }

    @Test
    void unsupportedPlatformIsNamedWithThePlatformsTheJarCarries() throws Exception {
        String osName = System.getProperty("os.name");

        Child child = loadInChildJvm("-Dos.arch=sparc");

        assertNotLoaded(child, "Cannot load the native library velmora_bioinfo_kestro_AntColonyJNI: the kestro jar"
                + " carries none for " + NativePlatform.of(osName, "sparc") + " (os.name \"" + osName
                + "\", os.arch \"sparc\"); it carries " + NativePlatform.current() + ". Tried:\n"
                + "  1. no velmora_bioinfo_kestro_AntColonyJNI in java.library.path: ");
    }

    @Test
    void foreignLibraryOnTheLibraryPathIsPassedOverForThePackagedCopy() throws Exception {
        Child child = loadInChildJvm("-Djava.library.path=" + FOREIGN.getParent());

        assertEquals(new Child(0, SOLVED + "\n"), child);
    }

    @Test
    void libraryPathServesWhenThePropertyAsks() throws Exception {
        Child child = loadInChildJvm("-Djava.library.path=" + System.getProperty("java.library.path"), USE_PATH);

        assertEquals(new Child(0, SOLVED + "\n"), child);
    }

    @Test
    void foreignLibraryThatThePropertyAsksForIsNamedWithTheWayBackToThePackagedCopy() throws Exception {
        Child child = loadInChildJvm("-Djava.library.path=" + FOREIGN.getParent(), USE_PATH);

        assertNotLoaded(child, "The native library loaded from " + FOREIGN + " (found on java.library.path,"
                + " as kestro.native.useLibraryPath asks" + LACKS_ENTRY + "Remove the system property"
                + " kestro.native.useLibraryPath (or set it to false) to load the copy that the kestro jar carries.");
    }

    @Test
    void foreignPackagedCopyIsNamedWithTheWayToTheLibraryPath() throws Exception {
        Path shadow = scratch.resolve("shadow");
        Path copy = shadow.resolve("velmora/bioinfo/kestro/native/" + NativePlatform.current() + "/" + FILE_NAME);
        Files.createDirectories(copy.getParent());
        Files.copy(FOREIGN, copy);

        Child child = childJvm(shadow + ":", List.of());

        assertNotLoaded(child, "The native library loaded from file:" + copy + " (the copy in the kestro jar"
                + LACKS_ENTRY + "Set the system property kestro.native.useLibraryPath to true to load the one on"
                + " java.library.path instead.");
    }

    @Test
    void missingLibraryThatThePropertyAsksForIsReported() throws Exception {
        Path empty = emptyLibraryPath();

        Child child = loadInChildJvm(USE_PATH);

        assertNotLoaded(child, "Cannot load the native library velmora_bioinfo_kestro_AntColonyJNI from java.library.path,"
                + " as the system property kestro.native.useLibraryPath asks. Tried:\n"
                + "  1. no velmora_bioinfo_kestro_AntColonyJNI in java.library.path: " + empty + "\n"
                + "Remove the system property kestro.native.useLibraryPath");
    }

    @Test
    void foreignLibraryOnAPlatformTheJarLacksIsNamed() throws Exception {
        Child child = loadInChildJvm("-Djava.library.path=" + FOREIGN.getParent(), "-Dos.arch=sparc");

        assertNotLoaded(child, "The native library loaded from " + FOREIGN + " (found on java.library.path"
                + LACKS_ENTRY + "The kestro jar carries no copy for " + NativePlatform.of(System.getProperty("os.name"), "sparc")
                + ": replace that file with the library of this kestro version.");
    }

    @Test
    void packagedCopyLoadsInsideTheJarsNamedModule() throws Exception {
        Path matrix = Path.of(System.getProperty("kestro.examples"), "matrix6.txt");

        Child child = command(javaCommand(), "-Djava.library.path=" + emptyLibraryPath(),
                "-p", System.getProperty("kestro.jar"),
                "-m", "velmora.bioinfo.kestro/velmora.bioinfo.kestro.cli.Main", matrix.toString());

        assertEquals(new Child(0, "matrix6: 6 nodes, printed as 0-based indices (row 1 of the "
                + "file is 0)\ntour: 3 5 2 0 4 1\nlength: 61\nnext seed: 4181174847\n"), child);
    }

    private static void assertNotLoaded(Child child, String... parts) {
        assertEquals(LoadProbe.NOT_LOADED, child.exitCode, child.output);
        for (String part : parts) {
            assertTrue(child.output.contains(part), "expected «" + part + "» in:\n" + child.output);
        }
    }

    /** A child JVM with an empty java.library.path, unless a property names another. */
    private Child loadInChildJvm(String... properties) throws Exception {
        return childJvm("", List.of(properties));
    }

    private Child childJvm(String classPathHead, List<String> properties) throws Exception {
        Path testClasses = Path.of(LoadProbe.class.getProtectionDomain().getCodeSource().getLocation().toURI());
        List<String> arguments = new ArrayList<>(List.of(javaCommand(), "-Djava.library.path=" + emptyLibraryPath()));
        arguments.addAll(properties);
        arguments.addAll(List.of("-cp", classPathHead + System.getProperty("kestro.jar") + ":" + testClasses,
                LoadProbe.class.getName()));
        return command(arguments.toArray(String[]::new));
    }

    private static String javaCommand() {
        return Path.of(System.getProperty("java.home"), "bin", "java").toString();
    }

    private Path emptyLibraryPath() throws IOException {
        return Files.createDirectories(scratch.resolve("empty-library-path"));
    }

    private static Child command(String... arguments) throws IOException, InterruptedException {
        Process process = new ProcessBuilder(arguments).redirectErrorStream(true).start();
        String output = new String(process.getInputStream().readAllBytes(), StandardCharsets.UTF_8);
        return new Child(process.waitFor(), output);
    }

    // Root writes through permission bits, so for root a read-only mount stands in.
    private Path unwritableFolder() throws Exception {
        Path folder = Files.createDirectory(scratch.resolve("read-only"));
        Files.setPosixFilePermissions(folder, PosixFilePermissions.fromString("r-xr-xr-x"));
        return Files.isWritable(folder) ? mountTmpfs("read-only-mount", "ro") : folder;
    }

    private Path mountTmpfs(String name, String options) throws Exception {
        Path folder = Files.createDirectory(scratch.resolve(name));
        Child mount;
        try {
            mount = command("mount", "-t", "tmpfs", "-o", options + ",size=16m", "kestro-test", folder.toString());
        } catch (IOException noMountCommand) {
            mount = new Child(-1, noMountCommand.toString());
        }
        assumeTrue(mount.exitCode == 0, "cannot mount a " + options + " tmpfs here (needs root): " + mount.output);
        mounts.add(folder);
        return folder;
    }
}
