package velmora.bioinfo.kestro.cli;

/** How the results reach standard output: a header, each run as it finishes, then the best. */
interface Report {
    void begin();

    void runFinished(RunResult result);

    /**
     * {@code best} is null when no call finished before an interruption; {@code interruption}
     * is null when the command was not interrupted.
     */
    void end(RunResult best, int runsFinished, Interruption interruption);
}
