package velmora.bioinfo.kestro.spark;

import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;
import org.apache.spark.SparkConf;
import org.apache.spark.api.java.JavaSparkContext;

/**
 * Prints the wall time of the same solves on local[1] and on local[N], and the speed-up:
 * {@code SpeedUpBenchmark FILE COUNT N [options]} solves FILE COUNT times, one task each.
 */
public final class SpeedUpBenchmark {
    private SpeedUpBenchmark() {
    }

    public static void main(String[] args) throws IOException {
        Path file = Path.of(args[0]);
        int count = Integer.parseInt(args[1]);
        int cores = Integer.parseInt(args[2]);
        SolveOptions options = SolveOptions.parse(Arrays.copyOfRange(args, 3, args.length));
        String text = Files.readString(file);
        List<Instance> instances = new ArrayList<>();
        for (int k = 0; k < count; k++) {
            instances.add(Instance.ofText(file.getFileName() + "#" + k, text));
        }
        System.out.println(count + " solves of " + file.getFileName() + " with " + options
                           + ", one task each, on " + Runtime.getRuntime().availableProcessors()
                           + " processors");
        double one = wallSeconds(1, instances, options);
        double many = wallSeconds(cores, instances, options);
        System.out.printf("local[1]: %.1f s%nlocal[%d]: %.1f s%nspeed-up: %.2f%n", one, cores,
                          many, one / many);
    }

    private static double wallSeconds(int cores, List<Instance> instances, SolveOptions options) {
        SparkConf conf = new SparkConf().setMaster("local[" + cores + "]")
            .setAppName("kestro speed-up").set("spark.ui.enabled", "false")
            .set("spark.driver.host", "127.0.0.1").set("spark.driver.bindAddress", "127.0.0.1");
        try (JavaSparkContext spark = new JavaSparkContext(conf)) {
            long begin = System.nanoTime();
            List<Solution> solutions =
                KestroSpark.solve(spark.parallelize(instances, instances.size()), options)
                    .collect();
            double seconds = (System.nanoTime() - begin) / 1e9;
            long unsolved = solutions.stream().filter(solution -> !solution.solved()).count();
            if (unsolved > 0) {
                throw new IllegalStateException(unsolved + " instances were not solved");
            }
            System.out.printf("local[%d]: length %s, load average %.1f%n", cores,
                              solutions.get(0).length(), java.lang.management.ManagementFactory
                                  .getOperatingSystemMXBean().getSystemLoadAverage());
            return seconds;
        }
    }
}
