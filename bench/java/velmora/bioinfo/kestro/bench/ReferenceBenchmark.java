package velmora.bioinfo.kestro.bench;

import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;
import java.util.regex.Matcher;
import java.util.regex.Pattern;

/**
 * The command line on instances with known best open paths, as a user runs it: each setting is
 * one {@code java -Xmx4g -jar kestro.jar --seed 1 ...} per instance, timed whole (JVM start
 * included), and its length is read from the output. The instances and their reference lengths
 * come from the table in the folder's README.md. Prints a Markdown table of the gaps above the
 * reference and the times, and whether the targets are met (the one-thread setting's only on
 * the largest instance).
 */
public final class ReferenceBenchmark {
    /** A reference table row: | file.tsp | n | length | ... */
    private static final Pattern ROW =
            Pattern.compile("\\|\\s*(\\S+\\.tsp)\\s*\\|\\s*(\\d+)\\s*\\|\\s*(\\d+)\\s*\\|.*");
    private static final Pattern LENGTH = Pattern.compile("(?m)^length: (\\S+)$");
    private static final Pattern BOUND = Pattern.compile("(?m)^lower bound: (\\S+)");

    /**
     * A setting of the command, its name in the table and its targets: the largest gap, and the
     * longest time (NaN for none), on every instance or only on the largest one.
     */
    private record Setting(String name, String[] options, double targetGap,
            double targetSeconds, boolean largestOnly) {}

    private static final List<Setting> SETTINGS = List.of(
            new Setting("`--improve`", new String[] {"--improve"}, 2.0, Double.NaN, false),
            new Setting("`--improve --kicks 1000 --starts 8`",
                    new String[] {"--improve", "--kicks", "1000", "--starts", "8"}, 0.5,
                    Double.NaN, false),
            new Setting("`--iterationCount 10 --improve --kicks 5000 --starts 8 --threads 8`",
                    new String[] {"--iterationCount", "10", "--improve", "--kicks", "5000",
                        "--starts", "8", "--threads", "8"}, 0.2, 10.0, false),
            new Setting("`--iterationCount 10 --improve --kicks 10000 --threads 1`",
                    new String[] {"--iterationCount", "10", "--improve", "--kicks", "10000",
                        "--threads", "1"}, 0.5, 10.0, true));

    private ReferenceBenchmark() {}

    private record Instance(Path file, String name, int nodes, double reference) {}

    private record Run(double value, double seconds) {}

    public static void main(String[] args) throws IOException, InterruptedException {
        Path jar = Path.of(args[0]);
        Path folder = Path.of(args[1]);
        List<Instance> instances = instances(folder);
        int largest = instances.stream().mapToInt(Instance::nodes).max().orElse(0);
        StringBuilder header = new StringBuilder("| file |");
        StringBuilder rule = new StringBuilder("|---|");
        for (Setting setting : SETTINGS) {
            header.append(' ').append(setting.name()).append(" |");
            rule.append("---|");
        }
        header.append(" `--bound`: bound below the reference |");
        rule.append("---|");
        System.out.println(header);
        System.out.println(rule);
        List<String> misses = new ArrayList<>();
        for (Instance instance : instances) {
            StringBuilder row = new StringBuilder("| " + instance.name() + " |");
            for (Setting setting : SETTINGS) {
                Run run = run(jar, instance, setting.options(), LENGTH);
                double gap = percentAbove(run.value(), instance.reference());
                row.append(String.format(" %+.3f %% (%.1f s) |", gap, run.seconds()));
                boolean targeted = !setting.largestOnly() || instance.nodes() == largest;
                if (targeted && (!(gap <= setting.targetGap())
                        || run.seconds() > setting.targetSeconds())) {
                    misses.add(setting.name() + " on " + instance.name());
                }
            }
            Run bound = run(jar, instance,
                    new String[] {"--bound", "--iterationCount", "1", "--antCount", "1"}, BOUND);
            double below = -percentAbove(bound.value(), instance.reference());
            row.append(String.format(" %.3f %% (%.1f s) |", below, bound.seconds()));
            if (!(below >= 0 && below <= 1.5 && bound.seconds() < 10)) {
                misses.add("--bound on " + instance.name());
            }
            System.out.println(row);
        }
        System.out.println();
        System.out.println(misses.isEmpty() ? "every target met" : "NOT met: " + misses);
    }

    private static List<Instance> instances(Path folder) throws IOException {
        List<Instance> instances = new ArrayList<>();
        for (String line : Files.readAllLines(folder.resolve("README.md"))) {
            Matcher row = ROW.matcher(line);
            if (row.matches()) {
                String file = row.group(1);
                instances.add(new Instance(folder.resolve(file),
                        file.substring(0, file.length() - ".tsp".length()),
                        Integer.parseInt(row.group(2)), Double.parseDouble(row.group(3))));
            }
        }
        return instances;
    }

    /** Runs the command and reads one number from its output. */
    private static Run run(Path jar, Instance instance, String[] options, Pattern value)
            throws IOException, InterruptedException {
        List<String> command = new ArrayList<>(List.of(javaCommand(), "-Xmx4g", "-jar",
                jar.toString(), "--seed", "1"));
        command.addAll(List.of(options));
        command.add(instance.file().toString());
        ProcessBuilder builder = new ProcessBuilder(command).redirectErrorStream(true);
        long begin = System.nanoTime();
        Process process = builder.start();
        String output = new String(process.getInputStream().readAllBytes(),
                StandardCharsets.UTF_8);
        int status = process.waitFor();
        double seconds = (System.nanoTime() - begin) / 1e9;
        Matcher matcher = value.matcher(output);
        if (status != 0 || !matcher.find()) {
            throw new IllegalStateException(command + " failed:\n" + output);
        }
        return new Run(Double.parseDouble(matcher.group(1)), seconds);
    }

    private static String javaCommand() {
        return Path.of(System.getProperty("java.home"), "bin", "java").toString();
    }

    private static double percentAbove(double length, double reference) {
        return 100 * (length - reference) / reference;
    }
}
