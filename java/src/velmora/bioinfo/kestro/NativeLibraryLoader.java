package velmora.bioinfo.kestro;

import java.io.File;
import java.io.IOException;
import java.io.InputStream;
import java.net.URL;
import java.nio.charset.StandardCharsets;
import java.nio.file.AccessDeniedException;
import java.nio.file.DirectoryIteratorException;
import java.nio.file.DirectoryStream;
import java.nio.file.FileSystemException;
import java.nio.file.Files;
import java.nio.file.InvalidPathException;
import java.nio.file.LinkOption;
import java.nio.file.NoSuchFileException;
import java.nio.file.Path;
import java.nio.file.StandardCopyOption;
import java.time.Duration;
import java.time.Instant;
import java.util.ArrayList;
import java.util.List;
import java.util.regex.Pattern;

/**
 * Loads the native libraries into the class loader of this package: that of {@link AntColonyJNI}
 * and that of {@link SearchEngine}, each when its class is first used.
 *
 * <p>The jar packages one copy of each library per platform, at
 * {@code native/<os>/<arch>/} beside this class (see {@link NativePlatform}), and lists those
 * platforms, one a line, in {@code native/platforms.txt}. Those copies are the ones built with
 * these classes, so they come first: a library of the same name on {@code java.library.path},
 * perhaps of another version, serves only when the jar carries none for the platform or when the
 * system property {@value #LIBRARY_PATH_PROPERTY} is {@code true}.
 */
final class NativeLibraryLoader {
    static final String LIBRARY_NAME = "velmora_bioinfo_kestro_AntColonyJNI";
    static final String ENGINE_LIBRARY_NAME = "velmora_bioinfo_kestro_SearchEngine";
    /** The system property naming the folder to extract into when java.io.tmpdir fails. */
    static final String FALLBACK_FOLDER_PROPERTY = "kestro.native.dir";
    /** The system property that, set to true, loads the library from java.library.path. */
    static final String LIBRARY_PATH_PROPERTY = "kestro.native.useLibraryPath";
    private static final String PLATFORM_INDEX = "native/platforms.txt";
    /** The start of every extracted copy's file name. */
    static final String COPY_PREFIX = "kestro-";
    /** How old a copy left in the extraction folder must be before a load deletes it. */
    static final Duration STALE_COPY_AGE = Duration.ofHours(1);

    private NativeLibraryLoader() {}

    /**
     * Loads the copy packaged for this platform, extracted to {@code java.io.tmpdir} or, when
     * that fails, to the folder in {@code kestro.native.dir}; or the library on
     * {@code java.library.path} when the jar carries none for this platform or
     * {@code kestro.native.useLibraryPath} is true. Then checks that the library has the
     * entries that its class declares, which the JVM would otherwise look up only at the first
     * call: {@code bindEntries} calls each native method with arguments it refuses at once.
     *
     * @param library the library's name, as {@link System#mapLibraryName} takes it
     * @param bindEntries calls the native methods; throws UnsatisfiedLinkError for one unbound
     *
     * @throws UnsatisfiedLinkError if no library loads, or the one loaded lacks the entry; the
     *     message names each place tried and why it failed, or the file that lacks the entry and
     *     how to load the other one, and each failure is attached as a suppressed exception
     */
    static void load(String library, Runnable bindEntries) {
        String platform = NativePlatform.current();
        String fileName = System.mapLibraryName(library);
        URL packaged = NativeLibraryLoader.class.getResource("native/" + platform + "/" + fileName);
        Attempts attempts = new Attempts();
        if (packaged == null) {
            Path loaded = loadFromLibraryPath(library, fileName, attempts);
            if (loaded == null) {
                throw attempts.error("Cannot load the native library " + library + ": the kestro"
                        + " jar carries none for " + platform + " (os.name \""
                        + System.getProperty("os.name") + "\", os.arch \""
                        + System.getProperty("os.arch") + "\"); it carries " + packagedPlatforms()
                        + ". Tried:", "");
            }
            requireEntry(bindEntries, loaded, "found on java.library.path", "The kestro jar"
                    + " carries no copy for " + platform + ": replace that file with the library"
                    + " of this kestro version.");
        } else if (Boolean.getBoolean(LIBRARY_PATH_PROPERTY)) {
            Path loaded = loadFromLibraryPath(library, fileName, attempts);
            if (loaded == null) {
                throw attempts.error("Cannot load the native library " + library + " from"
                        + " java.library.path, as the system property " + LIBRARY_PATH_PROPERTY
                        + " asks. Tried:", "\n" + useThePackagedCopy());
            }
            requireEntry(bindEntries, loaded, "found on java.library.path, as "
                    + LIBRARY_PATH_PROPERTY + " asks", useThePackagedCopy());
        } else {
            loadPackagedCopy(library, platform, packaged, attempts);
            requireEntry(bindEntries, packaged, "the copy in the kestro jar", "Set the system"
                    + " property " + LIBRARY_PATH_PROPERTY + " to true to load the one on"
                    + " java.library.path instead.");
        }
    }

    private static String useThePackagedCopy() {
        return "Remove the system property " + LIBRARY_PATH_PROPERTY + " (or set it to false) to"
                + " load the copy that the kestro jar carries.";
    }

    /** Loads the first file of the library's name in a folder of java.library.path, if any. */
    private static Path loadFromLibraryPath(String library, String fileName, Attempts attempts) {
        String libraryPath = System.getProperty("java.library.path", "");
        Path file = findInFolders(libraryPath, fileName);
        if (file == null) {
            attempts.add("no " + library + " in java.library.path: " + libraryPath, null);
            return null;
        }
        try {
            System.load(file.toString());
            return file;
        } catch (UnsatisfiedLinkError refused) {
            attempts.add(file + " on java.library.path: " + refused.getMessage(), refused);
            return null;
        }
    }

