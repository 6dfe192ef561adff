package velmora.bioinfo.kestro.cli;

import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.AccessDeniedException;
import java.nio.file.FileSystemException;
import java.nio.file.Files;
import java.nio.file.InvalidPathException;
import java.nio.file.NoSuchFileException;
import java.nio.file.Path;

/** A file the command writes (--svg, --tour): checked before the solve, written after it. */
final class OutputFile {
    private final String option;
    private final String name;

    OutputFile(String option, String name) {
        this.option = option;
        this.name = name;
    }

    String name() {
        return name;
    }

    /**
     * What keeps the command from writing this file, or null when nothing does. For a new file, a
     * trial file is created and removed in its folder, which also catches folders that only look
     * writable, such as /proc for root.
     */
    String problem(String inputFile) {
        Path target;
        try {
            target = Path.of(name).toAbsolutePath();
        } catch (InvalidPathException e) {
            return describe(" is not a valid file name");
        }
        if (Files.isDirectory(target)) {
            return describe(" is a folder");
        }
        Path folder = target.getParent();
        if (!Files.exists(folder)) {
            return describe(": the folder " + folder + " does not exist");
        }
        if (!Files.isDirectory(folder)) {
            return describe(": " + folder + " is not a folder");
        }
        if (inputFile != null && isSameFile(target, inputFile)) {
            return describe(" is the input file, which would be overwritten");
        }
        if (Files.exists(target)) {
            return Files.isWritable(target) ? null : describe(": the file is not writable");
        }
        return probe(folder);
    }

    boolean isSameFile(OutputFile other) {
        return isSameFile(Path.of(name).toAbsolutePath(), other.name);
    }

    void write(String content) throws IOException {
        Files.writeString(Path.of(name), content, StandardCharsets.UTF_8);
    }

    /** The option and the file name, followed by {@code problem}. */
    String describe(String problem) {
        return option + " " + name + problem;
    }

    private String probe(Path folder) {
        try {
            Files.delete(Files.createTempFile(folder, ".kestro-", ".tmp"));
            return null;
        } catch (AccessDeniedException e) {
            return describe(": the folder " + folder + " is not writable");
        } catch (IOException e) {
            return describe(": cannot create files in the folder " + folder + " ("
                            + reason(e) + ")");
        }
    }

    private static boolean isSameFile(Path target, String other) {
        try {
            Path path = Path.of(other).toAbsolutePath();
            return target.equals(path)
                || Files.exists(target) && Files.exists(path) && Files.isSameFile(target, path);
        } catch (IOException | InvalidPathException e) {
            return false;
        }
    }

    /**
     * The reason of a failed file operation in a few words, without the file name again, in
     * lower case like the rest of a message ("is a directory", not the system's "Is a ...").
     */
    static String reason(IOException e) {
        if (e instanceof NoSuchFileException) {
            return "no such file";
        }
        if (e instanceof AccessDeniedException) {
            return "permission denied";
        }
        if (e instanceof FileSystemException fileSystem && fileSystem.getReason() != null) {
            return lowerCaseStart(fileSystem.getReason());
        }
        return e.getMessage() == null ? e.getClass().getSimpleName()
             : lowerCaseStart(e.getMessage());
    }

    /** "Is a directory" becomes "is a directory"; a word in capitals such as "EOF" stays. */
    private static String lowerCaseStart(String reason) {
        boolean capitalised = reason.length() > 1 && Character.isUpperCase(reason.charAt(0))
                              && Character.isLowerCase(reason.charAt(1));
        return capitalised ? Character.toLowerCase(reason.charAt(0)) + reason.substring(1)
                           : reason;
    }
}
