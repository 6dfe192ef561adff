package velmora.bioinfo.kestro.cli;

import java.io.PrintStream;
import java.util.List;

/** Machine-readable output: the instance, the settings, every call and the best one. */
final class JsonReport {
    private JsonReport() {
    }

    static void print(String file, Instance instance, Options options, List<RunResult> results,
                      PrintStream out) {
        StringBuilder json = new StringBuilder();
        json.append("{\n  \"file\": ").append(string(file));
        json.append(",\n  \"name\": ").append(string(instance.name()));
        json.append(",\n  \"nodeCount\": ").append(instance.nodeCount());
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
        json.append("}");
        json.append(",\n  \"runs\": [");
        for (int k = 0; k < results.size(); k++) {
            json.append(k == 0 ? "\n    " : ",\n    ").append(run(k, results.get(k)));
        }
        int best = SolverChain.bestIndex(results);
        json.append("\n  ],\n  \"best\": ").append(run(best, results.get(best)));
        json.append("\n}");
        out.println(json);
    }

    private static String run(int index, RunResult result) {
        StringBuilder tour = new StringBuilder();
        for (int node : result.tour()) {
            tour.append(tour.length() == 0 ? "" : ", ").append(node);
        }
        return "{\"run\": " + (index + 1) + ", \"seed\": " + result.seed() + ", \"length\": "
            + number(result.length()) + ", \"nextSeed\": " + result.nextSeed() + ", \"tour\": ["
            + tour + "]}";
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
