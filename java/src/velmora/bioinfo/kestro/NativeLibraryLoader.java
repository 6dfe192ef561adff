package velmora.bioinfo.kestro;

import java.io.IOException;
import java.io.InputStream;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.StandardCopyOption;

/** Loads the native library of {@link AntColonyJNI} into the class loader of this package. */
final class NativeLibraryLoader {
    static final String LIBRARY_NAME = "velmora_bioinfo_kestro_AntColonyJNI";

    private NativeLibraryLoader() {}

    /**
     * Loads the library from {@code java.library.path}, or else the copy packaged beside this
     * class. The second way also serves a class loader other than the one that loaded the
     * library from the path first, since the JVM binds a library file to a single loader.
     *
     * @throws UnsatisfiedLinkError if neither way works; the packaged copy's failure is attached
     *     as a suppressed exception
     */
    static void load() {
        try {
            System.loadLibrary(LIBRARY_NAME);
        } catch (UnsatisfiedLinkError notOnPath) {
            try {
                loadPackagedCopy();
            } catch (IOException | UnsatisfiedLinkError packaged) {
                notOnPath.addSuppressed(packaged);
                throw notOnPath;
            }
        }
    }

    // The copy goes to a new owner-only temporary file, deleted once loaded: the mapping stays.
    private static void loadPackagedCopy() throws IOException {
        String fileName = System.mapLibraryName(LIBRARY_NAME);
        Path copy = Files.createTempFile("kestro-", "-" + fileName);
        try {
            try (InputStream packaged = NativeLibraryLoader.class.getResourceAsStream(fileName)) {
                if (packaged == null) {
                    throw new IOException("no " + fileName + " packaged beside "
                            + NativeLibraryLoader.class.getName());
                }
                Files.copy(packaged, copy, StandardCopyOption.REPLACE_EXISTING);
            }
            System.load(copy.toString());
        } finally {
            Files.deleteIfExists(copy);
        }
    }
}
