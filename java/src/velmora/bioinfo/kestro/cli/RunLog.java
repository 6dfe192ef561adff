package velmora.bioinfo.kestro.cli;

import java.io.IOException;
import java.io.PrintStream;
import velmora.bioinfo.kestro.MultiStartProgress;
import velmora.bioinfo.kestro.StartResult;

/**
 * The results of one command as they come: each finished call goes to the report at once and
 * only the best is kept, so a chain of any length runs in constant memory. Finishing, at the end
 * or on an interruption, prints the best and writes the --svg and --tour files; it happens once,
 * whichever thread gets there first. The ended starts of the call in progress are kept too, so
 * that an interruption during a long multi-start still shows the best path found, also that of
 * a start whose kicks it stopped.
 */
final class RunLog {
    /** How long an interruption waits for the starts being improved to hand in their paths. */
    private static final long HAND_IN_NANOS = 5_000_000_000L;
    private static final long NANOS_PER_MILLI = 1_000_000L;

    private final Report report;
    private final CheckedOutput out;
    private final PrintStream err;
    private final Instance instance;
    private final OutputFile svg;
    private final OutputFile tour;
    private final Progress progress;
    private boolean begun;
    private boolean closed;
    /** Set once an interruption waits to finish: a finish from the chain's thread is one too. */
    private boolean interruptionWaiting;
    private int runsFinished;
    private RunResult best;
    private CallInProgress current;

    /** {@code svg} and {@code tour} may be null: that file is not written. */
    RunLog(Report report, CheckedOutput out, PrintStream err, Instance instance, OutputFile svg,
           OutputFile tour, Progress progress) {
        this.report = report;
        this.out = out;
        this.err = err;
        this.instance = instance;
        this.svg = svg;
        this.tour = tour;
        this.progress = progress;
    }

    /** A call of the chain begins; its starts are collected until it is recorded. */
    synchronized void callBegins(int run, long seed) {
        current = new CallInProgress(run, seed);
    }

    /** A start of the call in progress has ended, finished or stopped. */
    synchronized void startEnded(StartResult start) {
        if (current != null) {
            current.startEnded(start);
            notifyAll();
        }
    }

    /** Where the call in progress stands. */
    synchronized void progress(MultiStartProgress view) {
        if (current != null) {
            current.progress(view);
            notifyAll();
        }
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
        current = null;
        notifyAll();
        progress.clear();
        report.runFinished(result);
        return out.flush();
    }

    /**
     * Handles an interruption: records it, then runs {@code stop}, which stops the run, and
     * finishes. The interruption is recorded before the stop, since a stopped run can return
     * and finish from the chain's thread before this one gets its turn: that finish must say
     * that an interruption, not a time limit, ended the run.
     */
    int interrupt(Runnable stop) {
        synchronized (this) {
            interruptionWaiting = true;
        }
        stop.run();
        return finishInterrupted();
    }

    /**
     * Finishes after an interruption, once the starts being improved have handed in their
     * paths (the run was told to stop, so they do within a kick), or after a few seconds at
     * most. Colonies are not waited for: they cannot be stopped, and their paths do not exist
     * yet. The call may be recorded meanwhile, or the chain's thread may finish first: either
     * way the report ends as an interrupted one.
     */
    synchronized int finishInterrupted() {
        interruptionWaiting = true;
        long giveUp = System.nanoTime() + HAND_IN_NANOS;
        while (!closed && current != null && current.hasImprovingStart()) {
            long left = giveUp - System.nanoTime();
            if (left <= 0) {
                break;
            }
            try {
                wait(Math.max(1, left / NANOS_PER_MILLI));
            } catch (InterruptedException e) {
                break;
            }
        }
        return finish(true);
    }

    /**
     * Ends the report with the best path and writes the files; returns the command's status, or
     * {@link Main#OK} without doing anything when already finished. The report ends as an
     * interrupted one also when {@link #finishInterrupted} is waiting.
     */
    synchronized int finish(boolean interrupted) {
        if (closed) {
            return Main.OK;
        }
        interrupted |= interruptionWaiting;
        RunResult unfinished = interrupted && current != null ? current.result() : null;
        RunResult drawn = shorter(best, unfinished);
        progress.clear();
        if (drawn == null && interrupted) {
            err.println("kestro: interrupted before the first colony returned: no path exists"
                        + " yet");
        }
        endReport(drawn, unfinished, interrupted);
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
            endReport(best, null, false);
            out.flush();
        }
        closed = true;
        notifyAll();
    }

    private void endReport(RunResult shortest, RunResult unfinished, boolean interrupted) {
        beginOnce();
        report.end(shortest, runsFinished, unfinished, interrupted);
        closed = true;
        notifyAll();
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
