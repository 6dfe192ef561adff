package velmora.bioinfo.kestro.bench;

import java.time.Duration;
import velmora.bioinfo.kestro.ColonySettings;
import velmora.bioinfo.kestro.MultiStart;
import velmora.bioinfo.kestro.MultiStartResult;

/**
 * How closely a multi-start keeps its time limit, and how soon an interrupt ends it: 4 starts
 * on 4 threads kicking without end on a random uniform Euclidean matrix of 1000 nodes, under
 * limits of 1, 2 and 3 s, and interrupted after 2 s without a limit. A colony cannot be
 * stopped, so under a limit shorter than the first colonies the answer waits for them; beyond
 * that the answer should come within about 0.2 s of the limit.
 */
public final class RunControlBenchmark {
    private static final int N = 1000;
    private static final long SEED = 5489;
    private static final int STARTS = 4;
    private static final long INTERRUPT_AFTER_MILLIS = 2000;

    private RunControlBenchmark() {}

    public static void main(String[] args) throws InterruptedException {
        double[] distances = FindBestTourBenchmark.euclideanMatrix(N);
        MultiStart kicking = new MultiStart(ColonySettings.defaults(), STARTS, STARTS)
                .improving(Long.MAX_VALUE);
        System.out.println("| limit | answer after | answer / limit | kicks of the best start |");
        System.out.println("|---|---|---|---|");
        for (int seconds = 1; seconds <= 3; seconds++) {
            long begin = System.nanoTime();
            MultiStartResult result =
                    kicking.withTimeLimit(Duration.ofSeconds(seconds)).solve(distances, SEED);
            double took = (System.nanoTime() - begin) / 1e9;
            System.out.printf("| %d s | %.3f s | %.3f | %d |%n", seconds, took, took / seconds,
                    result.best().kicksDone());
        }
        Thread caller = Thread.currentThread();
        long[] interruptedAt = new long[1];
        Thread interrupter = new Thread(() -> {
            try {
                Thread.sleep(INTERRUPT_AFTER_MILLIS);
            } catch (InterruptedException e) {
                return;
            }
            interruptedAt[0] = System.nanoTime();
            caller.interrupt();
        });
        interrupter.start();
        kicking.solve(distances, SEED);
        long returned = System.nanoTime();
        Thread.interrupted();
        interrupter.join();
        System.out.printf("interrupted after %d ms: returned %.1f ms after the interrupt%n",
                INTERRUPT_AFTER_MILLIS, (returned - interruptedAt[0]) / 1e6);
    }
}
