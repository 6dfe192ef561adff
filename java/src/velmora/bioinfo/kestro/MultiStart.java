package velmora.bioinfo.kestro;

import java.time.Duration;
import java.util.Objects;
import java.util.function.Consumer;

/**
 * Several independent colony runs of one matrix on several threads, keeping the best path.
 *
 * <p>Start k runs {@link ColonySettings#solve(double[], long)} with the seed
 * {@code seed + k} (modulo 2<sup>32</sup>, the part of a seed that counts), for
 * k = 0 ... starts - 1, and may improve its path by local search and kicks. The best start is
 * the one with the shortest path, and among equally short ones the lowest start, so without a
 * time limit or an interrupt the answer depends only on the settings, the matrix, the seed and
 * the number of starts, never on the number of threads or on timing. A run that a time limit or
 * an interrupt cut short says which starts ran and how many kicks each stopped one made, and
 * each start replays alone from its seed and kick count.
 *
 * <p>Improving starts help each other: they share one preparation of the matrix for the local
 * search (made once, by the first start that needs it), and after the starts the paths of the
 * best 16 are recombined, from the best one's, into {@link MultiStartResult#path()}, which is
 * never longer than the best start's path and often shorter.
 *
 * <p>Values of this class are immutable and may be shared; each {@link #solve} runs in the native
 * engine, on native threads of its own, which have all ended when it returns: as many as given,
 * or fewer when native memory does not hold that many colonies at once (see
 * {@link #coloniesAtOnce}). The listeners run on the thread that called {@code solve}.
 *
 * <pre>{@code
 * MultiStartResult result = new MultiStart(ColonySettings.defaults(), 8, 8)
 *         .improving(1000)
 *         .solve(distances, 5489L);
 * OpenPath best = result.path();
 * }</pre>
 */
public final class MultiStart {
    /** The kick count of a multi-start that does not improve its paths. */
    private static final long NOT_IMPROVING = -1;
    /** The limit of a run without a time limit. */
    private static final long NO_LIMIT = Long.MAX_VALUE;
    /**
     * The paths that a solve builds in the heap at once, each held twice (the array handed up
     * and the copy of its {@link OpenPath}): an ended start's, the best one's and the result's.
     */
    private static final long PATHS_IN_THE_HEAP = 2 * 3;

    private final ColonySettings settings;
    private final int starts;
    private final int threads;
    private final long kicks;
    private final long limitNanos;
    private final PathEnds ends;
    /** Null for none, as progressListener. */
    private final Consumer<StartResult> listener;
    private final Consumer<MultiStartProgress> progressListener;

    /**
     * A multi-start of {@code starts} colony runs on {@code threads} threads, without
     * improvement, time limit or listeners.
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
                atLeastOne("threads", threads), NOT_IMPROVING, NO_LIMIT, PathEnds.NONE, null,
                null);
    }

    private MultiStart(ColonySettings settings, int starts, int threads, long kicks,
            long limitNanos, PathEnds ends, Consumer<StartResult> listener,
            Consumer<MultiStartProgress> progressListener) {
        this.settings = settings;
        this.starts = starts;
        this.threads = threads;
        this.kicks = kicks;
        this.limitNanos = limitNanos;
        this.ends = ends;
        this.listener = listener;
        this.progressListener = progressListener;
    }

    /**
     * A copy that improves each start's path with {@link PathImprover}: with {@code kicks} = 0
     * as {@link PathImprover#improve(double[], int[])} does, otherwise as
     * {@link PathImprover#improve(double[], int[], int, long)} does with {@code kicks} kicks and
     * the start's seed. The best start is then chosen by the improved lengths. When more than
     * one start ran, the best starts' paths are then recombined: the local search runs again
     * from the best path, joining every node only to its neighbours in these paths, followed by
     * {@code kicks} kicks (at most n) seeded by the seed after the last start's; the result is
     * kept when it is shorter than the best start's path.
     *
     * <p>A time limit or an interrupt stops the kicks of a running start before its next kick;
     * the start then hands in its best path so far. {@link Long#MAX_VALUE} kicks go on until
     * then.
     *
     * @param kicks the number of kicks after the local search, 0 for none
     * @return the improving copy
     * @throws IllegalArgumentException if {@code kicks} is negative
     */
    public MultiStart improving(long kicks) {
        if (kicks < 0) {
            throw new IllegalArgumentException("kicks must not be negative, got " + kicks);
        }
        return new MultiStart(settings, starts, threads, kicks, limitNanos, ends, listener,
                progressListener);
    }

