package velmora.bioinfo.kestro.cli;

import java.io.InputStream;
import java.io.OutputStream;
import java.io.PrintStream;
import java.util.function.Consumer;

/**
 * What the command talks to: its streams, whether standard error is a terminal (then progress is
 * shown unasked), and where to register the action that reports the best result so far when the
 * process is interrupted.
 */
public record CommandIo(InputStream in, OutputStream out, PrintStream err, boolean errIsTerminal,
                 Consumer<Runnable> onInterrupt) {
}
