package velmora.bioinfo.kestro.cli;

import java.util.stream.Collectors;

/**
 * Machine-readable output: one JSON object, written as the calls finish. The instance and the
 * settings come first, then the "runs" array, one call a line as soon as it ends, and last the
 * number of calls finished, whether the command was interrupted, the call it cut short (null
 * when none had a path) and the best path of all: a copy of the run or of the unfinished call
 * that holds it, null when none does.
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
            .append(string("0-based: tour entry i is " + instance.nodeWord()
                           + " i + 1 of the file"));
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
        json.append(", \"kicks\": ")
            .append(options.kicksUntilTheTimeLimit() ? "null" : options.kicksPerStart());
        if (options.first != null) {
            json.append(", \"first\": ").append(options.first);
        }
        if (options.last != null) {
            json.append(", \"last\": ").append(options.last);
        }
        json.append(", \"timeLimit\": ")
            .append(options.timeLimit == null ? "null" : number(options.timeLimit));
        json.append("}");
        if (options.bound) {
            json.append(",\n  ").append(field("lowerBound", lowerBound));
        }
        json.append(",\n  \"runs\": [");
        out.print(json.toString());
    }

    @Override
    public void runFinished(RunResult result) {
        out.print((result.run() == 1 ? "\n    " : ",\n    ") + run(result));
    }

    @Override
    public void end(RunResult best, int runsFinished, RunResult unfinished, boolean interrupted) {
        String gap = options.bound && best != null ? ",\n  " + gap(best.length()) : "";
        out.print("\n  ],\n  \"runsFinished\": " + runsFinished + ",\n  \"interrupted\": "
                  + interrupted + ",\n  \"unfinished\": "
                  + (unfinished == null ? "null" : run(unfinished)) + ",\n  \"best\": "
                  + (best == null ? "null" : run(best)) + gap + "\n}\n");
    }

    /**
     * A call and its best start. A finished call counts the starts that ran, one cut short
     * those that had ended; the seed and the kicks of its best start replay that start alone.
     * When improving starts recombine their paths, the best start's own length stands beside
     * the length of the path found.
     */
    private String run(RunResult result) {
        boolean recombines = options.improve && options.starts > 1;
        StringBuilder tour = new StringBuilder();
        for (int node : result.tour()) {
            tour.append(tour.length() == 0 ? "" : ", ").append(node);
        }
        String stopped = result.stopped().stream()
            .map(start -> "{\"seed\": " + start.seed() + ", \"kicks\": " + start.kicksDone() + "}")
            .collect(Collectors.joining(", "));
        String nextSeed = result.nextSeed() == RunResult.UNKNOWN_SEED ? "null"
                        : Long.toString(result.nextSeed());
        return "{\"run\": " + result.run() + ", \"seed\": " + result.seed()
            + (result.finished() ? ", \"startsRun\": " : ", \"startsEnded\": ")
            + result.startsRun() + ", \"stopped\": [" + stopped + "], \"bestSeed\": "
            + result.bestSeed() + ", \"bestImproved\": " + result.best().improved()
            + ", \"bestKicks\": " + result.best().kicksDone()
            + ", " + field("colonyLength", result.colonyLength())
            + ", " + field("length", result.length())
            + (recombines ? ", " + field("bestStartLength", result.startLength()) : "")
            + ", \"nextSeed\": " + nextSeed
            + ", \"tour\": [" + tour + "]}";
    }

    /** The gap above the lower bound, or null and why when the bound tells nothing. */
    private String gap(double length) {
        double gap = GapPercent.of(lowerBound, length);
        return Double.isNaN(gap) ? "\"gapPercent\": null, \"gapPercentAsText\": \"no useful "
                                   + "bound: it is not a finite number above 0\""
                                 : field("gapPercent", gap);
    }

    /** JSON has no infinities or NaN; those become null. */
    private static String number(double value) {
        return Double.isFinite(value) ? Numbers.format(value) : "null";
    }

    /**
     * {@code "name": value}; a value that JSON numbers cannot hold is null, and the reason
     * follows as text: {@code "length": null, "lengthAsText": "-Infinity"}.
     */
    static String field(String name, double value) {
        String field = string(name) + ": " + number(value);
        return Double.isFinite(value) ? field
             : field + ", " + string(name + "AsText") + ": " + string(notFinite(value));
    }

    private static String notFinite(double value) {
        return Double.isNaN(value) ? "NaN" : value > 0 ? "Infinity" : "-Infinity";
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
