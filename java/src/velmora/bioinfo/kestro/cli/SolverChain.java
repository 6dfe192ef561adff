package velmora.bioinfo.kestro.cli;

import java.time.Duration;
import java.util.concurrent.atomic.AtomicLong;
import velmora.bioinfo.kestro.ColonySettings;
import velmora.bioinfo.kestro.MultiStart;
import velmora.bioinfo.kestro.MultiStartResult;
import velmora.bioinfo.kestro.StartResult;

/**
 * Runs the --repeat calls of the chain. Each call is a multi-start from the chain's seed S: its
 * starts use the seeds S ... S + K - 1 and the shortest path wins. The chain goes on from the
 * seed that start 0 leaves, so with one start it is the library's own seed chain, and more
 * starts only add colonies beside each call.
 */
final class SolverChain {
    private final Instance instance;
    private final Options options;
    private final RunLog log;
    private final Progress progress;
    private final MultiStart multiStart;
    private final long deadline;

    private SolverChain(Instance instance, Options options, RunLog log, Progress progress) {
        this.instance = instance;
        this.options = options;
        this.log = log;
        this.progress = progress;
        MultiStart starts = new MultiStart(settings(options), options.starts, options.threads);
        multiStart = options.improve ? starts.improving(options.kicks) : starts;
        deadline = options.timeLimit == null ? Long.MAX_VALUE
                 : System.nanoTime() + (long) Math.min(options.timeLimit * 1e9, Long.MAX_VALUE / 4);
    }

    /** Hands every call to {@code log} as it finishes; stops early when the log wants no more. */
    static void run(Instance instance, Options options, RunLog log, Progress progress)
        throws LibraryRefusal {
        new SolverChain(instance, options, log, progress).run();
    }

    private void run() throws LibraryRefusal {
        long seed = options.seed;
        for (int call = 1; call <= options.repeat; call++) {
            if (call > 1 && System.nanoTime() >= deadline) {
                return;
            }
            RunResult result = call(call, seed);
            progress.runFinished(result);
            if (!log.record(result)) {
                return;
            }
            seed = result.nextSeed();
        }
    }

    private RunResult call(int call, long seed) throws LibraryRefusal {
        AtomicLong chainSeed = new AtomicLong();
        MultiStart listened = multiStart.withListener(start -> {
            if (start.start() == 0) {
                chainSeed.set(start.path().nextSeed());
            }
            progress.startFinished(call, start);
            log.startFinished(call, start);
        });
        MultiStartResult result;
        try {
            result = limited(listened).solve(instance.distances(), seed);
        } catch (IllegalArgumentException refused) {
            throw new LibraryRefusal(refused.getMessage());
        }
        StartResult best = result.best();
        return new RunResult(call, seed, result.startsRun(), best.seed(), result.path().tour(),
                             best.colonyLength(), result.path().length(), chainSeed.get(),
                             best.path().length());
    }

    /** The starts of a call get the time left; start 0 runs even when none is left. */
    private MultiStart limited(MultiStart starts) {
        if (deadline == Long.MAX_VALUE) {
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
