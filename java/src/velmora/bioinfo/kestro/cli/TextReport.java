package velmora.bioinfo.kestro.cli;

import java.io.PrintStream;
import java.util.List;

/** Human-readable output: the path, its length and the next seed of every call. */
final class TextReport {
    private TextReport() {
    }

    static void print(List<RunResult> results, PrintStream out) {
        if (results.size() == 1) {
            RunResult only = results.get(0);
            out.println("tour: " + nodes(only.tour()));
            out.println("length: " + Numbers.format(only.length()));
            out.println("next seed: " + only.nextSeed());
            return;
        }
        for (int k = 0; k < results.size(); k++) {
            RunResult run = results.get(k);
            out.println("run " + (k + 1) + ": seed " + run.seed() + ", length "
                + Numbers.format(run.length()) + ", next seed " + run.nextSeed());
            out.println("tour: " + nodes(run.tour()));
        }
        int best = SolverChain.bestIndex(results);
        out.println("best: run " + (best + 1) + ", length "
            + Numbers.format(results.get(best).length()));
        out.println("tour: " + nodes(results.get(best).tour()));
    }

    private static String nodes(int[] tour) {
        StringBuilder text = new StringBuilder();
        for (int node : tour) {
            if (text.length() > 0) {
                text.append(' ');
            }
            text.append(node);
        }
        return text.toString();
    }
}
