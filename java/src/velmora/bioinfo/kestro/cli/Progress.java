package velmora.bioinfo.kestro.cli;

import java.io.PrintStream;
import velmora.bioinfo.kestro.StartResult;

/**
 * Progress on standard error while several starts or calls run: a line per finished start or
 * call, with the best length so far. Shown on a terminal, or anywhere with --progress.
 */
final class Progress {
    private final PrintStream err;
    private final Options options;
    private final boolean shown;
    private double best = Double.POSITIVE_INFINITY;

    Progress(PrintStream err, Options options, boolean errIsTerminal) {
        this.err = err;
        this.options = options;
        shown = (options.progress || errIsTerminal) && (options.starts > 1 || options.repeat > 1);
    }

    /** Called from the worker threads, one at a time. */
    synchronized void startFinished(int call, StartResult start) {
        if (!shown || options.starts == 1) {
            return;
        }
        double length = start.path().length();
        best = Math.min(best, length);
        String run = options.repeat > 1 ? "run " + call + ", " : "";
        err.println("kestro: " + run + "start " + (start.start() + 1) + " of " + options.starts
                    + " (seed " + start.seed() + "): length "
                    + lengths(start.colonyLength(), length)
                    + ", best so far " + Numbers.format(best));
    }

    synchronized void runFinished(RunResult result) {
        if (!shown || options.repeat == 1) {
            return;
        }
        best = Math.min(best, result.length());
        err.println("kestro: run " + result.run() + " of " + options.repeat + " (seed "
                    + result.seed() + "): length "
                    + lengths(result.colonyLength(), result.length())
                    + ", best so far " + Numbers.format(best));
    }

    private String lengths(double colonyLength, double length) {
        String text = Numbers.format(length);
        return options.improve ? text + " (colony " + Numbers.format(colonyLength) + ")" : text;
    }
}
