package velmora.bioinfo.kestro.search;

/**
 * How a local search ended.
 *
 * @param length the length of the path it left, measured left to right
 * @param kicksDone the kicks it made; the same seed with this many kicks replays the path
 * @param stopped whether its monitor stopped it before the kicks it was given were done
 */
public record SearchOutcome(double length, long kicksDone, boolean stopped) {}
