package velmora.bioinfo.kestro.cli;

/**
 * What an interruption cut short: how many starts of the unfinished call had finished, and the
 * best of them as a call of its own, which its seed alone replays (null when none had).
 */
record Interruption(int startsFinished, RunResult bestStart) {
}