    /**
     * A copy whose {@link #solve} ends about {@code limit} after it began, with the best path
     * found so far. At the limit the starts being improved stop their kicks and hand in their
     * best paths, and no further start begins; a start also does not begin once the time left
     * is shorter than the quickest of its colonies so far. Start 0 always runs.
     *
     * <p>A colony cannot be stopped inside its native call: {@code solve} waits for the
     * colonies running at the limit, and their starts hand in the colonies' paths as they are,
     * not improved (see {@link StartResult#improved()}). So if the first colonies have not
     * returned by the limit, the answer waits for them; a zero limit runs exactly one start and
     * returns its colony's path. A local search that has begun runs its first descent to the
     * end, which at a few thousand nodes takes a few tenths of a second, before it stops.
     *
     * @param limit the time after which the run ends
     * @return the limited copy
     * @throws NullPointerException if {@code limit} is null
     * @throws IllegalArgumentException if {@code limit} is negative
     */
    public MultiStart withTimeLimit(Duration limit) {
        Objects.requireNonNull(limit, "limit");
        if (limit.isNegative()) {
            throw new IllegalArgumentException("limit must not be negative, got " + limit);
        }
        return new MultiStart(settings, starts, threads, kicks, saturatedNanos(limit), ends,
                listener, progressListener);
    }

    /**
     * A copy whose every path starts at {@code node}, 0-based as the matrix's rows: each start's
     * colony path is rearranged to start there (the fixed nodes moved to the ends, the others
     * kept in order) before it is improved, and the search keeps it there. The colonies
     * themselves do not change. Usually combined with {@link #improving}, without which the
     * rearranged colony paths are the answer.
     *
     * @param node the first node of every path, below the node count of the matrix solved
     * @return the copy with this first node, in place of any earlier one
     * @throws IllegalArgumentException if {@code node} is negative; {@link #solve} throws it
     *     for a node not below n, or for the last node when n is above 1
     */
    public MultiStart withFirst(int node) {
        return new MultiStart(settings, starts, threads, kicks, limitNanos, ends.withFirst(node),
                listener, progressListener);
    }

    /**
     * A copy whose every path ends at {@code node}, as {@link #withFirst} fixes the first node.
     *
     * @param node the last node of every path, below the node count of the matrix solved
     * @return the copy with this last node, in place of any earlier one
     * @throws IllegalArgumentException if {@code node} is negative; {@link #solve} throws it
     *     for a node not below n, or for the first node when n is above 1
     */
    public MultiStart withLast(int node) {
        return new MultiStart(settings, starts, threads, kicks, limitNanos, ends.withLast(node),
                listener, progressListener);
    }

    /**
     * A copy that hands every ended start to {@code onFinish}, once per start, as soon as it has
     * ended, also when a time limit or an interrupt stopped its kicks. The calls come from the
     * thread that called {@link #solve}, in the order the starts end, one at a time and never at
     * the same time as a call of the progress listener. An exception from {@code onFinish}
     * counts as a failure of that start.
     *
     * @param onFinish receives each ended start
     * @return the copy with this listener, in place of any earlier one
     * @throws NullPointerException if {@code onFinish} is null
     */
    public MultiStart withListener(Consumer<StartResult> onFinish) {
        return new MultiStart(settings, starts, threads, kicks, limitNanos, ends,
                Objects.requireNonNull(onFinish, "onFinish"), progressListener);
    }

    /**
     * A copy that tells {@code onProgress} where the run stands: which starts are in their
     * colony, the kicks each has made, the best length so far and the time left. It is called
     * when a start begins, when its colony returns and when it ends, and about once a second in
     * between, always from the thread that called {@link #solve}; never two calls at a time,
     * nor at the same time as the listener of {@link #withListener}. A view
     * handed out later never shows an earlier state. An exception from {@code onProgress}
     * stops the run and reaches the caller of {@code solve}, unless a start failed too.
     *
     * @param onProgress receives the progress views; it should return quickly
     * @return the copy with this progress listener, in place of any earlier one
     * @throws NullPointerException if {@code onProgress} is null
     */
    public MultiStart withProgressListener(Consumer<MultiStartProgress> onProgress) {
        return new MultiStart(settings, starts, threads, kicks, limitNanos, ends, listener,
                Objects.requireNonNull(onProgress, "onProgress"));
    }

