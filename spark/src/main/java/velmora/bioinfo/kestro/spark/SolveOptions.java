package velmora.bioinfo.kestro.spark;

import java.io.ByteArrayInputStream;
import java.io.ByteArrayOutputStream;
import java.io.PrintStream;
import java.io.Serializable;
import java.math.BigDecimal;
import java.nio.charset.StandardCharsets;
import java.util.ArrayList;
import java.util.List;
import velmora.bioinfo.kestro.cli.CommandIo;
import velmora.bioinfo.kestro.cli.Main;

/**
 * How each instance is solved: the command line's options for one solve, the nine settings,
 * {@code --improve}, {@code --kicks}, {@code --starts}, {@code --threads} (per task; 1 unless
 * given), {@code --time-limit}, {@code --seed} and {@code --bound}. The command line's own parser
 * checks them when they are made, so that a bad option fails the job before any task runs.
 */
public final class SolveOptions implements Serializable {
    private static final long serialVersionUID = 1L;

    private static final List<String> SETTINGS = List.of("alpha", "beta", "trailPersistence",
        "depositConstant", "iterationCount", "antCount", "initialPheromone", "randomMoveRate",
        "eliteWeight");
    private static final List<String> VALUE_OPTIONS =
        List.of("--kicks", "--starts", "--threads", "--time-limit", "--seed", "--first", "--last");
    private static final List<String> FLAGS = List.of("--improve", "--bound");

    private final List<String> arguments;

    private SolveOptions(List<String> arguments) {
        this.arguments = List.copyOf(arguments);
        String refusal = refusal(commandLine());
        if (refusal != null) {
            throw new IllegalArgumentException(refusal);
        }
    }

    /** The command line's defaults, on one thread per task. */
    public static SolveOptions defaults() {
        return new SolveOptions(List.of());
    }

    /**
     * The options as the command line takes them, such as {@code --improve --kicks 1000}.
     *
     * @throws IllegalArgumentException for an option that is not one of a single solve's, or a
     *     value the command line refuses
     */
    public static SolveOptions parse(String... options) {
        for (int k = 0; k < options.length; k++) {
            String option = options[k];
            if (takesValue(option)) {
                k++;
                if (k == options.length) {
                    throw new IllegalArgumentException(option + " needs a value");
                }
            } else if (!FLAGS.contains(option)) {
                throw new IllegalArgumentException("'" + option + "' is not an option of a solve;"
                    + " the options are --" + String.join(", --", SETTINGS) + ", "
                    + String.join(", ", VALUE_OPTIONS) + ", " + String.join(", ", FLAGS));
            }
        }
        return new SolveOptions(List.of(options));
    }

    /**
     * One of the nine colony settings, named as in {@code ColonySettings} ("alpha", ...). The
     * value is written without exponent or trailing zeros, so that the whole-number settings
     * read it and every value reads back to the same double.
     */
    public SolveOptions withSetting(String name, double value) {
        if (!SETTINGS.contains(name)) {
            throw new IllegalArgumentException("'" + name + "' is not a colony setting");
        }
        if (!Double.isFinite(value)) {
            throw new IllegalArgumentException("--" + name + " must be finite, not " + value);
        }
        return with("--" + name, BigDecimal.valueOf(value).stripTrailingZeros().toPlainString());
    }

    public SolveOptions withImprove() {
        return with("--improve");
    }

    /** Kicks after each start's local search (implies improving). */
    public SolveOptions withKicks(long kicks) {
        return with("--kicks", Long.toString(kicks));
    }

    public SolveOptions withStarts(int starts) {
        return with("--starts", Integer.toString(starts));
    }

    /** Threads of each task; give Spark as many cores per task ({@code spark.task.cpus}). */
    public SolveOptions withThreads(int threads) {
        return with("--threads", Integer.toString(threads));
    }

    /** The longest a solve takes, from the moment its task begins it. */
    public SolveOptions withTimeLimit(double seconds) {
        return with("--time-limit", Double.toString(seconds));
    }

    public SolveOptions withSeed(long seed) {
        return with("--seed", Long.toString(seed));
    }

    /** Makes every path start at this node, 0-based; implies the local search. */
    public SolveOptions withFirst(int node) {
        return with("--first", Integer.toString(node));
    }

    /** Makes every path end at this node, 0-based; implies the local search. */
    public SolveOptions withLast(int node) {
        return with("--last", Integer.toString(node));
    }

    /** Adds the lower bound on every path's length to each solution. */
    public SolveOptions withBound() {
        return with("--bound");
    }

    /** The command line's arguments for a solve, without the input. */
    List<String> commandLine() {
        List<String> line = new ArrayList<>(List.of("--threads", "1"));
        line.addAll(arguments);
        return line;
    }

    @Override
    public String toString() {
        return String.join(" ", arguments);
    }

    private SolveOptions with(String... more) {
        List<String> extended = new ArrayList<>(arguments);
        extended.addAll(List.of(more));
        return new SolveOptions(extended);
    }

    private static boolean takesValue(String option) {
        return VALUE_OPTIONS.contains(option)
            || option.startsWith("--") && SETTINGS.contains(option.substring(2));
    }

    /** The command line's message for these options, or null when it takes them. */
    private static String refusal(List<String> line) {
        List<String> check = new ArrayList<>(line);
        check.add("--version");
        ByteArrayOutputStream messages = new ByteArrayOutputStream();
        PrintStream err = new PrintStream(messages, true, StandardCharsets.UTF_8);
        CommandIo io = new CommandIo(new ByteArrayInputStream(new byte[0]),
            new ByteArrayOutputStream(), err, false, onInterrupt -> { });
        int status = Main.run(check.toArray(String[]::new), io);
        return status == 0 ? null : messages.toString(StandardCharsets.UTF_8).strip();
    }
}
