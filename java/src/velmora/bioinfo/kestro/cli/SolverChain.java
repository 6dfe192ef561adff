package velmora.bioinfo.kestro.cli;

import java.io.PrintStream;
import java.time.Duration;
import java.util.concurrent.atomic.AtomicLong;
import velmora.bioinfo.kestro.ColonySettings;
import velmora.bioinfo.kestro.MultiStart;
import velmora.bioinfo.kestro.MultiStartResult;

/**
 * Runs the --repeat calls of the chain. Each call is a multi-start from the chain's seed S: its
 * starts use the seeds S ... S + K - 1 and the shortest path wins. The chain goes on from the
 * seed that start 0 leaves, so with one start it is the library's own seed chain, and more
 * starts only add colonies beside each call.
 *
 * <p>The time limit counts from the start of the command. A call begins only while the time
 * left exceeds the quickest call so far, and the first call always does; the starts of a call
 * get the time left. {@link #stop} ends the chain from another thread: the running call stops as
 * an interrupt stops a multi-start.
 */
final class SolverChain {
    private static final long NO_DEADLINE = Long.MAX_VALUE;

    private final Instance instance;
    private final Options options;
    private final RunLog log;
    private final Progress progress;
    private final MultiStart multiStart;
    private final long deadline;
    private long quickestCall = Long.MAX_VALUE;
    // Guarded by this.
    private Thread solving;
    private boolean stopped;

    /**
     * {@code commandStart} is when the command began, by {@link System#nanoTime()}. When native
     * memory holds fewer colonies at once than --threads asks for, the chain runs that many, and
     * says so on {@code err}.
     *
     * @throws OutOfMemoryError if native memory does not hold even one colony
     */
    SolverChain(Instance instance, Options options, RunLog log, Progress progress,
                long commandStart, PrintStream err) {
        this.instance = instance;
        this.options = options;
        this.log = log;
        this.progress = progress;
        ColonySettings settings = settings(options);
        int wanted = Math.min(options.threads, options.starts);
        int colonies = new MultiStart(settings, options.starts, options.threads)
            .coloniesAtOnce(instance.nodeCount());
        if (colonies < wanted) {
            err.println("kestro: warning: native memory holds only " + colonies
                        + (colonies == 1 ? " colony of " : " colonies of ") + instance.nodeCount()
                        + " nodes at once, not " + wanted + ": running " + colonies
                        + " at a time (as --threads " + colonies + ")");
        }
        MultiStart starts = withEnds(new MultiStart(settings, options.starts, colonies), options);
        multiStart = options.improve ? starts.improving(options.kicksPerStart()) : starts;
        deadline = options.timeLimit == null ? NO_DEADLINE
                 : commandStart + (long) Math.min(options.timeLimit * 1e9, Long.MAX_VALUE / 4);
    }

    /** Hands every call to the log as it finishes; ends early when the log wants no more. */
    void run() throws LibraryRefusal {
        long seed = options.seed;
        for (int call = 1; call <= options.repeat; call++) {
            if (call > 1 && !timeForAnotherCall()) {
                return;
            }
            long begin = System.nanoTime();
            RunResult result = call(call, seed);
            if (result == null) {
                return;
            }
            quickestCall = Math.min(quickestCall, System.nanoTime() - begin);
            progress.runFinished(result);
            if (!log.record(result)) {
                return;
            }
            seed = result.nextSeed();
        }
    }

    /** Stops the chain: the running call stops, and no further call begins. */
    synchronized void stop() {
        stopped = true;
        if (solving != null) {
            solving.interrupt();
        }
    }

    private boolean timeForAnotherCall() {
        if (deadline == NO_DEADLINE) {
            return true;
        }
        long left = deadline - System.nanoTime();
        return left > 0 && quickestCall < left;
    }

    /** The call, or null when the chain was stopped before it began. */
    private RunResult call(int call, long seed) throws LibraryRefusal {
        log.callBegins(call, seed);
        AtomicLong chainSeed = new AtomicLong();
        MultiStart listened = multiStart.withListener(start -> {
            if (start.start() == 0) {
                chainSeed.set(start.path().nextSeed());
            }
            progress.startFinished(call, start);
            log.startEnded(start);
        }).withProgressListener(view -> {
            progress.view(call, view);
            log.progress(view);
        });
        if (!beginSolving()) {
            return null;
        }
        MultiStartResult result;
        try {
            result = limited(listened).solve(instance.distances(), seed);
        } catch (IllegalArgumentException refused) {
            throw new LibraryRefusal(refused.getMessage());
        } finally {
            endSolving();
        }
        return new RunResult(call, seed, result.startsRun(), result.best(),
                             result.stoppedStarts(), result.path(), chainSeed.get(), true);
    }

    private synchronized boolean beginSolving() {
        solving = stopped ? null : Thread.currentThread();
        return !stopped;
    }

    /** The interrupt of a stop belongs to the call; it must not reach later output. */
    private synchronized void endSolving() {
        solving = null;
        Thread.interrupted();
    }

    /** The starts of a call get the time left; start 0 runs even when none is left. */
    private static MultiStart withEnds(MultiStart starts, Options options) {
        MultiStart first = options.first == null ? starts : starts.withFirst(options.first);
        return options.last == null ? first : first.withLast(options.last);
    }

    private MultiStart limited(MultiStart starts) {
        if (deadline == NO_DEADLINE) {
            return starts;
        }
        return starts.withTimeLimit(Duration.ofNanos(Math.max(0, deadline - System.nanoTime())));
    }

    private static ColonySettings settings(Options options) {
        return ColonySettings.defaults().withAlpha(options.alpha).withBeta(options.beta)
            .withTrailPersistence(options.trailPersistence)
            .withDepositConstant(options.depositConstant)
            .withIterationCount(options.iterationCount).withAntCount(options.antCount)
            .withInitialPheromone(options.initialPheromone)
            .withRandomMoveRate(options.randomMoveRate).withEliteWeight(options.eliteWeight);
    }
}
