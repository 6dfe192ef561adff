package velmora.bioinfo.kestro;

import static org.junit.jupiter.api.Assertions.assertEquals;

import java.util.ArrayList;
import java.util.List;
import java.util.concurrent.Callable;
import java.util.concurrent.CountDownLatch;
import java.util.concurrent.ExecutorService;
import java.util.concurrent.Executors;
import java.util.concurrent.Future;
import org.junit.jupiter.api.Test;

class ConcurrentCallsTest {
    private static final int THREADS = 12;
    private static final int CALLS_PER_THREAD = 40;

    /** One thread's work: a chain of calls on its own object over its own instance. */
    private static List<ColonyCall.Outcome> chain(int thread) {
        ColonyCall call = ColonyCall.random(6 + thread, thread);
        AntColonyJNI colony = new AntColonyJNI(1000 + thread);
        List<ColonyCall.Outcome> outcomes = new ArrayList<>();
        for (int k = 0; k < CALLS_PER_THREAD; k++) {
            double length = call.on(colony);
            outcomes.add(new ColonyCall.Outcome(call.tour.clone(),
                    Double.doubleToRawLongBits(length), colony.seed));
        }
        return outcomes;
    }

    @Test
    void simultaneousCallsGiveTheResultsOfSequentialOnes() throws Exception {
        List<List<ColonyCall.Outcome>> sequential = new ArrayList<>();
        for (int thread = 0; thread < THREADS; thread++) {
            sequential.add(chain(thread));
        }

        CountDownLatch start = new CountDownLatch(1);
        List<Future<List<ColonyCall.Outcome>>> concurrent = new ArrayList<>();
        ExecutorService pool = Executors.newFixedThreadPool(THREADS);
        try {
            for (int thread = 0; thread < THREADS; thread++) {
                int index = thread;
                Callable<List<ColonyCall.Outcome>> work = () -> {
                    start.await();
                    return chain(index);
                };
                concurrent.add(pool.submit(work));
            }
            start.countDown();
            for (int thread = 0; thread < THREADS; thread++) {
                assertEquals(sequential.get(thread), concurrent.get(thread).get(), "thread " + thread);
            }
        } finally {
            pool.shutdownNow();
        }
    }
}
