package velmora.bioinfo.kestro;

import java.time.Duration;
import java.util.ArrayList;
import java.util.Comparator;
import java.util.List;
import java.util.Optional;
import java.util.OptionalDouble;
import java.util.function.Consumer;
import velmora.bioinfo.kestro.search.SearchMonitor;

/**
 * One solve of a {@link MultiStart}: worker threads claim the starts in index order from one
 * counter, so that the starts that ran are always 0 ... k - 1, and the best result is kept.
 *
 * <p>The best is the shortest path, and among equally short ones the lowest start; that order
 * does not depend on which thread finishes first, so neither does the answer.
 *
 * <p>A stop (the time limit, an interrupt of the calling thread or a failed start) reaches a
 * start being improved through its monitor, before its next kick; a colony in its native call
 * cannot be stopped, and the run waits for it. Once the time left is shorter than the quickest
 * colony so far, no further start begins, so that the colonies in flight at the limit are few.
 */
final class MultiStartRun {
    /** The limit of a run without a time limit. */
    static final long NO_LIMIT = Long.MAX_VALUE;

    private static final long PROGRESS_INTERVAL_NANOS = 1_000_000_000L;
    private static final long NANOS_PER_MILLI = 1_000_000L;

    private final StartWork work;
    private final int starts;
    private final long firstSeed;
    private final long limitNanos;
    private final Consumer<StartResult> onFinish;
    private final Consumer<MultiStartProgress> onProgress;
    private final Object listenerLock = new Object();
    private final long begin = System.nanoTime();
    private volatile boolean stopped;

    // Guarded by this.
    private StartSlot[] slots = new StartSlot[0];
    private int claimed;
    private int ended;
    private final List<StartResult> stoppedStarts = new ArrayList<>();
    private final FinishedStarts kept = new FinishedStarts();
    private long quickestColonyNanos = Long.MAX_VALUE;
    private int failedStart;
    private Throwable failure;

    /**
     * @param work the two phases of every start
     * @param starts the number of starts to run when there is time
     * @param firstSeed the seed of start 0, in 0 ... 2^32 - 1
     * @param limitNanos the time after which the run ends, or {@link #NO_LIMIT}
     * @param onFinish receives each ended start, one at a time
     * @param onProgress receives the progress views, one at a time; null for none
     */
    MultiStartRun(StartWork work, int starts, long firstSeed, long limitNanos,
            Consumer<StartResult> onFinish, Consumer<MultiStartProgress> onProgress) {
        this.work = work;
        this.starts = starts;
        this.firstSeed = firstSeed;
        this.limitNanos = limitNanos;
        this.onFinish = onFinish;
        this.onProgress = onProgress;
    }

    /**
     * Runs the starts on {@code threads} new threads and waits for all of them, the calling
     * thread handing out a progress view about once a second meanwhile.
     *
     * <p>An interrupt of the calling thread, before or during the call, stops the run; start 0
     * still runs, and the thread's interrupt status is set again on return.
     */
    void runStarts(int threads) {
        boolean interrupted = Thread.interrupted();
        if (interrupted) {
            stopped = true;
        }
        List<Thread> workers = new ArrayList<>();
        try {
            for (StartSlot slot : newSlots(Math.min(threads, starts))) {
                Thread worker = new Thread(() -> work(slot),
                        "kestro-multi-start-" + workers.size());
                worker.setDaemon(true);
                worker.start();
                workers.add(worker);
            }
        } catch (RuntimeException | Error e) {
            stopped = true;
            throw e;
        } finally {
            interrupted |= awaitAll(workers);
            if (interrupted) {
                Thread.currentThread().interrupt();
            }
        }
    }

    /**
     * After the starts: the best start, which starts ran and the best starts' paths recombined,
     * under the same time limit and interrupt as the starts; the exception of the lowest failed
     * start instead, rethrown as it is, when a start failed.
     */
    MultiStartResult result() {
        StartResult[] best = bestOrFailure();
        OpenPath path = work.recombined(best, seedOf(startsRun()), recombinationMonitor());
        return new MultiStartResult(best[0], startsRun(), firstSeed, sortedStoppedStarts(),
                path);
    }

    /** The best starts, best first. */
    private synchronized StartResult[] bestOrFailure() {
        if (failure instanceof Error error) {
            throw error;
        }
        if (failure != null) {
            throw (RuntimeException) failure;
        }
        return kept.best();
    }

    private synchronized int startsRun() {
        return claimed;
    }

    private synchronized List<StartResult> sortedStoppedStarts() {
        stoppedStarts.sort(Comparator.comparingInt(StartResult::start));
        return stoppedStarts;
    }

    /** Stops the recombination where a start would stop, or when the caller is interrupted. */
    private SearchMonitor recombinationMonitor() {
        return new SearchMonitor() {
            @Override
            public boolean stopRequested() {
                return shouldStop() || Thread.currentThread().isInterrupted();
            }

            @Override
            public void kicksDone(long kicks, double bestLength) {}
        };
    }

