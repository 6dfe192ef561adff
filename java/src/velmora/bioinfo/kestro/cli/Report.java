package velmora.bioinfo.kestro.cli;

/** How the results reach standard output: a header, each run as it finishes, then the best. */
interface Report {
    void begin();

    void runFinished(RunResult result);

    /** {@code best} is null when no run finished before an interruption. */
    void end(RunResult best, int runsFinished, boolean interrupted);
}