    /**
     * How many colonies {@link #solve} runs at once on a matrix of {@code nodeCount} nodes,
     * given the native memory this process can use now: the number of threads, or of starts
     * when there are fewer, or fewer still when that many colonies would not fit. Each colony
     * takes about 1.5 n x n matrices of doubles outside the heap, its own arrays; besides them
     * the solve holds one native copy of the matrix and, for an asymmetric one, its transpose,
     * which all colonies read. They must fit, with room for what the solve allocates in the
     * heap, into the physical memory available, the memory limit of the process's control group
     * and its address-space limit (ulimit -v), where these are set. The heap counts with what
     * it holds now: its unused maximum is not taken from that room.
     *
     * @param nodeCount the number of nodes n, at least 1
     * @return the number of colonies at once, at least 1
     * @throws OutOfMemoryError if not even one colony fits; the message names native memory,
     *     the limit that leaves too little and, when the heap holds enough memory it does not
     *     use, that a smaller -Xmx would leave room
     * @throws IllegalArgumentException if {@code nodeCount} is below 1
     */
    public int coloniesAtOnce(int nodeCount) {
        atLeastOne("nodeCount", nodeCount);
        try {
            return SearchEngine.coloniesAtOnce(nodeCount, settings.realSettings(),
                    settings.iterationCount(), settings.antCount(), starts, threads, kicks,
                    heapBytes(nodeCount));
        } catch (OutOfMemoryError shortage) {
            throw NativeMemory.withHeapAdvice(shortage,
                    NativeMemory.colonyFootprintBytes(nodeCount, settings.antCount()));
        }
    }

    /**
     * Runs the starts on a row-major n x n matrix, where cell (i, j) at index i * n + j is the
     * cost of the step from node i to node j, as for {@link ColonySettings#solve(double[], long)},
     * and returns the best start, with the recombined path of improving starts.
     *
     * <p>{@code distances} is only read; it must not change while the call runs. An exception
     * thrown by a start (such as the library's {@link IllegalArgumentException} for settings
     * it cannot run) stops the run and reaches the caller unchanged once the running starts
     * have ended; when several starts fail, the lowest one's is thrown.
     *
     * <p>Interrupting the thread that called {@code solve} stops the run as a time limit does:
     * the starts being improved stop their kicks and hand in their best paths, no further start
     * begins, and the call returns once the colonies already running have returned from their
     * native call, with the best path found and the thread's interrupt status set. Start 0
     * always runs, so an interrupt before its colony returns waits for it; a thread interrupted
     * before the call runs start 0 alone and returns its colony's path.
     *
     * @param distances the n x n matrix; its length must be the square of n, at least 1
     * @param seed the seed of start 0; start k uses {@code seed + k}, modulo 2<sup>32</sup>
     * @return the best start, the starts that ran, those whose kicks were stopped and the best
     *     path
     * @throws NullPointerException if {@code distances} is null
     * @throws IllegalArgumentException if the length of {@code distances} is not a square
     *     above 0, a fixed end is not a node of 0 ... n-1 or both are the same node and n is
     *     above 1, or a start fails with it
     * @throws OutOfMemoryError if not even one colony fits into native memory (see
     *     {@link #coloniesAtOnce}), or a start fails with it
     */
    public MultiStartResult solve(double[] distances, long seed) {
        int n = MatrixArguments.nodeCount(distances);
        ends.check(n);
        coloniesAtOnce(n);
        MultiStartCall call = new MultiStartCall(listener, progressListener, seed & 0xFFFFFFFFL);
        SearchEngine.solve(distances, n, seed, settings.realSettings(), settings.iterationCount(),
                settings.antCount(), starts, threads, kicks, limitNanos == NO_LIMIT ? -1
                        : limitNanos, heapBytes(n), ends.first(), ends.last(), call);
        return call.result();
    }

    /** What a solve of n nodes allocates in the heap: a few paths, however many starts run. */
    private static long heapBytes(int nodeCount) {
        return PATHS_IN_THE_HEAP * Integer.BYTES * (long) nodeCount;
    }

    private static int atLeastOne(String name, int value) {
        if (value < 1) {
            throw new IllegalArgumentException(name + " must be at least 1, got " + value);
        }
        return value;
    }

    private static long saturatedNanos(Duration limit) {
        return limit.compareTo(Duration.ofNanos(NO_LIMIT)) >= 0 ? NO_LIMIT : limit.toNanos();
    }
}
