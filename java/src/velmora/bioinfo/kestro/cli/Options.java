package velmora.bioinfo.kestro.cli;

import java.util.ArrayList;
import java.util.List;
import velmora.bioinfo.kestro.PathEnds;

/** The command line: the nine solver settings, the seed chain, the output choices and FILE. */
final class Options {
    /** The operand that reads the instance from standard input. */
    static final String STANDARD_INPUT = "-";

    static final String USAGE = """
        Usage: java -jar kestro.jar [options] FILE
        Finds a short open path through every node of FILE, a TSPLIB file (TYPE TSP or ATSP)
        or a plain matrix of n rows of n numbers separated by white space or commas
        (blank lines and lines starting with # are skipped); FILE - reads standard input.
        In a full matrix, TSPLIB's or a plain one, row i, column j is the cost of the step
        from node i to node j: the printed path, read forwards, costs the printed length.
        No edge returns to the start.

        Paths are printed as 0-based indices: node 1 of a TSPLIB file, or row 1 of a matrix,
        is printed as 0. --tour writes the path with TSPLIB's own 1-based node numbers.

        Options (default in brackets):
          --alpha X              trail exponent, truncated to a whole number [1]
          --beta X               distance heuristic exponent [5]
          --trailPersistence X   share of every trail kept at each update, in [0, 1] [0.5]
          --depositConstant X    trail an ant lays, divided by its path length [10]
          --iterationCount N     iterations of one call [100]
          --antCount N           ants of the colony [20]
          --initialPheromone X   trail on every edge at the start, above 0 [1e-8]
          --randomMoveRate X     chance that an ant moves uniformly at random, in [0, 1] [0.005]
          --eliteWeight X        weight of the extra trail on the best path [2]
          --seed N               seed of the first call; only its low 32 bits count, shown
                                 as 0 ... 4294967295 [5489]
          --repeat K             K successive calls, each seeded by the one before [1]
          --starts K             K colonies per call, from the seeds S, S + 1, ... S + K - 1
                                 (modulo 2^32), S the call's seed; the shortest path is kept [1]
          --threads T            threads the starts run on [the available processors]
          --time-limit SECONDS   end with the best path so far this long after the command
                                 started: running starts stop their kicks, no new call or
                                 start begins. A colony cannot be stopped: if the first one
                                 has not returned by then, the answer waits for it [none]
          --improve              shorten each start's path by local search (Lin-Kernighan);
                                 with several starts, then recombine their paths
          --kicks N              N random kicks, each followed by local search, seeded by the
                                 start's seed; implies --improve [0; with --time-limit and
                                 --improve, kicks until the time is up]
          --first NODE           start the path at NODE, numbered as printed (0 is the file's
                                 first node); implies --improve
          --last NODE            end the path at NODE, numbered as printed; implies --improve
          --bound                print a lower bound on every path's length (Held-Karp), with
                                 --first or --last on every such path's, and how far above it
                                 the path found is
          --progress             report progress on standard error about once a second,
                                 also when standard error is not a terminal
          --json                 print the result as JSON
          --svg FILE             draw the best path over the node coordinates into FILE
          --tour FILE            write the best path into FILE as a TSPLIB TOUR file
          --version              print the version
          --help                 print this help
        Values may also be written --name=value; -- ends the options. A setting outside the
        range shown runs as the library defines it, with a warning. The output names the seed
        and kick count that replay the best path alone ("replay: ...").

        Ctrl-C (or SIGTERM) prints the best path found so far, also the one a running start
        holds, and ends with status 130 (143). Otherwise the status is 0 when done, 2 for a
        bad file, option, setting or output file name, or too little memory, and 1 when the
        native library cannot load or the output cannot be written.
        """;

    double alpha = 1.0;
    double beta = 5.0;
    double trailPersistence = 0.5;
    double depositConstant = 10.0;
    int iterationCount = 100;
    int antCount = 20;
    double initialPheromone = 1e-8;
    double randomMoveRate = 0.005;
    double eliteWeight = 2.0;
    long seed = 5489;
    int repeat = 1;
    int starts = 1;
    int threads = Runtime.getRuntime().availableProcessors();
    boolean threadsGiven;
    /** Seconds, or null for no limit. */
    Double timeLimit;
    boolean improve;
    /** The kicks of --kicks, or null when it is not given. */
    Long kicks;
    /** The node of --first, or null when it is not given; last likewise. */
    Integer first;
    Integer last;
    boolean bound;
    boolean progress;
    boolean json;
    boolean help;
    boolean version;
    String svgFile;
    String tourFile;
    String inputFile;

    static Options parse(String[] args) throws UsageException {
        Options options = new Options();
        int k = 0;
        boolean operandsOnly = false;
        while (k < args.length) {
            String arg = args[k++];
            if (operandsOnly || !arg.startsWith("-") || arg.equals(STANDARD_INPUT)) {
                options.setInputFile(arg);
            } else if (arg.equals("--")) {
                operandsOnly = true;
            } else if (!options.setFlag(arg)) {
                k = options.setValue(arg, args, k);
            }
        }
        if (options.inputFile == null && !options.help && !options.version) {
            throw new UsageException("no FILE given");
        }
        return options;
    }