    // As the JVM reads java.library.path: folders in order, an empty entry for the current one.
    private static Path findInFolders(String folders, String fileName) {
        for (String folder : folders.split(Pattern.quote(File.pathSeparator), -1)) {
            try {
                Path candidate = Path.of(folder.isEmpty() ? "." : folder, fileName);
                if (Files.isRegularFile(candidate)) {
                    return candidate.toAbsolutePath();
                }
            } catch (InvalidPathException notAFolder) {
                // An entry that names no folder holds no library either.
            }
        }
        return null;
    }

    private static void loadPackagedCopy(String library, String platform, URL packaged,
            Attempts attempts) {
        for (String folderProperty : extractionFolderProperties()) {
            String folder = System.getProperty(folderProperty);
            try {
                loadCopy(library, packaged, Path.of(folder));
                return;
            } catch (IOException | InvalidPathException | UnsatisfiedLinkError failed) {
                attempts.add("the packaged copy extracted to " + folderProperty + " (" + folder
                        + "): " + reason(failed), failed);
            }
        }
        String advice = System.getProperty(FALLBACK_FOLDER_PROPERTY) == null
                ? "\nSet the system property " + FALLBACK_FOLDER_PROPERTY + " to a writable folder"
                        + " whose file system allows running code, to extract the library there."
                : "";
        throw attempts.error("Cannot load the native library " + library + " for " + platform
                + ". Tried:", advice);
    }

    /**
     * The JVM binds a native method at its first call, so a library without its class's entries
     * loads without complaint and fails only there. Calls with null arrays bind the entries, and
     * the entries refuse them at once, before they read anything else.
     */
    private static void requireEntry(Runnable bindEntries, Object file, String origin,
            String advice) {
        try {
            bindEntries.run();
        } catch (UnsatisfiedLinkError unbound) {
            UnsatisfiedLinkError error = new UnsatisfiedLinkError("The native library loaded from "
                    + file + " (" + origin + ") does not fit this kestro version: it lacks the entry "
                    + unbound.getMessage() + ".\n" + advice);
            error.addSuppressed(unbound);
            throw error;
        } catch (RuntimeException | NoSuchFieldError refused) {
            // The entries are there: they refused the null arrays, or a class without its seed
            // field.
        }
    }

    /** The ways tried so far, each with its failure, for the error that ends the search. */
    private static final class Attempts {
        private final StringBuilder list = new StringBuilder();
        private final List<Throwable> failures = new ArrayList<>();
        private int count;

        void add(String description, Throwable failure) {
            if (failure != null) {
                failures.add(failure);
            }
            list.append("\n  ").append(++count).append(". ").append(description);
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

    /**
     * The copy goes to a new owner-only temporary file, deleted once loaded: the mapping stays.
     * A system that keeps a loaded library's file from being deleted (Windows) gets the file
     * deleted at exit, when it can; what stays behind there is swept by a later load.
     */
    private static void loadCopy(String library, URL packaged, Path folder) throws IOException {
        String fileName = System.mapLibraryName(library);
        sweepStaleCopies(folder, fileName);
        Path copy = Files.createTempFile(folder, COPY_PREFIX, "-" + fileName);
        boolean loaded = false;
        try {
            try (InputStream content = packaged.openStream()) {
                Files.copy(content, copy, StandardCopyOption.REPLACE_EXISTING);
            }
            try {
                System.load(copy.toString());
                loaded = true;
            } catch (UnsatisfiedLinkError refused) {
                // The JVM's message names the copy twice before the system's reason; the copy
                // is gone once this returns, so the reason alone is kept.
                throw new UnsatisfiedLinkError(refused.getMessage().replace(copy + ": ", ""));
            }
        } finally {
            deleteCopy(copy, loaded);
        }
    }

    private static void deleteCopy(Path copy, boolean loaded) throws IOException {
        try {
            Files.deleteIfExists(copy);
        } catch (IOException inUse) {
            if (!loaded) {
                throw inUse;
            }
            copy.toFile().deleteOnExit();
        }
    }

    /**
     * Deletes the copies that earlier loads left in {@code folder}: on Windows a loaded library
     * cannot be deleted, not even at exit, so each JVM leaves its copy behind. Only copies older
     * than {@link #STALE_COPY_AGE} go, so that one another JVM is about to load stays; a copy
     * still in use, or another user's, refuses deletion and stays too.
     */
    static void sweepStaleCopies(Path folder, String fileName) {
        Instant staleBefore = Instant.now().minus(STALE_COPY_AGE);
        try (DirectoryStream<Path> copies =
                Files.newDirectoryStream(folder, COPY_PREFIX + "*-" + fileName)) {
            for (Path copy : copies) {
                deleteIfOlder(copy, staleBefore);
            }
        } catch (IOException | DirectoryIteratorException unreadable) {
            // A folder that cannot be listed fails the extraction itself, with its reason.
        }
    }

    private static void deleteIfOlder(Path copy, Instant staleBefore) {
        try {
            if (Files.getLastModifiedTime(copy, LinkOption.NOFOLLOW_LINKS).toInstant()
                    .isBefore(staleBefore)) {
                Files.delete(copy);
            }
        } catch (IOException inUseOrNotOurs) {
            // Left for a later sweep, or for its owner.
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
