package velmora.bioinfo.kestro;

/**
 * What one start of a {@link MultiStart} found.
 *
 * @param start the start's index, from 0
 * @param seed the seed of the start's colony run: the multi-start's first seed plus
 *     {@code start}
 * @param colonyLength the length of the path the colony found
 * @param path the start's result: when the multi-start improves its paths, the improved path
 *     (its {@link OpenPath#length() length} is then the improved length), otherwise the
 *     colony's; its {@link OpenPath#nextSeed() nextSeed} is the colony's next seed either way
 */
public record StartResult(int start, long seed, double colonyLength, OpenPath path) {}
