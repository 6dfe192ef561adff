package velmora.bioinfo.kestro;

import java.io.IOException;
import java.io.InputStream;
import java.nio.charset.StandardCharsets;
import java.nio.file.AccessDeniedException;
import java.nio.file.FileSystemException;
import java.nio.file.InvalidPathException;
import java.nio.file.Files;
import java.nio.file.NoSuchFileException;
import java.nio.file.Path;
import java.nio.file.StandardCopyOption;
import java.util.ArrayList;
import java.util.List;

/**
 * Loads the native library of {@link AntColonyJNI} into the class loader of this package.
 *
 * <p>The jar packages one copy of the library per platform, at
 * {@code native/<os>/<arch>/} beside this class (see {@link NativePlatform}), and lists those
 * platforms, one a line, in {@code native/platforms.txt}.
 */
final class NativeLibraryLoader {
    static final String LIBRARY_NAME = "velmora_bioinfo_kestro_AntColonyJNI";
    /** The system property naming the folder to extract into when java.io.tmpdir fails. */
    static final String FALLBACK_FOLDER_PROPERTY = "kestro.native.dir";
    private static final String PLATFORM_INDEX = "native/platforms.txt";

    private NativeLibraryLoader() {}

    /**
     * Loads the library from {@code java.library.path}, or else the copy packaged for this
     * platform, extracted to {@code java.io.tmpdir} or, when that fails, to the folder in
     * {@code kestro.native.dir}. The packaged copy also serves a class loader other than the one
     * that loaded the library from the path first, since the JVM binds a library file to a
     * single loader.
     *
     * @throws UnsatisfiedLinkError if every way fails; its message names each place tried and
     *     why it failed, and each failure is attached as a suppressed exception
     */
    static void load() {
        Attempts attempts = new Attempts();
        try {
            System.loadLibrary(LIBRARY_NAME);
            return;
        } catch (UnsatisfiedLinkError notOnPath) {
            attempts.add(notOnPath.getMessage(), notOnPath);
        }
        String platform = NativePlatform.current();
        String resource = "native/" + platform + "/" + System.mapLibraryName(LIBRARY_NAME);
        if (NativeLibraryLoader.class.getResource(resource) == null) {
            throw attempts.error("Cannot load the native library " + LIBRARY_NAME + ": the kestro jar"
                    + " carries none for " + platform + " (os.name \"" + System.getProperty("os.name")
                    + "\", os.arch \"" + System.getProperty("os.arch") + "\"); it carries "
                    + packagedPlatforms() + ". Tried:", "");
        }
        for (String folderProperty : extractionFolderProperties()) {
            String folder = System.getProperty(folderProperty);
            try {
                loadCopy(resource, Path.of(folder));
                return;
            } catch (IOException | InvalidPathException | UnsatisfiedLinkError packaged) {
                attempts.add("the packaged copy extracted to " + folderProperty + " (" + folder
                        + "): " + reason(packaged), packaged);
            }
        }
        String advice = System.getProperty(FALLBACK_FOLDER_PROPERTY) == null
                ? "\nSet the system property " + FALLBACK_FOLDER_PROPERTY + " to a writable folder"
                        + " whose file system allows running code, to extract the library there."
                : "";
        throw attempts.error("Cannot load the native library " + LIBRARY_NAME + " for " + platform
                + ". Tried:", advice);
    }

    /** The ways tried so far, each with its failure, for the error that ends the search. */
    private static final class Attempts {
        private final StringBuilder list = new StringBuilder();
        private final List<Throwable> failures = new ArrayList<>();

        void add(String description, Throwable failure) {
            failures.add(failure);
            list.append("\n  ").append(failures.size()).append(". ").append(description);
        }

        UnsatisfiedLinkError error(String headline, String advice) {
            UnsatisfiedLinkError error = new UnsatisfiedLinkError(headline + list + advice);
            failures.forEach(error::addSuppressed);
            return error;
        }
    }

    private static List<String> extractionFolderProperties() {
        return System.getProperty(FALLBACK_FOLDER_PROPERTY) == null
                ? List.of("java.io.tmpdir")
                : List.of("java.io.tmpdir", FALLBACK_FOLDER_PROPERTY);
    }

    // The copy goes to a new owner-only temporary file, deleted once loaded: the mapping stays.
    private static void loadCopy(String resource, Path folder) throws IOException {
        String fileName = System.mapLibraryName(LIBRARY_NAME);
        Path copy = Files.createTempFile(folder, "kestro-", "-" + fileName);
        try {
            try (InputStream packaged = NativeLibraryLoader.class.getResourceAsStream(resource)) {
                if (packaged == null) {
                    throw new IOException("cannot read " + resource + " from the jar");
                }
                Files.copy(packaged, copy, StandardCopyOption.REPLACE_EXISTING);
            }
            try {
                System.load(copy.toString());
            } catch (UnsatisfiedLinkError refused) {
                // The JVM's message names the copy twice before the system's reason; the copy
                // is gone once this returns, so the reason alone is kept.
                throw new UnsatisfiedLinkError(refused.getMessage().replace(copy + ": ", ""));
            }
        } finally {
            Files.deleteIfExists(copy);
        }
    }

    // The file system exceptions carry the path, already in the message, and a bare class name.
    private static String reason(Throwable failure) {
        if (failure instanceof NoSuchFileException) {
            return "no such folder";
        }
        if (failure instanceof AccessDeniedException) {
            return "permission denied";
        }
        if (failure instanceof FileSystemException fileSystem && fileSystem.getReason() != null) {
            return fileSystem.getReason();
        }
        return failure instanceof UnsatisfiedLinkError ? failure.getMessage() : failure.toString();
    }

    private static String packagedPlatforms() {
        try (InputStream index = NativeLibraryLoader.class.getResourceAsStream(PLATFORM_INDEX)) {
            String platforms = index == null ? ""
                    : new String(index.readAllBytes(), StandardCharsets.UTF_8).strip();
            return platforms.isEmpty() ? "none" : String.join(", ", platforms.split("\\s+"));
        } catch (IOException unreadable) {
            return "an unreadable list (" + unreadable + ")";
        }
    }
}
