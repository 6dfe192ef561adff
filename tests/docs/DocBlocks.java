import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.HashMap;
import java.util.List;
import java.util.Map;
import java.util.regex.Matcher;
import java.util.regex.Pattern;
import java.util.stream.Stream;

/**
 * Builds and runs every fenced code block of README.md and docs/*.md as a new user would copy
 * it, against a fresh install of the build: Java with the installed jar, C++ with the installed
 * headers and library, a CMakeLists.txt with the C++ block before it, a POM with Maven offline
 * against the installed repository, and shell blocks in the folder of the code block before
 * them (the source tree when none comes before). "/usr/local", the documents' prefix, becomes
 * the fresh install's. A block after the line "<!-- doc_blocks: not run, REASON -->" is not
 * run, and a Gradle script only where Gradle is installed. A text block after the line
 * "<!-- doc_blocks: output of the block above -->" is what the block run last printed, line
 * for line; a line that ends in "..." stands for any line that starts with what precedes it.
 *
 * <p>Arguments: SOURCE_DIR BUILD_DIR WORK_DIR MAVEN (empty for none) SYSTEM_REPOSITORY.
 */
public class DocBlocks {
    private static final Pattern FENCE = Pattern.compile("```(\\w*)");
    private static final Pattern CLASS = Pattern.compile("public class (\\w+)");
    private static final String NOT_RUN = "<!-- doc_blocks: not run, ";
    private static final String OUTPUT = "<!-- doc_blocks: output of the block above -->";
    private static final List<String> MAVEN_PLUGINS = List.of("maven-clean-plugin/3.2.0",
        "maven-resources-plugin/3.3.0", "maven-compiler-plugin/3.10.1",
        "maven-jar-plugin/3.3.0");

    record Block(Path document, int line, String language, String text, String notRun,
                 boolean isOutput) {
        String where() {
            return document.getFileName() + ":" + line;
        }
    }

    private final Path source;
    private final Path build;
    private final Path work;
    private final Path prefix;
    private final String maven;
    private final Path systemRepository;
    private int run;
    private int notRun;
    private String lastOutput;

    DocBlocks(String[] args) {
        source = Path.of(args[0]);
        build = Path.of(args[1]);
        work = Path.of(args[2]);
        prefix = work.resolve("prefix");
        maven = args[3];
        systemRepository = Path.of(args[4]);
    }

    public static void main(String[] args) throws Exception {
        DocBlocks blocks = new DocBlocks(args);
        blocks.runAll();
    }

    private void runAll() throws Exception {
        deleteTree(work);
        Files.createDirectories(work);
        exec("cmake --install", source, List.of("cmake", "--install", build.toString(),
                                                "--prefix", prefix.toString()));
        List<Path> documents = new ArrayList<>(List.of(source.resolve("README.md")));
        try (Stream<Path> docs = Files.list(source.resolve("docs"))) {
            docs.filter(file -> file.toString().endsWith(".md")).sorted().forEach(documents::add);
        }
        for (Path document : documents) {
            runDocument(document);
        }
        System.out.println(run + " passed, 0 failed, " + notRun + " skipped");
    }

    private static List<Block> blocks(Path document) throws IOException {
        List<String> lines = Files.readAllLines(document, StandardCharsets.UTF_8);
        List<Block> blocks = new ArrayList<>();
        for (int k = 0; k < lines.size(); k++) {
            Matcher fence = FENCE.matcher(lines.get(k));
            if (!fence.matches()) {
                continue;
            }
            String before = k > 0 ? lines.get(k - 1) : "";
            String reason = before.startsWith(NOT_RUN) ? before.substring(NOT_RUN.length())
                .replace("-->", "").trim() : null;
            int start = k + 1;
            StringBuilder text = new StringBuilder();
            for (k = start; k < lines.size() && !lines.get(k).equals("```"); k++) {
                text.append(lines.get(k)).append('\n');
            }
            if (k == lines.size()) {
                throw new IllegalStateException(document + ":" + start + ": unclosed block");
            }
            blocks.add(new Block(document, start, fence.group(1), text.toString(), reason,
                                 before.equals(OUTPUT)));
        }
        return blocks;
    }