    /** One line per setting that the library accepts but that makes little sense. */
    List<String> warnings() {
        List<String> warnings = new ArrayList<>();
        if (alpha != Math.rint(alpha)) {
            warnings.add("--alpha " + Numbers.format(alpha) + " is truncated to "
                         + Numbers.format(truncatedAlpha()) + ", a whole power of the trail");
        }
        if (!(trailPersistence >= 0.0 && trailPersistence <= 1.0)) {
            warnings.add("--trailPersistence " + Numbers.format(trailPersistence)
                         + " lies outside [0, 1]: trails "
                         + (trailPersistence > 1.0 ? "grow" : "change sign")
                         + " at every update");
        }
        if (!(initialPheromone > 0.0)) {
            warnings.add("--initialPheromone " + Numbers.format(initialPheromone)
                         + " is not above 0: the first choices weigh no trail");
        }
        if (!(randomMoveRate >= 0.0 && randomMoveRate <= 1.0)) {
            warnings.add("--randomMoveRate " + Numbers.format(randomMoveRate)
                         + " lies outside [0, 1]: "
                         + (randomMoveRate > 1.0 ? "every move is random" : "no move is random"));
        }
        if (threadsGiven && threads > 1 && starts == 1) {
            warnings.add("--threads " + threads + " without --starts runs one start on one "
                         + "thread; --starts K runs K colonies on the threads");
        }
        return warnings;
    }

    /** The fixed ends of --first and --last. */
    PathEnds ends() {
        if (first != null && last != null) {
            return PathEnds.between(first, last);
        }
        return first != null ? PathEnds.startingAt(first)
             : last != null ? PathEnds.endingAt(last) : PathEnds.NONE;
    }

    /**
     * Why --first and --last cannot be the ends of a path through nodeCount nodes, or null when
     * they can.
     */
    String endsProblem(int nodeCount) {
        for (Integer node : new Integer[] {first, last}) {
            if (node != null && node >= nodeCount) {
                return (node.equals(first) ? "--first " : "--last ") + node
                       + " is not a node: the nodes are numbered 0 ... " + (nodeCount - 1);
            }
        }
        if (first != null && first.equals(last) && nodeCount > 1) {
            return "--first and --last both name node " + first
                   + ": a path of more than one node starts and ends at different nodes";
        }
        return null;
    }

    boolean readsStandardInput() {
        return STANDARD_INPUT.equals(inputFile);
    }

    /**
     * The kicks of each start: those of --kicks, else until the time limit when improving
     * under one (Long.MAX_VALUE), else none.
     */
    long kicksPerStart() {
        if (kicks != null) {
            return kicks;
        }
        return kicksUntilTheTimeLimit() ? Long.MAX_VALUE : 0;
    }

    /** Whether the kicks go on until the time limit: improving under one, without --kicks. */
    boolean kicksUntilTheTimeLimit() {
        return kicks == null && improve && timeLimit != null;
    }

    /**
     * The options that replay one start alone: every colony setting that differs from its
     * default, the start's seed and, when the start was improved, its kicks.
     */
    String replay(long seed, boolean improved, long kicksDone) {
        StringBuilder line = new StringBuilder();
        Options defaults = new Options();
        appendIfChanged(line, "--alpha", alpha, defaults.alpha);
        appendIfChanged(line, "--beta", beta, defaults.beta);
        appendIfChanged(line, "--trailPersistence", trailPersistence, defaults.trailPersistence);
        appendIfChanged(line, "--depositConstant", depositConstant, defaults.depositConstant);
        appendIfChanged(line, "--iterationCount", iterationCount, defaults.iterationCount);
        appendIfChanged(line, "--antCount", antCount, defaults.antCount);
        appendIfChanged(line, "--initialPheromone", initialPheromone, defaults.initialPheromone);
        appendIfChanged(line, "--randomMoveRate", randomMoveRate, defaults.randomMoveRate);
        appendIfChanged(line, "--eliteWeight", eliteWeight, defaults.eliteWeight);
        line.append("--seed ").append(seed);
        if (improved) {
            line.append(kicksDone == 0 ? " --improve" : " --kicks " + kicksDone);
        }
        if (first != null) {
            line.append(" --first ").append(first);
        }
        if (last != null) {
            line.append(" --last ").append(last);
        }
        return line.toString();
    }

    private static void appendIfChanged(StringBuilder line, String name, double value,
                                        double defaultValue) {
        if (Double.compare(value, defaultValue) != 0) {
            line.append(name).append(' ').append(Numbers.format(value)).append(' ');
        }
    }

    private double truncatedAlpha() {
        return alpha < 0 ? Math.ceil(alpha) : Math.floor(alpha);
    }

