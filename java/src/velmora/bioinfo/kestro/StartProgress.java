package velmora.bioinfo.kestro;

import java.time.Duration;

/**
 * Where one running start of a {@link MultiStart} stands, as part of a
 * {@link MultiStartProgress}.
 *
 * @param start the start's index, from 0
 * @param seed the start's seed, as in {@link StartResult#seed()}
 * @param inColony whether the start is still in its colony, a native call that cannot be
 *     stopped; otherwise its path is being improved
 * @param running how long the start has been running
 * @param colonyLength the length of the colony's path, NaN while in the colony
 * @param kicksDone the kicks made so far after the first local search
 * @param bestLength the length of the start's best path so far, NaN while in the colony; during
 *     the first local search the colony's length
 */
public record StartProgress(int start, long seed, boolean inColony, Duration running,
        double colonyLength, long kicksDone, double bestLength) {}