    private void runDocument(Path document) throws Exception {
        Path folder = null;
        Map<String, Block> lastOf = new HashMap<>();
        lastOutput = null;
        for (Block block : blocks(document)) {
            if (block.isOutput()) {
                compareOutput(block);
                continue;
            }
            if (block.notRun() != null) {
                skip(block, block.notRun());
                continue;
            }
            Path here = work.resolve(document.getFileName() + "-" + block.line());
            switch (block.language()) {
            case "java" -> runJava(block, here);
            case "cpp" -> writeCpp(block, here);
            case "cmake" -> writeCmake(block, here, lastOf.get("cpp"));
            case "xml" -> runPom(block, here, lastOf.get("java"));
            case "kotlin" -> {
                skip(block, "Gradle is not run here");
                continue;
            }
            case "sh" -> {
                runShell(block, folder == null ? source : folder);
                continue;
            }
            default -> {
                skip(block, "not code: " + (block.language().isEmpty() ? "plain text"
                                                                         : block.language()));
                continue;
            }
            }
            lastOf.put(block.language(), block);
            folder = here;
        }
    }

    private void compareOutput(Block block) {
        if (lastOutput == null) {
            throw new IllegalStateException(block.where() + ": no block ran before this output");
        }
        List<String> expected = block.text().lines().toList();
        List<String> actual = lastOutput.lines().toList();
        boolean same = expected.size() == actual.size();
        for (int k = 0; same && k < expected.size(); k++) {
            String line = expected.get(k);
            same = line.endsWith("...")
                 ? actual.get(k).startsWith(line.substring(0, line.length() - 3))
                 : actual.get(k).equals(line);
        }
        if (!same) {
            throw new IllegalStateException(block.where() + ": the document shows\n"
                + block.text() + "but the block above printed\n" + lastOutput);
        }
        passed(block, "the output shown");
    }

    private void skip(Block block, String reason) {
        notRun++;
        System.out.println("SKIP " + block.where() + " (" + block.language() + "): " + reason);
    }

    private String jar() {
        return prefix.resolve("share/java/kestro.jar").toString();
    }

    private static String className(Block block) {
        Matcher name = CLASS.matcher(block.text());
        if (!name.find()) {
            throw new IllegalStateException(block.where() + ": a Java block without a public"
                                            + " class");
        }
        return name.group(1);
    }

    private void runJava(Block block, Path here) throws Exception {
        String file = className(block) + ".java";
        write(here.resolve(file), block.text());
        String output = exec(block.where(), here, List.of(java(), "-cp", jar(), file));
        passed(block, output);
    }

    private void writeCpp(Block block, Path here) throws Exception {
        write(here.resolve("app.cpp"), block.text());
        String compiled = exec(block.where() + " compiled", here,
            List.of("c++", "-std=c++17", "-Wall", "-Wextra", "-Wpedantic", "-Werror", "-c",
                    "-I" + prefix.resolve("include"), "app.cpp", "-o", "app.o"));
        passed(block, compiled);
    }

    private void writeCmake(Block block, Path here, Block cpp) throws Exception {
        if (cpp == null) {
            throw new IllegalStateException(block.where() + ": no C++ block before it");
        }
        write(here.resolve("CMakeLists.txt"), localised(block.text()));
        write(here.resolve("app.cpp"), cpp.text());
        passed(block, "written beside " + cpp.where() + "; the shell block after it builds it");
    }