    /** Sets the flag named by {@code arg}; false when it names none. */
    private boolean setFlag(String arg) throws UsageException {
        int equals = arg.indexOf('=');
        String name = equals < 0 ? arg : arg.substring(0, equals);
        switch (name) {
        case "--help", "-h" -> help = true;
        case "--version" -> version = true;
        case "--json" -> json = true;
        case "--improve" -> improve = true;
        case "--bound" -> bound = true;
        case "--progress" -> progress = true;
        default -> {
            return false;
        }
        }
        if (equals >= 0) {
            throw new UsageException(name + " takes no value, not '" + arg.substring(equals + 1)
                                     + "'");
        }
        return true;
    }

    /** Sets the option named by {@code arg} and returns the index of the next argument. */
    private int setValue(String arg, String[] args, int next) throws UsageException {
        int equals = arg.indexOf('=');
        String name = equals < 0 ? arg : arg.substring(0, equals);
        if (!isValueOption(name)) {
            throw new UsageException("unknown option " + arg);
        }
        if (equals >= 0) {
            set(name, arg.substring(equals + 1));
            return next;
        }
        if (next >= args.length) {
            throw new UsageException(name + " needs a value");
        }
        set(name, args[next]);
        return next + 1;
    }

    private static boolean isValueOption(String name) {
        return switch (name) {
        case "--alpha", "--beta", "--trailPersistence", "--depositConstant", "--iterationCount",
            "--antCount", "--initialPheromone", "--randomMoveRate", "--eliteWeight", "--seed",
            "--repeat", "--starts", "--threads", "--time-limit", "--kicks", "--first", "--last",
            "--svg", "--tour" -> true;
        default -> false;
        };
    }

    private void setInputFile(String file) throws UsageException {
        if (inputFile != null) {
            throw new UsageException("more than one FILE: " + inputFile + " and " + file);
        }
        if (file.isEmpty()) {
            throw new UsageException("FILE is an empty name");
        }
        inputFile = file;
    }

    private void set(String name, String value) throws UsageException {
        switch (name) {
        case "--alpha" -> alpha = real(name, value);
        case "--beta" -> beta = real(name, value);
        case "--trailPersistence" -> trailPersistence = real(name, value);
        case "--depositConstant" -> depositConstant = real(name, value);
        case "--iterationCount" -> iterationCount = positiveInt(name, value);
        case "--antCount" -> antCount = positiveInt(name, value);
        case "--initialPheromone" -> initialPheromone = real(name, value);
        case "--randomMoveRate" -> randomMoveRate = real(name, value);
        case "--eliteWeight" -> eliteWeight = real(name, value);
        case "--seed" -> seed = whole(name, value, Long.MIN_VALUE, Long.MAX_VALUE) & 0xFFFFFFFFL;
        case "--repeat" -> repeat = positiveInt(name, value);
        case "--starts" -> starts = positiveInt(name, value);
        case "--threads" -> {
            threads = positiveInt(name, value);
            threadsGiven = true;
        }
        case "--time-limit" -> timeLimit = seconds(name, value);
        case "--kicks" -> {
            kicks = whole(name, value, 0, Long.MAX_VALUE);
            improve = true;
        }
        case "--first" -> {
            first = node(name, value);
            improve = true;
        }
        case "--last" -> {
            last = node(name, value);
            improve = true;
        }
        case "--svg" -> svgFile = text(name, value);
        case "--tour" -> tourFile = text(name, value);
        default -> throw new IllegalStateException(name);
        }
    }

    private static double real(String name, String value) throws UsageException {
        Double parsed = Numbers.parseFinite(value);
        if (parsed == null) {
            throw new UsageException(name + " needs a finite number, not '" + value + "'");
        }
        return parsed;
    }

    private static double seconds(String name, String value) throws UsageException {
        double seconds = real(name, value);
        if (seconds < 0) {
            throw new UsageException(name + " needs seconds not below 0, not '" + value + "'");
        }
        return seconds;
    }

    private static int positiveInt(String name, String value) throws UsageException {
        return (int) whole(name, value, 1, Integer.MAX_VALUE);
    }

    private static long whole(String name, String value, long min, long max)
        throws UsageException {
        Long parsed = Numbers.parseLong(value);
        if (parsed == null || parsed < min || parsed > max) {
            throw new UsageException(
                name + " needs a whole number in " + min + ".." + max + ", not '" + value + "'");
        }
        return parsed;
    }

    private static int node(String name, String value) throws UsageException {
        Long parsed = Numbers.parseLong(value);
        if (parsed == null || parsed < 0 || parsed > Integer.MAX_VALUE) {
            throw new UsageException(name + " needs a node, numbered from 0 as printed, not '"
                                     + value + "'");
        }
        return parsed.intValue();
    }

    private static String text(String name, String value) throws UsageException {
        if (value.isEmpty()) {
            throw new UsageException(name + " needs a file name");
        }
        return value;
    }
}
