package velmora.bioinfo.kestro.cli;

import java.io.FileDescriptor;
import java.io.FileOutputStream;
import java.io.IOException;
import java.io.PrintStream;
import java.nio.file.Files;
import java.nio.file.InvalidPathException;
import java.nio.file.Path;
import java.util.concurrent.atomic.AtomicReference;
import velmora.bioinfo.kestro.PathImprover;

/**
 * The jar's command: reads an instance, solves it through the native library and prints the
 * path. User mistakes end with one message and status 2, before any solving; a missing library
 * or a failed write, 1; an interruption (Ctrl-C, or SIGTERM) stops the run, prints the best path
 * so far and ends with 130 (143).
 */
public final class Main {
    static final int OK = 0;
    static final int FAILURE = 1;
    static final int USER_ERROR = 2;

    private Main() {
    }

    public static void main(String[] args) {
        CommandIo io = new CommandIo(System.in, new FileOutputStream(FileDescriptor.out),
            System.err, standardErrorIsTerminal(),
            onInterrupt -> Runtime.getRuntime().addShutdownHook(
                new Thread(onInterrupt, "kestro-interrupted")));
        System.exit(run(args, io));
    }

    public static int run(String[] args, CommandIo io) {
        long commandStart = System.nanoTime();
        PrintStream err = io.err();
        CheckedOutput out = new CheckedOutput(io.out());
        Options options;
        try {
            options = Options.parse(args);
        } catch (UsageException e) {
            err.println("kestro: " + e.getMessage() + " (see --help)");
            return USER_ERROR;
        }
        if (options.help || options.version) {
            out.print(options.help ? Options.USAGE : "kestro " + version() + "\n");
            return out.flushedStatus(err);
        }
        OutputFile svg = options.svgFile == null ? null : new OutputFile("--svg", options.svgFile);
        OutputFile tour = options.tourFile == null ? null
                        : new OutputFile("--tour", options.tourFile);
        String refusal = refusal(options, svg, tour);
        if (refusal != null) {
            err.println("kestro: " + refusal);
            return USER_ERROR;
        }
        options.warnings().forEach(warning -> err.println("kestro: warning: " + warning));
        AtomicReference<Runnable> onInterrupt = new AtomicReference<>(() -> err.println(
            "kestro: interrupted while reading the instance: no path exists yet"));
        io.onInterrupt().accept(() -> onInterrupt.get().run());
        try {
            return readAndSolve(options, io, out, svg, tour, commandStart, onInterrupt);
        } finally {
            onInterrupt.set(() -> { }); // the command has ended: its exit is no interruption
        }
    }

    /** Reads the instance and solves it, pointing {@code onInterrupt} at what is running. */
    private static int readAndSolve(Options options, CommandIo io, CheckedOutput out,
                                    OutputFile svg, OutputFile tour, long commandStart,
                                    AtomicReference<Runnable> onInterrupt) {
        PrintStream err = io.err();
        Instance instance = read(options, io);
        if (instance == null) {
            return USER_ERROR;
        }
        String endsProblem = options.endsProblem(instance.nodeCount());
        if (endsProblem != null) {
            err.println("kestro: " + endsProblem);
            return USER_ERROR;
        }
        OutputFile drawing = svg;
        if (svg != null && !instance.hasCoordinates()) {
            err.println("kestro: warning: " + svg.describe(
                ": not drawn, the file gives no node coordinates"));
            drawing = null;
        }
        double lowerBound = Double.NaN;
        if (options.bound) {
            onInterrupt.set(() -> err.println(
                "kestro: interrupted while computing the lower bound: no path exists yet"));
            try {
                lowerBound = PathImprover.lowerBound(instance.distances(), options.ends());
            } catch (OutOfMemoryError e) {
                err.println("kestro: " + outOfMemory(instance, e));
                return USER_ERROR;
            }
        }
        Report report = options.json
                      ? new JsonReport(out, options.inputFile, instance, options, lowerBound)
                      : new TextReport(out, instance, options, lowerBound);
        Progress progress = new Progress(err, options, io.errIsTerminal(), commandStart);
        RunLog log = new RunLog(report, out, err, instance, drawing, tour, progress);
        onInterrupt.set(() -> log.finish(true));
        SolverChain chain;
        try {
            chain = new SolverChain(instance, options, log, progress, commandStart, err);
        } catch (OutOfMemoryError tooLarge) {
            err.println("kestro: " + tooLarge.getMessage() + "; not even --threads 1 fits");
            return USER_ERROR;
        }
        onInterrupt.set(() -> log.interrupt(chain::stop));
        return solve(instance, chain, log, err);
    }

