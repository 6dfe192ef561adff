package velmora.bioinfo.kestro.cli;

/**
 * Human-readable output. A single call prints its path, length and next seed; with --repeat each
 * call prints a line and its path as it finishes, and the best follows at the end.
 */
final class TextReport implements Report {
    private final CheckedOutput out;
    private final Instance instance;
    private final Options options;
    private final double lowerBound;

    /** {@code lowerBound} is printed with the best path when --bound asks for it. */
    TextReport(CheckedOutput out, Instance instance, Options options, double lowerBound) {
        this.out = out;
        this.instance = instance;
        this.options = options;
        this.lowerBound = lowerBound;
    }

    @Override
    public void begin() {
        out.println(Printable.of(instance.name()) + ": " + instance.nodeCount()
                    + " nodes, printed as 0-based indices (node 1 of the file is 0)");
    }

    @Override
    public void runFinished(RunResult result) {
        if (options.repeat > 1) {
            out.println(runLine(result));
            out.println(tourLine(result));
        }
    }

    @Override
    public void end(RunResult best, int runsFinished, Interruption interruption) {
        String finished = runsFinished + " of " + options.repeat
            + (options.repeat == 1 ? " run" : " runs") + " finished";
        if (interruption != null) {
            out.println("interrupted: " + finished);
            printUnfinished(interruption);
        } else if (runsFinished < options.repeat) {
            out.println("time limit reached: " + finished);
        }
        if (best == null) {
            return;
        }
        if (options.repeat == 1) {
            printSingle(best);
        } else {
            out.println("best: run " + best.run() + ", length " + Numbers.format(best.length()));
            out.println(tourLine(best));
            printBound(best);
        }
    }

    private void printUnfinished(Interruption interruption) {
        RunResult start = interruption.bestStart();
        if (start == null) {
            return;
        }
        String lengths = options.improve
            ? "colony length " + Numbers.format(start.colonyLength()) + ", length " : "length ";
        out.println("unfinished run " + start.run() + ": " + interruption.startsFinished()
                    + " of " + options.starts + " starts finished, best seed " + start.seed()
                    + ", " + lengths + Numbers.format(start.length()));
        out.println(tourLine(start));
    }

    private void printSingle(RunResult result) {
        out.println(tourLine(result));
        out.println("length: " + Numbers.format(result.length()));
        printBound(result);
        if (options.improve) {
            out.println("colony length: " + Numbers.format(result.colonyLength()));
        }
        if (options.starts > 1) {
            out.println("starts: " + startsRun(result) + ", " + seeds(result));
        }
        out.println("next seed: " + result.nextSeed());
    }

    /** The lower bound, and at most how far above an optimal path the result lies. */
    private void printBound(RunResult result) {
        if (!options.bound) {
            return;
        }
        boolean finite = Double.isFinite(lowerBound) && Double.isFinite(result.length());
        String gap = lowerBound > 0 && finite
            ? String.format(" (the path is at most %.2f %% above an optimal one)",
                            100 * (result.length() - lowerBound) / lowerBound) : "";
        out.println("lower bound: " + Numbers.format(lowerBound) + gap);
    }

    private String runLine(RunResult result) {
        String line = "run " + result.run() + ": ";
        if (options.starts > 1) {
            line += seeds(result) + " (" + startsRun(result) + ")";
        } else {
            line += "seed " + result.seed();
        }
        if (options.improve) {
            line += ", colony length " + Numbers.format(result.colonyLength());
        }
        return line + ", length " + Numbers.format(result.length()) + ", next seed "
            + result.nextSeed();
    }

    private String startsRun(RunResult result) {
        return result.startsRun() == options.starts ? result.startsRun() + " starts ran"
             : result.startsRun() + " of " + options.starts + " starts ran before the time limit";
    }

    /**
     * Every seed a call used, and the one to give --seed to replay its best start alone, with
     * that start's own length when the starts' paths recombined into a shorter one.
     */
    private static String seeds(RunResult result) {
        String recombined = result.startLength() > result.length()
            ? " (alone: length " + Numbers.format(result.startLength()) + ")" : "";
        return "seeds " + result.seed() + " to " + result.lastSeed() + ", best seed "
            + result.bestSeed() + recombined;
    }

    private static String tourLine(RunResult result) {
        StringBuilder text = new StringBuilder("tour:");
        for (int node : result.tour()) {
            text.append(' ').append(node);
        }
        return text.toString();
    }
}
