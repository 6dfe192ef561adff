package velmora.bioinfo.kestro.spark;

import java.io.Serializable;
import java.util.Arrays;

/**
 * The answer for one instance: the shortest path found (0-based node indices), its length, the
 * seed the solve began from, the seed for a next call, the seed and kicks of the best start
 * (which replay it alone) and the lower bound when asked for. An instance that could not be
 * solved has an {@link #error()} and no path. {@link #json()} is the line the job writes: the
 * command line's {@code --json} report on one line, after an {@code "id"} field.
 */
public final class Solution implements Serializable {
    private static final long serialVersionUID = 1L;

    private final String id;
    private final int[] path;
    private final double length;
    private final long seed;
    private final long nextSeed;
    private final long bestSeed;
    private final long kicks;
    private final Double lowerBound;
    private final String error;
    private final String json;

    Solution(String id, int[] path, double length, long seed, long nextSeed, long bestSeed,
             long kicks, Double lowerBound, String json) {
        this.id = id;
        this.path = path;
        this.length = length;
        this.seed = seed;
        this.nextSeed = nextSeed;
        this.bestSeed = bestSeed;
        this.kicks = kicks;
        this.lowerBound = lowerBound;
        this.error = null;
        this.json = json;
    }

    private Solution(String id, String error, String json) {
        this.id = id;
        this.path = null;
        this.length = Double.NaN;
        this.seed = -1;
        this.nextSeed = -1;
        this.bestSeed = -1;
        this.kicks = 0;
        this.lowerBound = null;
        this.error = error;
        this.json = json;
    }

    static Solution failed(String id, String error, String json) {
        return new Solution(id, error, json);
    }

    public String id() {
        return id;
    }

    /** Whether a path was found; otherwise {@link #error()} says why not. */
    public boolean solved() {
        return error == null;
    }

    /** The path, or null for an instance that could not be solved. */
    public int[] path() {
        return path == null ? null : path.clone();
    }

    public double length() {
        return length;
    }

    public long seed() {
        return seed;
    }

    public long nextSeed() {
        return nextSeed;
    }

    public long bestSeed() {
        return bestSeed;
    }

    /** The kicks the best start made. */
    public long kicks() {
        return kicks;
    }

    /** The lower bound on every path's length, or null when it was not asked for. */
    public Double lowerBound() {
        return lowerBound;
    }

    /** Why the instance could not be solved, or null when it was. */
    public String error() {
        return error;
    }

    public String json() {
        return json;
    }

    @Override
    public String toString() {
        return solved() ? id + ": length " + length + ", path " + Arrays.toString(path)
             : id + ": " + error;
    }
}
