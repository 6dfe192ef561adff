package velmora.bioinfo.kestro.spark;

import com.fasterxml.jackson.core.JsonProcessingException;
import com.fasterxml.jackson.databind.JsonNode;
import com.fasterxml.jackson.databind.ObjectMapper;
import com.fasterxml.jackson.databind.node.ObjectNode;
import java.io.ByteArrayInputStream;
import java.io.ByteArrayOutputStream;
import java.io.IOException;
import java.io.PrintStream;
import java.nio.charset.StandardCharsets;
import java.util.ArrayList;
import java.util.List;
import velmora.bioinfo.kestro.cli.CommandIo;
import velmora.bioinfo.kestro.cli.Main;

/**
 * Solves one instance as the command line does with {@code --json}, reading the instance from
 * its content as from standard input, and turns the report into a {@link Solution}. Whatever
 * makes the command fail, a file that does not parse or a setting the library refuses, becomes
 * the solution's error: one bad instance must not fail the job. What fails on the executor
 * itself, a native library that cannot load there, fails the task instead, which Spark then runs
 * on another executor.
 */
final class InstanceSolver {
    private static final ObjectMapper JSON = new ObjectMapper();
    /** The command line names standard input so in its messages; the instance's id replaces it. */
    private static final String INPUT_NAME = "stdin:";
    /** The command's status when the machine failed it: the library did not load, or a write. */
    private static final int MACHINE_FAILURE = 1;

    private InstanceSolver() {
    }

    static Solution solve(Instance instance, SolveOptions options) {
        List<String> line = new ArrayList<>(options.commandLine());
        line.addAll(List.of("--json", "-"));
        ByteArrayOutputStream report = new ByteArrayOutputStream();
        ByteArrayOutputStream messages = new ByteArrayOutputStream();
        PrintStream err = new PrintStream(messages, true, StandardCharsets.UTF_8);
        CommandIo io = new CommandIo(new ByteArrayInputStream(instance.content()), report, err,
            false, onInterrupt -> { });
        int status;
        try {
            status = Main.run(line.toArray(String[]::new), io);
        } catch (RuntimeException e) {
            return failed(instance.id(), e.toString());
        }
        if (status == MACHINE_FAILURE) {
            throw new IllegalStateException("kestro cannot solve " + instance.id()
                + " on this executor: " + errorMessage(instance.id(), messages));
        }
        if (status != 0) {
            return failed(instance.id(), errorMessage(instance.id(), messages));
        }
        try {
            return solution(instance.id(), JSON.readTree(report.toByteArray()));
        } catch (IOException e) {
            return failed(instance.id(), "unreadable report: " + e.getMessage());
        }
    }

    private static Solution solution(String id, JsonNode report) throws JsonProcessingException {
        JsonNode best = report.get("best");
        JsonNode tour = best.get("tour");
        int[] path = new int[tour.size()];
        for (int k = 0; k < path.length; k++) {
            path[k] = tour.get(k).intValue();
        }
        JsonNode bound = report.get("lowerBound");
        Double lowerBound = bound == null || bound.isNull() ? null : bound.doubleValue();
        ObjectNode line = JSON.createObjectNode().put("id", id);
        line.setAll((ObjectNode) report);
        return new Solution(id, path, best.get("length").doubleValue(),
            report.get("settings").get("seed").longValue(), best.get("nextSeed").longValue(),
            best.get("bestSeed").longValue(), best.get("bestKicks").longValue(), lowerBound,
            JSON.writeValueAsString(line));
    }

    private static Solution failed(String id, String error) {
        String line;
        try {
            line = JSON.writeValueAsString(
                JSON.createObjectNode().put("id", id).put("error", error));
        } catch (JsonProcessingException e) {
            throw new IllegalStateException(e);
        }
        return Solution.failed(id, error, line);
    }

    /** The command's message, its lines joined, naming the instance where it names the input. */
    private static String errorMessage(String id, ByteArrayOutputStream messages) {
        String text = messages.toString(StandardCharsets.UTF_8).strip();
        if (text.isEmpty()) {
            return "the solve failed without a message";
        }
        String joined = String.join("; ", text.lines().toList());
        return joined.startsWith(INPUT_NAME) ? id + ":" + joined.substring(INPUT_NAME.length())
             : joined;
    }
}
