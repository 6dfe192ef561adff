package velmora.bioinfo.kestro.cli;

import java.io.IOException;
import java.io.PrintStream;
import java.nio.charset.StandardCharsets;
import java.nio.file.AccessDeniedException;
import java.nio.file.Files;
import java.nio.file.InvalidPathException;
import java.nio.file.NoSuchFileException;
import java.nio.file.Path;
import java.util.List;

/**
 * The jar's command: reads an instance, solves it through the native library and prints the
 * path. User mistakes end with one message and status 2; a missing library or memory, 1.
 */
public final class Main {
    static final int OK = 0;
    static final int FAILURE = 1;
    static final int USER_ERROR = 2;

    private Main() {
    }

    public static void main(String[] args) {
        int status = run(args, System.out, System.err);
        System.out.flush();
        System.exit(status);
    }

    public static int run(String[] args, PrintStream out, PrintStream err) {
        Options options;
        try {
            options = Options.parse(args);
        } catch (UsageException e) {
            err.println("kestro: " + e.getMessage());
            err.print(Options.USAGE);
            return USER_ERROR;
        }
        if (options.help) {
            out.print(Options.USAGE);
            return OK;
        }
        String file = options.inputFile;
        Instance instance;
        try {
            instance = InstanceReader.read(Path.of(file));
        } catch (ParseException e) {
            err.println(file + ":" + e.line() + ": " + e.getMessage());
            return USER_ERROR;
        } catch (IOException | InvalidPathException e) {
            err.println(file + ": cannot read: " + reason(e));
            return USER_ERROR;
        }
        if (options.svgFile != null && !instance.hasCoordinates()) {
            err.println(file + ": no node coordinates to draw with --svg");
            return USER_ERROR;
        }
        List<RunResult> results;
        try {
            results = SolverChain.run(instance, options);
        } catch (LibraryRefusal e) {
            err.println("kestro: " + e.getMessage());
            return USER_ERROR;
        } catch (LinkageError e) {
            err.println("kestro: cannot load the native solver library: " + e.getMessage());
            return FAILURE;
        } catch (OutOfMemoryError e) {
            err.println("kestro: out of memory for " + instance.nodeCount() + " nodes: "
                        + e.getMessage());
            return FAILURE;
        }
        if (options.json) {
            JsonReport.print(file, instance, options, results, out);
        } else {
            TextReport.print(results, out);
        }
        return writeSvg(options.svgFile, instance, results, err);
    }

    private static int writeSvg(String svgFile, Instance instance, List<RunResult> results,
                                PrintStream err) {
        if (svgFile == null) {
            return OK;
        }
        RunResult best = results.get(SolverChain.bestIndex(results));
        try {
            Files.writeString(Path.of(svgFile), SvgPlot.render(instance, best),
                              StandardCharsets.UTF_8);
            return OK;
        } catch (IOException | InvalidPathException e) {
            err.println(svgFile + ": cannot write: " + reason(e));
            return USER_ERROR;
        }
    }

    private static String reason(Exception e) {
        if (e instanceof NoSuchFileException) {
            return "no such file";
        }
        if (e instanceof AccessDeniedException) {
            return "permission denied";
        }
        return e.getMessage() == null ? e.getClass().getSimpleName() : e.getMessage();
    }
}
