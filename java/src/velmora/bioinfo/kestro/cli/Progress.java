package velmora.bioinfo.kestro.cli;

import java.io.PrintStream;
import java.util.List;
import java.util.Locale;
import java.util.stream.Collectors;
import velmora.bioinfo.kestro.MultiStartProgress;
import velmora.bioinfo.kestro.StartProgress;
import velmora.bioinfo.kestro.StartResult;

/**
 * Progress on standard error, shown on a terminal or anywhere with --progress: at most about
 * once a second, where the run stands (the starts in their colony, the kicks of those being
 * improved, the best length so far and the time left), and a line per finished start or call.
 * On a terminal the state is one line that each report overwrites, erased before anything else
 * is printed; elsewhere each report is a line of its own.
 */
final class Progress {
    private static final long INTERVAL_NANOS = 1_000_000_000L;
    private static final int DEFAULT_TERMINAL_COLUMNS = 80;

    private final PrintStream err;
    private final Options options;
    private final boolean shown;
    private final boolean terminal;
    private final int width;
    private long lastReport;
    private int statusWidth;
    private double best = Double.POSITIVE_INFINITY;

    /** {@code commandStart} is when the command began, by {@link System#nanoTime()}. */
    Progress(PrintStream err, Options options, boolean errIsTerminal, long commandStart) {
        this.err = err;
        this.options = options;
        shown = options.progress || errIsTerminal;
        terminal = errIsTerminal;
        width = terminalColumns(System.getenv("COLUMNS")) - 1;
        lastReport = commandStart;
    }

    /** The terminal's width as the shell exports it, else the classic 80 columns. */
    static int terminalColumns(String columns) {
        Long parsed = columns == null ? null : Numbers.parseLong(columns.trim());
        return parsed != null && parsed >= 20 && parsed <= 1000 ? parsed.intValue()
             : DEFAULT_TERMINAL_COLUMNS;
    }

    /**
     * The line within {@code width} columns, cut after its last whole part that fits, since a
     * line that wraps could not be overwritten in place.
     */
    static String fitted(String line, int width) {
        if (line.length() <= width) {
            return line;
        }
        int cut = Math.max(line.lastIndexOf("; ", width - 1), line.lastIndexOf(", ", width - 1));
        return cut > 0 ? line.substring(0, cut) : line.substring(0, width);
    }

    /** Where a call's run stands; called one at a time for each call. */
    synchronized void view(int call, MultiStartProgress view) {
        long now = System.nanoTime();
        if (!shown || now - lastReport < INTERVAL_NANOS) {
            return;
        }
        lastReport = now;
        String line = "kestro: " + (options.repeat > 1 ? "run " + call + " of " + options.repeat
                                                         + ", " : "") + state(view);
        if (terminal) {
            line = fitted(line, width);
            String padding = " ".repeat(Math.max(0, statusWidth - line.length()));
            err.print("\r" + line + padding);
            err.flush();
            statusWidth = line.length();
        } else {
            err.println(line);
        }
    }

    synchronized void startFinished(int call, StartResult start) {
        if (!shown || options.starts == 1) {
            return;
        }
        double length = start.path().length();
        best = Math.min(best, length);
        String run = options.repeat > 1 ? "run " + call + ", " : "";
        println("kestro: " + run + "start " + (start.start() + 1) + " of " + options.starts
                + " (seed " + start.seed() + "): length "
                + lengths(start.colonyLength(), length) + kicks(start)
                + ", best so far " + Numbers.format(best));
    }

    synchronized void runFinished(RunResult result) {
        if (!shown || options.repeat == 1) {
            return;
        }
        best = Math.min(best, result.length());
        println("kestro: run " + result.run() + " of " + options.repeat + " (seed "
                + result.seed() + "): length "
                + lengths(result.colonyLength(), result.length())
                + kicks(result.best()) + ", best so far " + Numbers.format(best));
    }

    /** Erases the state line of a terminal, so that other output starts on a clean line. */
    synchronized void clear() {
        if (statusWidth > 0) {
            err.print("\r" + " ".repeat(statusWidth) + "\r");
            err.flush();
            statusWidth = 0;
        }
    }

    private void println(String line) {
        clear();
        err.println(line);
    }

    /**
     * Time, best length, kicks and starts, the most telling first, e.g. "2.0 s, 1.0 s left,
     * best 22902985; start 1: 10929 of 1000000 kicks".
     */
    private String state(MultiStartProgress view) {
        StringBuilder state = new StringBuilder(seconds(view.elapsed().toNanos()));
        view.timeLeft().ifPresent(left -> state.append(", ").append(seconds(left.toNanos()))
            .append(" left"));
        view.bestLength().ifPresent(length -> state.append(", best ")
            .append(Numbers.format(length)));
        List<StartProgress> improving = view.running().stream()
            .filter(start -> !start.inColony()).toList();
        List<StartProgress> inColony = view.running().stream().filter(StartProgress::inColony)
            .toList();
        if (!improving.isEmpty()) {
            state.append(improving.size() == 1 ? "; start " : "; starts ")
                .append(numbers(improving)).append(": ")
                .append(kicksDone(improving));
        }
        if (!inColony.isEmpty()) {
            state.append(inColony.size() == 1 ? "; start " : "; starts ").append(numbers(inColony))
                .append(inColony.size() == 1 ? " in its colony" : " in their colony");
        }
        if (view.starts() > 1) {
            state.append("; ").append(view.startsEnded()).append(" of ").append(view.starts())
                .append(" starts ended");
        }
        return state.toString();
    }

    private static String numbers(List<StartProgress> starts) {
        return starts.stream().map(start -> Integer.toString(start.start() + 1))
            .collect(Collectors.joining(", "));
    }

    /**
     * "1200 of 5000 kicks", or "1200 to 1500 kicks" for several starts, "until the limit"
     * without a count; "first local search" before the first kick, when the local search's
     * first descent from the colony's path runs, which at a few thousand nodes takes a while.
     */
    private String kicksDone(List<StartProgress> starts) {
        long fewest = starts.stream().mapToLong(StartProgress::kicksDone).min().orElse(0);
        long most = starts.stream().mapToLong(StartProgress::kicksDone).max().orElse(0);
        if (options.kicksPerStart() == 0) {
            return "local search";
        }
        if (most == 0) {
            return "first local search";
        }
        String done = fewest == most ? Long.toString(most) : fewest + " to " + most;
        return done + (options.kicksUntilTheTimeLimit() ? " kicks, until the time limit"
                       : " of " + options.kicksPerStart() + " kicks");
    }

    private static String seconds(long nanos) {
        return String.format(Locale.ROOT, "%.1f s", nanos / 1e9);
    }

    private String lengths(double colonyLength, double length) {
        String text = Numbers.format(length);
        return options.improve ? text + " (colony " + Numbers.format(colonyLength) + ")" : text;
    }

    private String kicks(StartResult start) {
        if (options.kicksPerStart() == 0) {
            return "";
        }
        return ", " + start.kicksDone() + " kicks" + (start.stopped() ? " (stopped)" : "");
    }
}