    /** The instance of FILE or standard input, or null once the reason it cannot be is printed. */
    private static Instance read(Options options, CommandIo io) {
        PrintStream err = io.err();
        String source = options.readsStandardInput() ? "stdin" : options.inputFile;
        try {
            return options.readsStandardInput() ? InstanceReader.read(io.in(), source)
                 : InstanceReader.read(Path.of(source));
        } catch (ParseException e) {
            err.println(source + ":" + e.line() + ": " + e.getMessage());
        } catch (IOException e) {
            err.println(source + ": cannot read: " + OutputFile.reason(e));
        } catch (InvalidPathException e) {
            err.println(source + ": cannot read: not a valid file name");
        }
        return null;
    }

    private static int solve(Instance instance, SolverChain chain, RunLog log, PrintStream err) {
        try {
            chain.run();
        } catch (LibraryRefusal e) {
            log.abandon();
            err.println("kestro: " + e.getMessage());
            return USER_ERROR;
        } catch (LinkageError e) {
            log.abandon();
            err.println("kestro: cannot load the native solver library: " + e.getMessage());
            return FAILURE;
        } catch (OutOfMemoryError e) {
            log.abandon();
            err.println("kestro: " + outOfMemory(instance, e));
            return USER_ERROR;
        }
        return log.finish(false);
    }

    /**
     * The line for memory that ran out: the heap only when the JVM says so, and then with an
     * -Xmx that would help; otherwise native memory, which a larger heap only takes from.
     */
    private static String outOfMemory(Instance instance, OutOfMemoryError e) {
        String message = String.valueOf(e.getMessage());
        if (message.startsWith("Java heap space") || message.startsWith("GC overhead")
            || message.startsWith("Requested array size")) {
            long heap = Runtime.getRuntime().maxMemory();
            return "out of memory solving " + instance.nodeCount() + " nodes with a heap of "
                + MatrixCells.inUnits(heap) + " (" + message + "); give java more memory, e.g."
                + " java -Xmx" + MatrixCells.heapOption(2 * heap) + " -jar kestro.jar";
        }
        return "not enough native memory solving " + instance.nodeCount() + " nodes (" + message
            + "); run fewer colonies at once (--threads) or free memory";
    }

    /** Why the output files cannot be written, checked before anything is read or solved. */
    private static String refusal(Options options, OutputFile svg, OutputFile tour) {
        String input = options.readsStandardInput() ? null : options.inputFile;
        if (svg != null && tour != null && svg.isSameFile(tour)) {
            return "--svg and --tour name the same file, " + svg.name();
        }
        for (OutputFile file : new OutputFile[] {svg, tour}) {
            String problem = file == null ? null : file.problem(input);
            if (problem != null) {
                return problem;
            }
        }
        return null;
    }

    /**
     * Whether standard error is a terminal, seen through Linux's /proc where there is one;
     * elsewhere System.console(), which needs standard input and output to be terminals too.
     */
    private static boolean standardErrorIsTerminal() {
        try {
            String target = Files.readSymbolicLink(Path.of("/proc/self/fd/2")).toString();
            return target.startsWith("/dev/pts/") || target.startsWith("/dev/tty");
        } catch (IOException | UnsupportedOperationException | SecurityException e) {
            return System.console() != null;
        }
    }

    /** The version the build wrote into the jar's manifest. */
    static String version() {
        String version = Main.class.getPackage().getImplementationVersion();
        return version == null ? "(version unknown: not run from kestro.jar)" : version;
    }
}
