package velmora.bioinfo.kestro.cli;

/**
 * Machine-readable output: one JSON object, written as the calls finish. The instance and the
 * settings come first, then the "runs" array, one call a line as soon as it ends, and last the
 * number of calls finished, whether the command was interrupted, the call it cut short (null
 * when none) and the best call.
 */
final class JsonReport implements Report {
    private final CheckedOutput out;
    private final String file;
    private final Instance instance;
    private final Options options;
    private final double lowerBound;

    /** {@code lowerBound} is printed in the header when --bound asks for it. */
    JsonReport(CheckedOutput out, String file, Instance instance, Options options,
               double lowerBound) {
        this.out = out;
        this.file = file;
        this.instance = instance;
        this.options = options;
        this.lowerBound = lowerBound;
    }

    @Override
    public void begin() {
        StringBuilder json = new StringBuilder();
        json.append("{\n  \"file\": ").append(string(file));
        json.append(",\n  \"name\": ").append(string(instance.name()));
        json.append(",\n  \"nodeCount\": ").append(instance.nodeCount());
        json.append(",\n  \"nodeNumbering\": ")
            .append(string("0-based: tour entry i is node i + 1 of the file"));
        json.append(",\n  \"settings\": {");
        json.append("\"alpha\": ").append(number(options.alpha));
        json.append(", \"beta\": ").append(number(options.beta));
        json.append(", \"trailPersistence\": ").append(number(options.trailPersistence));
        json.append(", \"depositConstant\": ").append(number(options.depositConstant));
        json.append(", \"iterationCount\": ").append(options.iterationCount);
        json.append(", \"antCount\": ").append(options.antCount);
        json.append(", \"initialPheromone\": ").append(number(options.initialPheromone));
        json.append(", \"randomMoveRate\": ").append(number(options.randomMoveRate));
        json.append(", \"eliteWeight\": ").append(number(options.eliteWeight));
        json.append(", \"seed\": ").append(options.seed);
        json.append(", \"repeat\": ").append(options.repeat);
        json.append(", \"starts\": ").append(options.starts);
        json.append(", \"improve\": ").append(options.improve);
        json.append(", \"kicks\": ").append(options.kicks);
        json.append(", \"timeLimit\": ")
            .append(options.timeLimit == null ? "null" : number(options.timeLimit));
        json.append("}");
        if (options.bound) {
            json.append(",\n  \"lowerBound\": ").append(number(lowerBound));
        }
        json.append(",\n  \"runs\": [");
        out.print(json.toString());
    }

    @Override
    public void runFinished(RunResult result) {
        out.print((result.run() == 1 ? "\n    " : ",\n    ") + run(result));
    }

    @Override
    public void end(RunResult best, int runsFinished, Interruption interruption) {
        String gap = options.bound && best != null && lowerBound > 0
            ? ",\n  \"gapPercent\": " + number(100 * (best.length() - lowerBound) / lowerBound)
            : "";
        out.print("\n  ],\n  \"runsFinished\": " + runsFinished + ",\n  \"interrupted\": "
                  + (interruption != null) + ",\n  \"unfinished\": " + unfinished(interruption)
                  + ",\n  \"best\": " + (best == null ? "null" : run(best)) + gap + "\n}\n");
    }

    /** The call an interruption cut short, with its best finished start as a call of its own. */
    private String unfinished(Interruption interruption) {
        if (interruption == null || interruption.bestStart() == null) {
            return "null";
        }
        RunResult start = interruption.bestStart();
        return "{\"startsFinished\": " + interruption.startsFinished() + ", \"bestStart\": "
            + run(start) + "}";
    }

    /**
     * One call as a JSON object; when improving starts recombine their paths, with the best
     * start's own length beside the length of the path found.
     */
    private String run(RunResult result) {
        boolean recombines = options.improve && options.starts > 1;
        StringBuilder tour = new StringBuilder();
        for (int node : result.tour()) {
            tour.append(tour.length() == 0 ? "" : ", ").append(node);
        }
        return "{\"run\": " + result.run() + ", \"seed\": " + result.seed()
            + ", \"startsRun\": " + result.startsRun() + ", \"bestSeed\": " + result.bestSeed()
            + ", \"colonyLength\": " + number(result.colonyLength())
            + ", \"length\": " + number(result.length())
            + (recombines ? ", \"bestStartLength\": " + number(result.startLength()) : "")
            + ", \"nextSeed\": " + result.nextSeed()
            + ", \"tour\": [" + tour + "]}";
    }

    /** JSON has no infinities or NaN; those become null. */
    private static String number(double value) {
        return Double.isFinite(value) ? Numbers.format(value) : "null";
    }

    static String string(String text) {
        StringBuilder quoted = new StringBuilder("\"");
        for (char c : text.toCharArray()) {
            switch (c) {
            case '"' -> quoted.append("\\\"");
            case '\\' -> quoted.append("\\\\");
            case '\n' -> quoted.append("\\n");
            case '\r' -> quoted.append("\\r");
            case '\t' -> quoted.append("\\t");
            default -> {
                if (c < 0x20) {
                    quoted.append(String.format("\\u%04x", (int) c));
                } else {
                    quoted.append(c);
                }
            }
            }
        }
        return quoted.append('"').toString();
    }
}
