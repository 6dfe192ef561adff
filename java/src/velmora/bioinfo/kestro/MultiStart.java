package velmora.bioinfo.kestro;

import java.time.Duration;
import java.util.Objects;
import java.util.function.Consumer;
import velmora.bioinfo.kestro.search.SearchMonitor;
import velmora.bioinfo.kestro.search.SearchOutcome;

/**
 * Several independent colony runs of one matrix on several threads, keeping the best path.
 *
 * <p>Start k runs {@link ColonySettings#solve(double[], long)} with the seed
 * {@code seed + k}, for k = 0 ... starts - 1. The best start is the one with the shortest path,
 * and among equally short ones the lowest start, so the answer depends only on the settings,
 * the matrix, the seed and the number of starts, never on the number of threads or on timing
 * (a time limit changes only how many starts run, and the result says how many did).
 *
 * <p>Values of this class are immutable and may be shared; each {@link #solve} runs on threads
 * of its own, which have all ended when it returns.
 *
 * <pre>{@code
 * MultiStartResult result = new MultiStart(ColonySettings.defaults(), 8, 8)
 *         .improving(1000)
 *         .solve(distances, 5489L);
 * OpenPath best = result.best().path();
 * }</pre>
 */
public final class MultiStart {
    private static final int NOT_IMPROVING = -1;
    private static final Consumer<StartResult> NO_LISTENER = result -> {};

    private final ColonySettings settings;
    private final int starts;
    private final int threads;
    private final int kicks;
    private final long limitNanos;
    private final Consumer<StartResult> listener;

    /**
     * A multi-start of {@code starts} colony runs on {@code threads} threads, without
     * improvement, time limit or listener.
     *
     * @param settings the settings of every colony run
     * @param starts the number of runs, at least 1
     * @param threads the number of threads to run them on, at least 1 (more threads than
     *     starts are not started)
     * @throws NullPointerException if {@code settings} is null
     * @throws IllegalArgumentException if {@code starts} or {@code threads} is below 1
     */
    public MultiStart(ColonySettings settings, int starts, int threads) {
        this(Objects.requireNonNull(settings, "settings"), atLeastOne("starts", starts),
                atLeastOne("threads", threads), NOT_IMPROVING, Long.MAX_VALUE, NO_LISTENER);
    }

    private MultiStart(ColonySettings settings, int starts, int threads, int kicks,
            long limitNanos, Consumer<StartResult> listener) {
        this.settings = settings;
        this.starts = starts;
        this.threads = threads;
        this.kicks = kicks;
        this.limitNanos = limitNanos;
        this.listener = listener;
    }

    /**
     * A copy that improves each start's path with {@link PathImprover}: with {@code kicks} = 0
     * by {@link PathImprover#improve(double[], int[])}, otherwise by
     * {@link PathImprover#improve(double[], int[], int, long)} with {@code kicks} rounds and
     * the start's seed. The best start is then chosen by the improved lengths.
     *
     * @param kicks the number of perturbation rounds after the local search, 0 for none
     * @return the improving copy
     * @throws IllegalArgumentException if {@code kicks} is negative
     */
    public MultiStart improving(int kicks) {
        if (kicks < 0) {
            throw new IllegalArgumentException("kicks must not be negative, got " + kicks);
        }
        return new MultiStart(settings, starts, threads, kicks, limitNanos, listener);
    }

    /**
     * A copy in which no start after start 0 begins once {@code limit} has passed since
     * {@link #solve} began; starts already running finish. Start 0 always runs, so a zero
     * limit runs exactly one start.
     *
     * @param limit the time after which no new start begins
     * @return the limited copy
     * @throws NullPointerException if {@code limit} is null
     * @throws IllegalArgumentException if {@code limit} is negative
     */
    public MultiStart withTimeLimit(Duration limit) {
        Objects.requireNonNull(limit, "limit");
        if (limit.isNegative()) {
            throw new IllegalArgumentException("limit must not be negative, got " + limit);
        }
        return new MultiStart(settings, starts, threads, kicks, saturatedNanos(limit), listener);
    }

    /**
     * A copy that hands every finished start to {@code onFinish}, once per start, as soon as
     * it has finished. The calls come from the worker threads, in the order the starts finish,
     * but never two at a time. An exception from {@code onFinish} counts as a failure of that
     * start.
     *
     * @param onFinish receives each finished start
     * @return the copy with this listener, in place of any earlier one
     * @throws NullPointerException if {@code onFinish} is null
     */
    public MultiStart withListener(Consumer<StartResult> onFinish) {
        return new MultiStart(settings, starts, threads, kicks, limitNanos,
                Objects.requireNonNull(onFinish, "onFinish"));
    }

    /**
     * Runs the starts on a row-major n x n matrix, where cell (i, j) at index i * n + j is the
     * cost of the step from node i to node j, as for {@link ColonySettings#solve(double[], long)},
     * and returns the best.
     *
     * <p>{@code distances} is only read; it must not change while the call runs. An exception
     * thrown by a start (such as the library's {@link IllegalArgumentException} for settings
     * it cannot run) lets no further start begin and reaches the caller unchanged once the
     * running starts have ended; when several starts fail, the lowest one's is thrown. An
     * interrupt of the calling thread lets no further start begin; the call then returns the
     * best of the starts that ran, with the thread's interrupt status set.
     *
     * @param distances the n x n matrix; its length must be the square of n, at least 1
     * @param seed the seed of start 0; start k uses {@code seed + k}
     * @return the best start, the number of starts that ran and the first seed
     * @throws NullPointerException if {@code distances} is null
     * @throws IllegalArgumentException if the length of {@code distances} is not a square
     *     above 0, or a start fails with it
     */
    public MultiStartResult solve(double[] distances, long seed) {
        int n = MatrixArguments.nodeCount(distances);
        double[] libraryMatrix = MatrixArguments.forLibrary(distances, n);
        MultiStartRun run = new MultiStartRun(
                start -> runStart(distances, libraryMatrix, n, start, seed), starts, limitNanos,
                listener);
        StartResult best = run.runOn(threads);
        return new MultiStartResult(best, run.startsRun(), seed);
    }

    private StartResult runStart(double[] distances, double[] libraryMatrix, int n, int start,
            long firstSeed) {
        long seed = firstSeed + start;
        OpenPath colony = settings.run(libraryMatrix, n, seed);
        return new StartResult(start, seed, colony.length(), improved(distances, colony, seed));
    }

    private OpenPath improved(double[] distances, OpenPath colony, long seed) {
        if (kicks == NOT_IMPROVING) {
            return colony;
        }
        int[] tour = colony.tour();
        SearchOutcome outcome =
                PathImprover.improve(distances, tour, kicks, seed, SearchMonitor.NONE);
        return new OpenPath(tour, outcome.length(), colony.nextSeed());
    }

    private static int atLeastOne(String name, int value) {
        if (value < 1) {
            throw new IllegalArgumentException(name + " must be at least 1, got " + value);
        }
        return value;
    }

    private static long saturatedNanos(Duration limit) {
        return limit.compareTo(Duration.ofNanos(Long.MAX_VALUE)) >= 0 ? Long.MAX_VALUE
                : limit.toNanos();
    }
}
