package velmora.bioinfo.kestro.cli;

import java.io.BufferedWriter;
import java.io.IOException;
import java.io.OutputStream;
import java.io.OutputStreamWriter;
import java.io.PrintStream;
import java.io.Writer;
import java.nio.charset.StandardCharsets;

/**
 * Standard output that remembers its first failed write, which a PrintStream would swallow, so
 * that a full disk or a closed pipe ends the command with a message instead of a lost result.
 */
final class CheckedOutput {
    private final Writer writer;
    private IOException failure;

    CheckedOutput(OutputStream out) {
        writer = new BufferedWriter(new OutputStreamWriter(out, StandardCharsets.UTF_8));
    }

    synchronized void print(String text) {
        if (failure != null) {
            return;
        }
        try {
            writer.write(text);
        } catch (IOException e) {
            failure = e;
        }
    }

    void println(String line) {
        print(line + "\n");
    }

    /** Sends everything printed so far; false once any write has failed. */
    synchronized boolean flush() {
        if (failure == null) {
            try {
                writer.flush();
            } catch (IOException e) {
                failure = e;
            }
        }
        return failure == null;
    }

    /** Flushes; a lost write becomes one line on {@code err} and status 1. */
    int flushedStatus(PrintStream err) {
        if (flush()) {
            return Main.OK;
        }
        err.println("kestro: cannot write standard output: " + OutputFile.reason(failure));
        return Main.FAILURE;
    }
}
