package velmora.bioinfo.kestro;

import java.util.ArrayList;
import java.util.List;
import java.util.function.Consumer;
import java.util.function.IntFunction;

/**
 * One solve of a {@link MultiStart}: worker threads claim the starts in index order from one
 * counter, so that the starts that ran are always 0 ... k - 1, and the best result is kept.
 *
 * <p>The best is the shortest path, and among equally short ones the lowest start; that order
 * does not depend on which thread finishes first, so neither does the answer.
 */
final class MultiStartRun {
    private final IntFunction<StartResult> runStart;
    private final int starts;
    private final long limitNanos;
    private final Consumer<StartResult> listener;
    private final Object listenerLock = new Object();
    private final long begin = System.nanoTime();

    // Guarded by this.
    private int claimed;
    private boolean stopped;
    private StartResult best;
    private int failedStart = Integer.MAX_VALUE;
    private Throwable failure;

    /**
     * @param runStart runs the start of the given index
     * @param starts the number of starts to run when there is time
     * @param limitNanos no start after start 0 begins once this much time has passed
     * @param listener receives each finished start, one at a time
     */
    MultiStartRun(IntFunction<StartResult> runStart, int starts, long limitNanos,
            Consumer<StartResult> listener) {
        this.runStart = runStart;
        this.starts = starts;
        this.limitNanos = limitNanos;
        this.listener = listener;
    }

    /**
     * Runs the starts on {@code threads} new threads and waits for all of them.
     *
     * <p>When a start throws, no further start begins, and once the running ones have ended the
     * exception of the lowest failed start is rethrown as it is. An interrupt of the calling
     * thread also lets no further start but start 0 begin; the result then covers the starts
     * that ran, and the thread's interrupt status is set again.
     *
     * @return the best start
     */
    StartResult runOn(int threads) {
        List<Thread> workers = new ArrayList<>();
        try {
            for (int i = 0; i < Math.min(threads, starts); i++) {
                Thread worker = new Thread(this::work, "kestro-multi-start-" + i);
                worker.setDaemon(true);
                worker.start();
                workers.add(worker);
            }
        } catch (RuntimeException | Error e) {
            stop();
            throw e;
        } finally {
            joinAll(workers);
        }
        return bestOrFailure();
    }

    /** How many starts ran: all of 0 ... startsRun() - 1. */
    synchronized int startsRun() {
        return claimed;
    }

    private void work() {
        for (int start = claim(); start >= 0; start = claim()) {
            try {
                StartResult result = runStart.apply(start);
                keepIfBest(result);
                report(result);
            } catch (RuntimeException | Error e) {
                fail(start, e);
            }
        }
    }

    /** The next start to run, or -1 when no further start may begin; start 0 always runs. */
    private synchronized int claim() {
        boolean mayBegin = claimed == 0
                || !stopped && claimed < starts && System.nanoTime() - begin < limitNanos;
        return mayBegin ? claimed++ : -1;
    }

    private synchronized void keepIfBest(StartResult result) {
        if (best == null || isBetter(result, best)) {
            best = result;
        }
    }

    /** Whether a start ranks before another: shorter, or as short and lower. */
    static boolean isBetter(StartResult candidate, StartResult current) {
        int byLength = Double.compare(candidate.path().length(), current.path().length());
        return byLength < 0 || byLength == 0 && candidate.start() < current.start();
    }

    private void report(StartResult result) {
        synchronized (listenerLock) {
            listener.accept(result);
        }
    }

    private synchronized void fail(int start, Throwable e) {
        stopped = true;
        if (start < failedStart) {
            failedStart = start;
            failure = e;
        }
    }

    private synchronized void stop() {
        stopped = true;
    }

    private void joinAll(List<Thread> workers) {
        boolean interrupted = false;
        for (Thread worker : workers) {
            while (worker.isAlive()) {
                try {
                    worker.join();
                } catch (InterruptedException e) {
                    interrupted = true;
                    stop();
                }
            }
        }
        if (interrupted) {
            Thread.currentThread().interrupt();
        }
    }

    private synchronized StartResult bestOrFailure() {
        if (failure instanceof Error error) {
            throw error;
        }
        if (failure != null) {
            throw (RuntimeException) failure;
        }
        return best;
    }
}
