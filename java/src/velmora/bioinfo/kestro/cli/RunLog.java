package velmora.bioinfo.kestro.cli;

import java.io.IOException;
import java.io.PrintStream;
import velmora.bioinfo.kestro.StartResult;

/**
 * The results of one command as they come: each finished call goes to the report at once and
 * only the best is kept, so a chain of any length runs in constant memory. Finishing, at the end
 * or on an interruption, prints the best and writes the --svg and --tour files; it happens once,
 * whichever thread gets there first. The finished starts of the call in progress are kept too,
 * so that an interruption during a long multi-start still shows the best path found.
 */
final class RunLog {
    private final Report report;
    private final CheckedOutput out;
    private final PrintStream err;
    private final Instance instance;
    private final OutputFile svg;
    private final OutputFile tour;
    private boolean begun;
    private boolean closed;
    private int runsFinished;
    private RunResult best;
    private int unfinishedStarts;
    private RunResult unfinishedBest;

    /** {@code svg} and {@code tour} may be null: that file is not written. */
    RunLog(Report report, CheckedOutput out, PrintStream err, Instance instance, OutputFile svg,
           OutputFile tour) {
        this.report = report;
        this.out = out;
        this.err = err;
        this.instance = instance;
        this.svg = svg;
        this.tour = tour;
    }

    /** Reports one finished call; false when no further call is wanted (closed, or output lost). */
    synchronized boolean record(RunResult result) {
        if (closed) {
            return false;
        }
        beginOnce();
        runsFinished++;
        if (best == null || result.length() < best.length()) {
            best = result;
        }
        unfinishedStarts = 0;
        unfinishedBest = null;
        report.runFinished(result);
        return out.flush();
    }

    /** A start of the call in progress has finished; ties go to the lower seed, the lower start. */
    synchronized void startFinished(int run, StartResult start) {
        if (closed) {
            return;
        }
        unfinishedStarts++;
        RunResult alone = new RunResult(run, start.seed(), 1, start.seed(), start.path().tour(),
            start.colonyLength(), start.path().length(), start.path().nextSeed(),
            start.path().length());
        if (unfinishedBest == null || alone.length() < unfinishedBest.length()
            || alone.length() == unfinishedBest.length() && alone.seed() < unfinishedBest.seed()) {
            unfinishedBest = alone;
        }
    }

    /**
     * Ends the report with the best call and writes the files; returns the command's status, or
     * {@link Main#OK} without doing anything when already finished.
     */
    synchronized int finish(boolean interrupted) {
        if (closed) {
            return Main.OK;
        }
        endReport(interrupted ? new Interruption(unfinishedStarts, unfinishedBest) : null);
        RunResult drawn = interrupted ? shorter(best, unfinishedBest) : best;
        int status = out.flushedStatus(err);
        if (drawn != null && svg != null) {
            status = Math.max(status, writeFile(svg, SvgPlot.render(instance, drawn)));
        }
        if (drawn != null && tour != null) {
            status = Math.max(status, writeFile(tour, TourFile.render(instance, drawn)));
        }
        return status;
    }

    /** Ends a report that the library cut short, so that what was printed stays well formed. */
    synchronized void abandon() {
        if (!closed && begun) {
            endReport(null);
            out.flush();
        }
        closed = true;
    }

    private void endReport(Interruption interruption) {
        beginOnce();
        report.end(best, runsFinished, interruption);
        closed = true;
    }

    /** The shorter of two results that may be null; the finished call wins a tie. */
    private static RunResult shorter(RunResult finished, RunResult unfinished) {
        return unfinished == null || finished != null && finished.length() <= unfinished.length()
             ? finished : unfinished;
    }

    /** The header waits for the first result, so a call refused by the library prints nothing. */
    private void beginOnce() {
        if (!begun) {
            begun = true;
            report.begin();
        }
    }

    private int writeFile(OutputFile file, String content) {
        try {
            file.write(content);
            return Main.OK;
        } catch (IOException e) {
            err.println("kestro: " + file.describe(": cannot write: " + OutputFile.reason(e)));
            return Main.FAILURE;
        }
    }
}
