package velmora.bioinfo.kestro.cli;

import java.io.IOException;
import java.io.InputStream;
import java.nio.file.Files;
import java.nio.file.Path;

/**
 * Reads an instance as a stream of words: a TSPLIB file, which starts with a keyword and so
 * with a letter, or else a plain matrix.
 */
final class InstanceReader {
    private InstanceReader() {
    }

    static Instance read(Path file) throws IOException, ParseException {
        try (InputStream in = Files.newInputStream(file)) {
            return read(in, baseName(file));
        }
    }

    /** Reads an instance from a stream, such as standard input, under the given name. */
    static Instance read(InputStream in, String name) throws IOException, ParseException {
        Tokenizer tokens = new Tokenizer(in);
        try {
            boolean tsplib = tokens.skipToWord() && tokens.nextIsLetter();
            return tsplib ? TsplibParser.parse(tokens, name) : MatrixParser.parse(tokens, name);
        } catch (OutOfMemoryError tooLarge) {
            long heap = Runtime.getRuntime().maxMemory();
            throw new ParseException(tokens.line(), "out of memory reading the instance this far,"
                + " with a heap of " + MatrixCells.inUnits(heap) + "; give java more memory,"
                + " e.g. java -Xmx" + MatrixCells.heapOption(2 * heap) + " -jar kestro.jar");
        }
    }

    private static String baseName(Path file) {
        Path leaf = file.getFileName();
        String name = leaf == null ? file.toString() : leaf.toString();
        int dot = name.lastIndexOf('.');
        return dot > 0 ? name.substring(0, dot) : name;
    }
}
