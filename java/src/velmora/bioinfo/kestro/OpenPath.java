package velmora.bioinfo.kestro;

import java.util.Arrays;
import java.util.Objects;

/**
 * An open path through n nodes, as a colony run returns it: the node order, first node first,
 * the path's length and the seed that continues the run's seed chain.
 *
 * <p>The value owns its node order: the constructor copies the array it is given and
 * {@link #tour()} returns a fresh copy each time. Two paths are equal when their node orders
 * are equal element by element, their lengths are equal in the sense of {@link Double#compare}
 * and their next seeds are equal.
 *
 * @param tour the node indices in path order
 * @param length the path's length: the sum, in path order from 0.0, of the costs of its n - 1
 *     steps, where the step from node a to node b costs {@code distances[a * n + b]} of the
 *     row-major matrix it was found on
 * @param nextSeed the seed for a next run, which continues this run's seed chain
 */
public record OpenPath(int[] tour, double length, long nextSeed) {
    /**
     * A path holding a copy of {@code tour}.
     *
     * @param tour the node indices in path order
     * @param length the path's length
     * @param nextSeed the seed for a next run
     * @throws NullPointerException if {@code tour} is null
     */
    public OpenPath {
        tour = Objects.requireNonNull(tour, "tour").clone();
    }

    /**
     * The node indices in path order, in an array of the caller's own.
     *
     * @return a copy of the node order
     */
    @Override
    public int[] tour() {
        return tour.clone();
    }

    @Override
    public boolean equals(Object other) {
        return other instanceof OpenPath o && Arrays.equals(tour, o.tour)
                && Double.compare(length, o.length) == 0 && nextSeed == o.nextSeed;
    }

    @Override
    public int hashCode() {
        return 31 * (31 * Arrays.hashCode(tour) + Double.hashCode(length))
                + Long.hashCode(nextSeed);
    }

    @Override
    public String toString() {
        return "OpenPath[tour=" + Arrays.toString(tour) + ", length=" + length
                + ", nextSeed=" + nextSeed + "]";
    }
}
