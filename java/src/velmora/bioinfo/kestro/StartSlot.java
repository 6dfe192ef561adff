package velmora.bioinfo.kestro;

import java.time.Duration;
import java.util.function.BooleanSupplier;
import velmora.bioinfo.kestro.search.SearchMonitor;

/**
 * The start that one worker of a {@link MultiStartRun} is running, as progress views show it,
 * and the monitor of that start's improvement. The phase changes under the run's lock; the kick
 * count and the best length are written by the worker after every kick and may be read at any
 * time.
 */
final class StartSlot implements SearchMonitor {
    private static final int IDLE = -1;

    private final BooleanSupplier stop;
    // Guarded by the run's lock.
    private int start = IDLE;
    private long seed;
    private long began;
    private boolean inColony;
    private double colonyLength;
    // Written by the worker between kicks.
    private volatile long kicks;
    private volatile double bestLength;

    /** @param stop polled before every kick: true ends the improvement there */
    StartSlot(BooleanSupplier stop) {
        this.stop = stop;
    }

    void beginColony(int start, long seed, long now) {
        this.start = start;
        this.seed = seed;
        this.began = now;
        inColony = true;
        colonyLength = Double.NaN;
        kicks = 0;
        bestLength = Double.NaN;
    }

    void beginImprovement(double colonyLength) {
        inColony = false;
        this.colonyLength = colonyLength;
        bestLength = colonyLength;
    }

    void clear() {
        start = IDLE;
    }

    boolean isIdle() {
        return start == IDLE;
    }

    boolean isImproving() {
        return start != IDLE && !inColony;
    }

    /** When the start began, in {@link System#nanoTime()}. */
    long began() {
        return began;
    }

    /** The length of the start's best path so far, NaN while it has none. */
    double bestLength() {
        return inColony ? Double.NaN : bestLength;
    }

    StartProgress progress(long now) {
        return new StartProgress(start, seed, inColony, Duration.ofNanos(now - began),
                colonyLength, kicks, bestLength());
    }

    @Override
    public boolean stopRequested() {
        return stop.getAsBoolean();
    }

    @Override
    public void kicksDone(long kicks, double bestLength) {
        this.kicks = kicks;
        this.bestLength = bestLength;
    }
}
