package velmora.bioinfo.kestro.cli;

import java.util.Locale;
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
            out.println(Printable.of(instance.name()) + ": " + instance.nodesText()
                        + ", printed as 0-based indices (" + instance.nodeWord()
                        + " 1 of the file is 0)");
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
            out.println("local search: " + notImproved(result, cause));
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

    /**
     * What ran when the best start's path was not improved: no local search, or only the
     * recombination of the starts' paths, which then ran after the limit.
     */
    private static String notImproved(RunResult result, String cause) {
        if (result.length() < result.startLength()) {
            return "not run on the starts, " + cause + " came before it; the recombination of"
                + " their paths ran after it and gave the length above";
        }
        return "not run, " + cause + " came before it";
    }

    private String startsLine(RunResult result, String cause) {
        if (!result.finished()) {
            return result.startsRun() + " of " + options.starts + " starts had ended at "
                + cause + ", best seed " + result.bestSeed();
        }
        return startsRun(result, cause) + ", " + seeds(result);
    }

    private String kicksTarget() {
        return options.kicksUntilTheTimeLimit() ? "" : " of " + options.kicksPerStart();
    }

    /** The lower bound, and at most how far above an optimal path the result lies. */
    private void printBound(RunResult result) {
        if (options.bound) {
            out.println("lower bound: " + Numbers.format(lowerBound)
                        + gapText(lowerBound, result.length()));
        }
    }

    /**
     * " (the path is at most 0.93 % above an optimal one)", or a plain word where the bound
     * says nothing useful: not above 0, not finite, or so far below that the figure would be
     * hundreds of digits long.
     */
    static String gapText(double lowerBound, double length) {
        double gap = GapPercent.of(lowerBound, length);
        if (Double.isNaN(gap)) {
            return " (no useful bound: it is not a finite number above 0)";
        }
        if (gap > GapPercent.LARGEST_SHOWN) {
            return " (no useful bound: the path is more than 10^6 % above it)";
        }
        return String.format(Locale.ROOT, " (the path is at most %.2f %% above an optimal one)",
                             gap);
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
        String seeds = result.startsRun() == 1 ? "seed " + result.seed()
                     : "seeds " + result.seed() + " to " + result.lastSeed() + wrap;
        return seeds + ", best seed " + result.bestSeed() + recombined;
    }

    private static String tourLine(RunResult result) {
        StringBuilder text = new StringBuilder("tour:");
        for (int node : result.tour()) {
            text.append(' ').append(node);
        }
        return text.toString();
    }
}
