package velmora.bioinfo.kestro.cli;

/** How the results reach standard output: a header, each run as it finishes, then the best. */
interface Report {
    void begin();

    void runFinished(RunResult result);

    /**
     * {@code best} is the shortest path of every finished call and of {@code unfinished}, or
     * null when none has a path; {@code unfinished} is the call an interruption cut short, null
     * when there is none or none of its starts had ended.
     */
    void end(RunResult best, int runsFinished, RunResult unfinished, boolean interrupted);
}
