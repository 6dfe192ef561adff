package velmora.bioinfo.kestro;

/**
 * What one start of a {@link MultiStart} found.
 *
 * <p>The same settings, matrix, seed and kick count replay it exactly: the colony of
 * {@link ColonySettings#solve(double[], long)} with {@code seed} gives {@code colonyLength}, and
 * when the start was improved, {@link PathImprover#improve(double[], int[], int, long)} of that
 * colony's path with {@code kicksDone} kicks and {@code seed} gives {@code path}, also for a
 * start that a time limit or an interrupt stopped; with fixed ends, the overload that takes
 * them does.
 *
 * @param start the start's index, from 0
 * @param seed the seed of the start's colony run and of its kicks: the multi-start's first seed
 *     plus {@code start}, modulo 2<sup>32</sup>, so in 0 ... 4294967295
 * @param colonyLength the length of the path the colony found; with fixed ends, of that path
 *     with its fixed nodes moved to the ends
 * @param path the start's result: when the multi-start improves its paths, the improved path
 *     (its {@link OpenPath#length() length} is then the improved length), otherwise the
 *     colony's; its {@link OpenPath#nextSeed() nextSeed} is the colony's next seed either way
 * @param improved whether the local search ran on the colony's path: false when the
 *     multi-start does not improve its paths, and for a start whose colony returned after a
 *     time limit or an interrupt had stopped the run, which hands in the colony's path as it is
 * @param kicksDone the kicks made after the first local search; 0 without kicks
 * @param stopped whether a time limit or an interrupt ended the start before all the kicks it
 *     was given were made, or before its local search began
 */
public record StartResult(int start, long seed, double colonyLength, OpenPath path,
        boolean improved, long kicksDone, boolean stopped) {}
