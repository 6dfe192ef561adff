package velmora.bioinfo.kestro.cli;

import java.io.IOException;
import java.io.InputStream;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.List;

/** Reads an instance file, choosing TSPLIB or plain matrix by its first non-blank line. */
final class InstanceReader {
    private InstanceReader() {
    }

    static Instance read(Path file) throws IOException, ParseException {
        String text = new String(Files.readAllBytes(file), StandardCharsets.UTF_8);
        return parse(text, baseName(file));
    }

    /** Reads an instance from a stream, such as standard input, under the given name. */
    static Instance read(InputStream in, String name) throws IOException, ParseException {
        return parse(new String(in.readAllBytes(), StandardCharsets.UTF_8), name);
    }

    static Instance parse(String text, String defaultName) throws ParseException {
        List<String> lines = text.replace("\uFEFF", "").lines().toList();
        String first = lines.stream().map(String::trim).filter(l -> !l.isEmpty()).findFirst()
                           .orElse("");
        if (TsplibParser.startsWithKeyword(first)) {
            return TsplibParser.parse(lines, defaultName);
        }
        return MatrixParser.parse(lines, defaultName);
    }

    private static String baseName(Path file) {
        Path leaf = file.getFileName();
        String name = leaf == null ? file.toString() : leaf.toString();
        int dot = name.lastIndexOf('.');
        return dot > 0 ? name.substring(0, dot) : name;
    }
}
