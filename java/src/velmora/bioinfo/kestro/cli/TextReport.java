package velmora.bioinfo.kestro.cli;

/**
 * Human-readable output. A single call prints its path, length and next seed; with --repeat each
 * call prints a line and its path as it finishes, and the best follows at the end.
 */
final class TextReport implements Report {
    private final CheckedOutput out;
    private final Instance instance;
    private final Options options;

    TextReport(CheckedOutput out, Instance instance, Options options) {
        this.out = out;
        this.instance = instance;
        this.options = options;
    }

    @Override
    public void begin() {
        out.println(Printable.of(instance.name()) + ": " + instance.nodeCount() + " nodes, printed as 0-based "
                    + "indices (node 1 of the file is 0)");
    }

    @Override
    public void runFinished(RunResult result) {
        if (options.repeat > 1) {
            out.println(runLine(result));
            out.println(tourLine(result));
        }
    }

    @Override
    public void end(RunResult best, int runsFinished, boolean interrupted) {
        if (interrupted) {
            out.println("interrupted: " + runsFinished + " of " + options.repeat
                        + (options.repeat == 1 ? " run" : " runs") + " finished");
        }
        if (best == null) {
            return;
        }
        if (options.repeat == 1) {
            printSingle(best);
        } else {
            out.println("best: run " + best.run() + ", length " + Numbers.format(best.length()));
            out.println(tourLine(best));
        }
    }

    private void printSingle(RunResult result) {
        out.println(tourLine(result));
        out.println("length: " + Numbers.format(result.length()));
        out.println("next seed: " + result.nextSeed());
    }

    private String runLine(RunResult result) {
        return "run " + result.run() + ": seed " + result.seed() + ", length "
            + Numbers.format(result.length()) + ", next seed " + result.nextSeed();
    }

    private static String tourLine(RunResult result) {
        StringBuilder text = new StringBuilder("tour:");
        for (int node : result.tour()) {
            text.append(' ').append(node);
        }
        return text.toString();
    }
}
