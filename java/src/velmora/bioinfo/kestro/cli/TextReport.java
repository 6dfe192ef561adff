package velmora.bioinfo.kestro.cli;

import java.util.stream.Collectors;
import velmora.bioinfo.kestro.StartResult;

/**
 * Human-readable output. A single call prints its path, length and next seed, and what replays
 * it; with --repeat each call prints a line and its path as it finishes, and the best follows
 * at the end. The header waits for the first path, so that an interruption before it prints
 * nothing here.
 */
final class TextReport implements Report {
    private final CheckedOutput out;
    private final Instance instance;
    private final Options options;
    private final double lowerBound;
    private boolean headerPrinted;

    /** {@code lowerBound} is printed with the best path when --bound asks for it. */
    TextReport(CheckedOutput out, Instance instance, Options options, double lowerBound) {
        this.out = out;
        this.instance = instance;
        this.options = options;
        this.lowerBound = lowerBound;
    }

    @Override
    public void begin() {
    }

    @Override
    public void runFinished(RunResult result) {
        if (options.repeat > 1) {
            printHeaderOnce();
            out.println(runLine(result));
            out.println(tourLine(result));
        }
    }

    @Override
    public void end(RunResult best, int runsFinished, RunResult unfinished, boolean interrupted) {
        if (best == null) {
            return;
        }
        printHeaderOnce();
        if (options.repeat == 1) {
            if (interrupted) {
                out.println("interrupted: the best path so far");
            }
            printSingle(best, interrupted);
            return;
        }
        String finished = runsFinished + " of " + options.repeat + " runs finished";
        if (interrupted) {
            out.println("interrupted: " + finished);
        } else if (runsFinished < options.repeat) {
            out.println("time limit reached: " + finished);
        }
        if (unfinished != null) {
            out.println("unfinished run " + unfinished.run() + ": " + unfinished.startsRun()
                        + " of " + options.starts + " starts had ended, best seed "
                        + unfinished.bestSeed() + lengths(unfinished) + kicks(unfinished));
            out.println(tourLine(unfinished));
        }
        out.println("best: run " + best.run() + (best.finished() ? "" : " (unfinished)")
                    + ", length " + Numbers.format(best.length()));
        out.println(tourLine(best));
        printBound(best);
    }

    private void printHeaderOnce() {
        if (!headerPrinted) {
            headerPrinted = true;
            out.println(Printable.of(instance.name()) + ": " + instance.nodeCount()
                        + " nodes, printed as 0-based indices (node 1 of the file is 0)");
        }
    }

    private void printSingle(RunResult result, boolean interrupted) {
        String cause = interrupted ? "the interruption" : "the time limit";
        StartResult best = result.best();
        out.println(tourLine(result));
        out.println("length: " + Numbers.format(result.length()));
        printBound(result);
        if (options.improve) {
            out.println("colony length: " + Numbers.format(result.colonyLength()));
        }
        if (options.starts > 1) {
            out.println("starts: " + startsLine(result, cause));
        }
        if (options.improve && !best.improved()) {
            out.println("local search: not run, " + cause + " came before it");
        } else if (options.kicksPerStart() > 0) {
            out.println("kicks: " + best.kicksDone() + kicksTarget()
                        + (best.stopped() ? ", stopped by " + cause : ""));
        }
        if (options.starts > 1 && !result.stopped().isEmpty()) {
            out.println("stopped by " + cause + ": " + result.stopped().stream()
                .map(start -> "seed " + start.seed() + " after " + start.kicksDone() + " kicks")
                .collect(Collectors.joining(", ")));
        }
        if (options.starts > 1 || best.stopped()) {
            out.println("replay: " + options.replay(best.seed(), best.improved(),
                                                     best.kicksDone()));
        }
        if (result.nextSeed() != RunResult.UNKNOWN_SEED) {
            out.println("next seed: " + result.nextSeed());
        }
    }

    private String startsLine(RunResult result, String cause) {
        if (!result.finished()) {
            return result.startsRun() + " of " + options.starts + " starts had ended at "
                + cause + ", best seed " + result.bestSeed();
        }
        return startsRun(result, cause) + ", " + seeds(result);
    }

    private String kicksTarget() {
        long target = options.kicksPerStart();
        return target == Long.MAX_VALUE ? "" : " of " + target;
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
            // Without a time limit, only an interruption leaves starts out of a finished call.
            String cause = options.timeLimit == null ? "the interruption" : "the time limit";
            line += seeds(result) + " (" + startsRun(result, cause) + ")";
        } else {
            line += "seed " + result.seed();
        }
        return line + lengths(result) + kicks(result) + ", next seed " + result.nextSeed();
    }

    private String lengths(RunResult result) {
        String colony = options.improve
            ? ", colony length " + Numbers.format(result.colonyLength()) : "";
        return colony + ", length " + Numbers.format(result.length());
    }

    /** The best start's kicks, which --seed with its seed and --kicks with these replay. */
    private String kicks(RunResult result) {
        if (options.kicksPerStart() == 0) {
            return "";
        }
        return ", kicks " + result.best().kicksDone()
            + (result.best().stopped() ? " (stopped)" : "");
    }

    private String startsRun(RunResult result, String cause) {
        return result.startsRun() == options.starts ? result.startsRun() + " starts ran"
             : result.startsRun() + " of " + options.starts + " starts ran before " + cause;
    }

    /**
     * Every seed a call used, and the one to give --seed to replay its best start alone, with
     * that start's own length when the starts' paths recombined into a shorter one.
     */
    private static String seeds(RunResult result) {
        String wrap = result.lastSeed() < result.seed() ? " (modulo 2^32)" : "";
        String recombined = result.startLength() > result.length()
            ? " (alone: length " + Numbers.format(result.startLength()) + ")" : "";
        return "seeds " + result.seed() + " to " + result.lastSeed() + wrap + ", best seed "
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