    private synchronized StartSlot[] newSlots(int count) {
        slots = new StartSlot[count];
        for (int k = 0; k < count; k++) {
            slots[k] = new StartSlot(this::shouldStop);
        }
        return slots.clone();
    }

    private void work(StartSlot slot) {
        for (int start = claim(slot); start >= 0; start = claim(slot)) {
            try {
                publish();
                long seed = seedOf(start);
                OpenPath colony = work.colony(seed);
                colonyReturned(slot, colony.length());
                publish();
                StartResult result = work.improve(start, seed, colony, slot);
                report(result);
                keep(slot, result);
                publish();
            } catch (RuntimeException | Error e) {
                fail(slot, start, e);
            }
        }
    }

    private long seedOf(int start) {
        return (firstSeed + start) & 0xFFFFFFFFL;
    }

    /** The next start to run, or -1 when no further start may begin; start 0 always runs. */
    private synchronized int claim(StartSlot slot) {
        long now = System.nanoTime();
        if (claimed > 0 && (stopped || claimed == starts || !colonyFitsBeforeTheLimit(now))) {
            return -1;
        }
        int start = claimed++;
        slot.beginColony(start, seedOf(start), now);
        return start;
    }

    private boolean colonyFitsBeforeTheLimit(long now) {
        if (limitNanos == NO_LIMIT) {
            return true;
        }
        long left = limitNanos - (now - begin);
        boolean noneReturned = quickestColonyNanos == Long.MAX_VALUE;
        return left > 0 && (noneReturned || quickestColonyNanos < left);
    }

    private boolean shouldStop() {
        return stopped || limitNanos != NO_LIMIT && System.nanoTime() - begin >= limitNanos;
    }

    private synchronized void colonyReturned(StartSlot slot, double colonyLength) {
        quickestColonyNanos = Math.min(quickestColonyNanos, System.nanoTime() - slot.began());
        slot.beginImprovement(colonyLength);
    }

    private synchronized void keep(StartSlot slot, StartResult result) {
        slot.clear();
        ended++;
        kept.add(result);
        if (result.stopped()) {
            stoppedStarts.add(result);
        }
    }

    /** Whether a start ranks before another: shorter, or as short and lower. */
    static boolean isBetter(StartResult candidate, StartResult current) {
        int byLength = Double.compare(candidate.path().length(), current.path().length());
        return byLength < 0 || byLength == 0 && candidate.start() < current.start();
    }

    private synchronized void fail(StartSlot slot, int start, Throwable e) {
        if (slot != null) {
            slot.clear();
        }
        stopped = true;
        if (failure == null || start < failedStart) {
            failedStart = start;
            failure = e;
        }
    }

    private void report(StartResult result) {
        synchronized (listenerLock) {
            onFinish.accept(result);
        }
    }

    private void publish() {
        if (onProgress != null) {
            synchronized (listenerLock) {
                onProgress.accept(progress());
            }
        }
    }

    private synchronized MultiStartProgress progress() {
        long now = System.nanoTime();
        long elapsed = now - begin;
        List<StartProgress> running = new ArrayList<>();
        StartResult best = kept.first();
        OptionalDouble shortest =
                best == null ? OptionalDouble.empty() : OptionalDouble.of(best.path().length());
        for (StartSlot slot : slots) {
            if (slot.isIdle()) {
                continue;
            }
            running.add(slot.progress(now));
            double length = slot.bestLength();
            if (slot.isImproving()
                    && (shortest.isEmpty() || Double.compare(length, shortest.getAsDouble()) < 0)) {
                shortest = OptionalDouble.of(length);
            }
        }
        running.sort(Comparator.comparingInt(StartProgress::start));
        Optional<Duration> left = limitNanos == NO_LIMIT ? Optional.empty()
                : Optional.of(Duration.ofNanos(Math.max(0, limitNanos - elapsed)));
        return new MultiStartProgress(Duration.ofNanos(elapsed), left, starts, claimed, ended,
                slots.length, work.kicksPerStart(), shortest, running);
    }

    /**
     * Waits for every worker, handing out a progress view about once a second; an interrupt
     * stops the run and the wait goes on. Returns whether the calling thread was interrupted.
     */
    private boolean awaitAll(List<Thread> workers) {
        boolean interrupted = false;
        long nextProgress = begin + PROGRESS_INTERVAL_NANOS;
        for (Thread worker : workers) {
            while (worker.isAlive()) {
                long wait = nextProgress - System.nanoTime();
                if (onProgress != null && wait <= 0) {
                    publishFromTheCaller();
                    nextProgress = System.nanoTime() + PROGRESS_INTERVAL_NANOS;
                    continue;
                }
                try {
                    worker.join(onProgress == null ? 0 : Math.max(1, wait / NANOS_PER_MILLI));
                } catch (InterruptedException e) {
                    interrupted = true;
                    stopped = true;
                }
            }
        }
        return interrupted;
    }

    /** A progress listener that throws from the calling thread fails the run after any start. */
    private void publishFromTheCaller() {
        try {
            publish();
        } catch (RuntimeException | Error e) {
            fail(null, Integer.MAX_VALUE, e);
        }
    }
}
