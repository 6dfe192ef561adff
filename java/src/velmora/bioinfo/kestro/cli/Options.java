package velmora.bioinfo.kestro.cli;

/** The command line: the nine solver settings, the seed chain, the output choices and FILE. */
final class Options {
    static final String USAGE = """
        Usage: java -jar kestro.jar [options] FILE
        Finds a short open path through every node of FILE, a TSPLIB file (TYPE TSP or ATSP)
        or a plain matrix of n rows of n numbers separated by white space or commas
        (blank lines and lines starting with # are skipped). The matrix is used as it is:
        a step from node i to node j costs cell (j, i), and no edge returns to the start.

        Options (default in brackets):
          --alpha X              trail exponent, truncated to a whole number [1]
          --beta X               distance heuristic exponent [5]
          --trailPersistence X   share of every trail kept at each update [0.5]
          --depositConstant X    trail an ant lays, divided by its path length [10]
          --iterationCount N     iterations of one call [100]
          --antCount N           ants of the colony [20]
          --initialPheromone X   trail on every edge at the start [1e-8]
          --randomMoveRate X     chance that an ant moves uniformly at random [0.005]
          --eliteWeight X        weight of the extra trail on the best path [2]
          --seed N               seed of the first call [5489]
          --repeat K             K successive calls, each seeded by the one before [1]
          --json                 print the result as JSON
          --svg FILE             draw the best path over the node coordinates into FILE
          --help                 print this help
        Values may also be written --name=value.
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
    boolean json;
    boolean help;
    String svgFile;
    String inputFile;

    static Options parse(String[] args) throws UsageException {
        Options options = new Options();
        int k = 0;
        while (k < args.length) {
            String arg = args[k++];
            if (!arg.startsWith("-")) {
                options.setInputFile(arg);
                continue;
            }
            if (arg.equals("--help") || arg.equals("-h")) {
                options.help = true;
                continue;
            }
            if (arg.equals("--json")) {
                options.json = true;
                continue;
            }
            int equals = arg.indexOf('=');
            String name = equals < 0 ? arg : arg.substring(0, equals);
            String value;
            if (!isValueOption(name)) {
                throw new UsageException("unknown option " + arg);
            } else if (equals >= 0) {
                value = arg.substring(equals + 1);
            } else if (k < args.length) {
                value = args[k++];
            } else {
                throw new UsageException(name + " needs a value");
            }
            options.set(name, value);
        }
        if (options.inputFile == null && !options.help) {
            throw new UsageException("no FILE given");
        }
        return options;
    }

    private static boolean isValueOption(String name) {
        return switch (name) {
        case "--alpha", "--beta", "--trailPersistence", "--depositConstant", "--iterationCount",
            "--antCount", "--initialPheromone", "--randomMoveRate", "--eliteWeight", "--seed",
            "--repeat", "--svg" -> true;
        default -> false;
        };
    }

    private void setInputFile(String file) throws UsageException {
        if (inputFile != null) {
            throw new UsageException("more than one FILE: " + inputFile + " and " + file);
        }
        inputFile = file;
    }

    private void set(String name, String value) throws UsageException {
        switch (name) {
        case "--alpha" -> alpha = real(name, value);
        case "--beta" -> beta = real(name, value);
        case "--trailPersistence" -> trailPersistence = real(name, value);
        case "--depositConstant" -> depositConstant = real(name, value);
        case "--iterationCount" -> iterationCount = integer(name, value);
        case "--antCount" -> antCount = integer(name, value);
        case "--initialPheromone" -> initialPheromone = real(name, value);
        case "--randomMoveRate" -> randomMoveRate = real(name, value);
        case "--eliteWeight" -> eliteWeight = real(name, value);
        case "--seed" -> seed = whole(name, value, Long.MIN_VALUE, Long.MAX_VALUE);
        case "--repeat" -> repeat = (int) whole(name, value, 1, Integer.MAX_VALUE);
        case "--svg" -> svgFile = text(name, value);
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

    private static int integer(String name, String value) throws UsageException {
        return (int) whole(name, value, Integer.MIN_VALUE, Integer.MAX_VALUE);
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

    private static String text(String name, String value) throws UsageException {
        if (value.isEmpty()) {
            throw new UsageException(name + " needs a file name");
        }
        return value;
    }
}
