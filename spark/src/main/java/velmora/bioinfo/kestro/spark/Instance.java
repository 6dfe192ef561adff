package velmora.bioinfo.kestro.spark;

import java.io.Serializable;
import java.nio.charset.StandardCharsets;
import java.util.Objects;

/**
 * One problem to solve: an identifier, unique within a job, and the instance as the command line
 * reads it, a TSPLIB text or a plain matrix of n rows of n numbers (row = from, column = to).
 */
public final class Instance implements Serializable {
    private static final long serialVersionUID = 1L;

    private final String id;
    private final byte[] content;

    private Instance(String id, byte[] content) {
        this.id = Objects.requireNonNull(id, "id");
        this.content = content;
    }

    /** An instance given as the text of a TSPLIB file or of a plain matrix. */
    public static Instance ofText(String id, String text) {
        return new Instance(id, text.getBytes(StandardCharsets.UTF_8));
    }

    /** An instance given as the bytes of a file, read as the command line reads that file. */
    public static Instance ofFileContent(String id, byte[] content) {
        return new Instance(id, content.clone());
    }

    /**
     * An instance given as an n x n matrix; the step from node a to node b costs
     * {@code distances[a][b]}. Every value is written so that it reads back to the same double.
     */
    public static Instance ofMatrix(String id, double[][] distances) {
        StringBuilder text = new StringBuilder();
        for (double[] row : distances) {
            for (int column = 0; column < row.length; column++) {
                text.append(column == 0 ? "" : " ").append(row[column]);
            }
            text.append('\n');
        }
        return ofText(id, text.toString());
    }

    public String id() {
        return id;
    }

    byte[] content() {
        return content;
    }
}
