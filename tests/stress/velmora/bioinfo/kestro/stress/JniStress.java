package velmora.bioinfo.kestro.stress;

import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;
import java.util.Random;
import java.util.concurrent.ExecutorService;
import java.util.concurrent.Executors;
import java.util.concurrent.Future;
import java.util.concurrent.atomic.AtomicInteger;
import velmora.bioinfo.kestro.AntColonyJNI;

/**
 * Hammers findBestTour from many threads on shared matrices, with bad calls mixed in, and checks
 * that every good call gives exactly the result of the same call made alone, that every bad call
 * raises its exception and leaves its arguments untouched, and that a long loop leaves no native
 * memory behind. Exits 0 when all holds, 1 otherwise.
 */
public final class JniStress {
    private static final int THREADS = 16;
    private static final int CALLS_PER_THREAD = 200;
    private static final int INSTANCES = 48;
    private static final int LEAK_LOOP_CALLS = 300_000;
    private static final long LEAK_BOUND_BYTES = 8L << 20;

    /** One call's arguments; the matrix is shared by every thread that solves it. */
    private record Instance(double alpha, double beta, double persistence, double deposit,
            int iterations, int ants, double initialTrail, double rate, double elite,
            double[] distances, int n, long seed) {}

    private record Result(int[] tour, long lengthBits, long nextSeed) {
        boolean sameAs(Result other) {
            return Arrays.equals(tour, other.tour) && lengthBits == other.lengthBits
                    && nextSeed == other.nextSeed;
        }
    }

    private JniStress() {}

    public static void main(String[] args) throws Exception {
        List<Instance> instances = makeInstances(new Random(20261222L));
        List<Result> alone = new ArrayList<>();
        for (Instance instance : instances) {
            alone.add(solve(instance));
        }
        int failures = hammer(instances, alone) + checkNoNativeGrowth(instances.get(0));
        System.out.println(failures == 0 ? "stress: all checks passed" : "stress: " + failures + " failures");
        System.exit(failures == 0 ? 0 : 1);
    }

    private static List<Instance> makeInstances(Random random) {
        double[] rates = {0.005, 0.0, Double.NaN, -0.25, 1.5};
        double[] elites = {2.0, 0.0, -1.0, Double.NaN};
        double[] alphas = {1.0, 2.0, -1.0, 1.9, 0.0};
        List<Instance> instances = new ArrayList<>();
        for (int i = 0; i < INSTANCES; ++i) {
            int n = 1 + random.nextInt(24);
            double[] distances = new double[n * n];
            for (int k = 0; k < distances.length; ++k) {
                distances[k] = random.nextInt(10) == 0 ? 0.0 : 1 + random.nextInt(500);
            }
            instances.add(new Instance(alphas[i % alphas.length], 1 + random.nextInt(5), 0.5, 10.0,
                    1 + random.nextInt(12), 1 + random.nextInt(12), 1e-8, rates[i % rates.length],
                    elites[i % elites.length], distances, n, random.nextLong()));
        }
        return instances;
    }

    private static Result solve(Instance c) {
        AntColonyJNI colony = new AntColonyJNI();
        colony.seed = c.seed();
        int[] tour = new int[c.n()];
        double length = colony.findBestTour(c.alpha(), c.beta(), c.persistence(), c.deposit(),
                c.iterations(), c.ants(), c.initialTrail(), c.rate(), c.elite(), c.distances(), tour);
        return new Result(tour, Double.doubleToRawLongBits(length), colony.seed);
    }

    private static int hammer(List<Instance> instances, List<Result> alone) throws Exception {
        AtomicInteger failures = new AtomicInteger();
        ExecutorService pool = Executors.newFixedThreadPool(THREADS);
        List<Future<?>> done = new ArrayList<>();
        for (int t = 0; t < THREADS; ++t) {
            final int thread = t;
            done.add(pool.submit(() -> {
                for (int call = 0; call < CALLS_PER_THREAD; ++call) {
                    int index = (call * 7 + thread) % instances.size();
                    if (call % 10 == 3) {
                        failures.addAndGet(badCall(instances.get(index), call / 10));
                    } else if (!solve(instances.get(index)).sameAs(alone.get(index))) {
                        System.out.println("thread " + thread + " call " + call + ": result differs");
                        failures.incrementAndGet();
                    }
                }
            }));
        }
        for (Future<?> future : done) {
            future.get();
        }
        pool.shutdown();
        return failures.get();
    }

    /** One of the refused calls; it must raise the expected exception and touch nothing. */
    private static int badCall(Instance c, int kind) {
        AntColonyJNI colony = new AntColonyJNI();
        colony.seed = 42L;
        int n = Math.max(2, c.n());
        int[] tour = new int[n];
        Arrays.fill(tour, -7);
        double[] distances = new double[n * n];
        Class<? extends Throwable> expected;
        Runnable call;
        switch (kind % 5) {
            case 0 -> {
                expected = NullPointerException.class;
                call = () -> colony.findBestTour(1, 5, 0.5, 10, 3, 3, 1e-8, 0, 2, null, tour);
            }
            case 1 -> {
                expected = IllegalArgumentException.class;
                call = () -> colony.findBestTour(1, 5, 0.5, 10, 3, 3, 1e-8, 0, 2, new double[n * n - 1], tour);
            }
            case 2 -> {
                expected = IllegalArgumentException.class;
                call = () -> colony.findBestTour(1, 5, 0.5, 10, 3, -1, 1e-8, 0, 2, distances, tour);
            }
            case 3 -> {
                expected = IllegalArgumentException.class;
                call = () -> colony.findBestTour(1, 5, 0.5, 10, 0, 3, 1e-8, 0, 2, distances, tour);
            }
            default -> {
                expected = IllegalArgumentException.class;
                call = () -> colony.findBestTour(1, 5, 0.5, 10, 3, 3, 1e-8, 0, 2, distances, new int[0]);
            }
        }
        try {
            call.run();
            System.out.println("bad call " + kind % 5 + ": no exception");
            return 1;
        } catch (Throwable thrown) {
            boolean untouched = colony.seed == 42L && Arrays.stream(tour).allMatch(v -> v == -7);
            if (!expected.isInstance(thrown) || !untouched) {
                System.out.println("bad call " + kind % 5 + ": " + thrown + ", untouched " + untouched);
                return 1;
            }
            return 0;
        }
    }

    /** Resident memory must not keep growing over a long loop of good and bad calls. */
    private static int checkNoNativeGrowth(Instance small) throws IOException {
        Instance tiny = new Instance(1, 2, 0.5, 10, 2, 2, 1e-8, 0.005, 2,
                Arrays.copyOf(small.distances(), small.n() * small.n()), small.n(), 7);
        for (int i = 0; i < LEAK_LOOP_CALLS / 10; ++i) {
            solve(tiny);
            badCall(tiny, i);
        }
        long before = residentBytes();
        for (int i = 0; i < LEAK_LOOP_CALLS; ++i) {
            solve(tiny);
            badCall(tiny, i);
        }
        long growth = residentBytes() - before;
        System.out.println("stress: resident growth over " + LEAK_LOOP_CALLS + " call pairs: " + growth + " bytes");
        return growth < LEAK_BOUND_BYTES ? 0 : 1;
    }

    private static long residentBytes() throws IOException {
        for (String line : Files.readAllLines(Path.of("/proc/self/status"))) {
            if (line.startsWith("VmRSS:")) {
                return Long.parseLong(line.replaceAll("[^0-9]", "")) * 1024L;
            }
        }
        throw new IOException("no VmRSS in /proc/self/status");
    }
}