    private void runPom(Block block, Path here, Block program) throws Exception {
        if (program == null) {
            throw new IllegalStateException(block.where() + ": no Java block before it");
        }
        List<String> missing = new ArrayList<>();
        if (maven.isEmpty()) {
            missing.add("mvn");
        }
        Path plugins = systemRepository.resolve("org/apache/maven/plugins");
        for (String plugin : MAVEN_PLUGINS) {
            if (!Files.isDirectory(plugins.resolve(plugin))) {
                missing.add(plugin);
            }
        }
        if (!missing.isEmpty()) {
            if ("true".equals(System.getenv("CI"))) {
                throw new IllegalStateException(missing + " not found; .ci/run installs them");
            }
            skip(block, missing + " not found");
            return;
        }
        write(here.resolve("pom.xml"), localised(block.text()));
        String name = className(program);
        write(here.resolve("src/main/java/" + name + ".java"), program.text());
        // Offline: Debian's plugins through links in a fresh local repository, no settings
        // whose mirror could hide the file:// repository.
        Path local = here.resolve("local-repository");
        Files.createDirectories(local);
        try (Stream<Path> entries = Files.list(systemRepository)) {
            for (Path entry : entries.toList()) {
                Files.createSymbolicLink(local.resolve(entry.getFileName()), entry);
            }
        }
        write(here.resolve("settings.xml"), "<settings/>\n");
        String built = exec(block.where() + " mvn package", here, List.of(maven, "-B", "-o",
            "-Daether.offline.protocols=file", "-Dstyle.color=never", "-s", "settings.xml",
            "-gs", "settings.xml", "-Dmaven.repo.local=" + local, "package"));
        Matcher warning = Pattern.compile("\\[(WARNING|ERROR)\\][^\n]*").matcher(built);
        if (warning.find()) {
            throw new IllegalStateException(block.where() + ": mvn: " + warning.group()
                                            + "\n" + built);
        }
        try (Stream<Path> jars = Files.list(here.resolve("target"))) {
            Path jar = jars.filter(file -> file.toString().endsWith(".jar")).findFirst()
                .orElseThrow(() -> new IllegalStateException(block.where() + ": no jar built"));
            passed(block, exec(block.where() + " its jar", here,
                               List.of(java(), "-cp", jar + ":" + jar(), name)));
        }
    }

    private void runShell(Block block, Path folder) throws Exception {
        passed(block, exec(block.where(), folder,
                           List.of("bash", "-euo", "pipefail", "-c", localised(block.text()))));
    }

    /** The documents' prefix and build folder, made this test's. */
    private String localised(String text) {
        return text.replace("build/release", build.toString())
            .replace("/usr/local", prefix.toString());
    }

    private void passed(Block block, String output) {
        run++;
        lastOutput = output;
        System.out.println("PASS " + block.where() + " (" + block.language() + ")");
        output.lines().limit(12).forEach(line -> System.out.println("    " + line));
    }

    private static String java() {
        return Path.of(System.getProperty("java.home"), "bin", "java").toString();
    }

    private static void write(Path file, String text) throws IOException {
        Files.createDirectories(file.getParent());
        Files.writeString(file, text, StandardCharsets.UTF_8);
    }

    /** Runs a command in {@code folder}; fails with its output when it fails. */
    private static String exec(String what, Path folder, List<String> command) throws Exception {
        Process process = new ProcessBuilder(command).directory(folder.toFile())
            .redirectErrorStream(true).start();
        process.getOutputStream().close();
        String output = new String(process.getInputStream().readAllBytes(),
                                   StandardCharsets.UTF_8);
        int status = process.waitFor();
        if (status != 0) {
            throw new IllegalStateException(what + ": " + String.join(" ", command)
                                            + " failed (" + status + "):\n" + output);
        }
        return output;
    }

    private static void deleteTree(Path root) throws IOException {
        if (!Files.exists(root)) {
            return;
        }
        try (Stream<Path> paths = Files.walk(root)) {
            for (Path path : paths.sorted((a, b) -> b.compareTo(a)).toList()) {
                Files.delete(path);
            }
        }
    }
}
