package velmora.bioinfo.kestro.spark;

import java.io.FileNotFoundException;
import java.io.IOException;
import java.util.Arrays;
import org.apache.hadoop.mapred.FileAlreadyExistsException;
import org.apache.spark.SparkConf;
import org.apache.spark.api.java.JavaRDD;
import org.apache.spark.api.java.JavaSparkContext;

/**
 * The job for spark-submit: solves every file of INPUT_DIR and writes one JSON line per file to
 * the text files of OUTPUT_DIR (part-00000, ...; in the files' order), the command line's
 * {@code --json} report after the file's name as {@code "id"}, or the id and an {@code "error"}.
 */
public final class SolveJob {
    static final String USAGE = "usage: spark-submit --class " + SolveJob.class.getName()
        + " --jars kestro.jar kestro-spark.jar INPUT_DIR OUTPUT_DIR [options]\n"
        + "options, as kestro's command line takes them: --improve, --kicks N, --starts K,"
        + " --threads T (per task; default 1), --time-limit SECONDS, --seed S, --bound,"
        + " and the nine settings (--alpha ... --eliteWeight)";

    private SolveJob() {
    }

    public static void main(String[] args) {
        if (args.length < 2) {
            System.err.println(USAGE);
            System.exit(2);
        }
        SolveOptions options;
        try {
            options = SolveOptions.parse(Arrays.copyOfRange(args, 2, args.length));
        } catch (IllegalArgumentException e) {
            System.err.println("kestro-spark: " + e.getMessage() + "\n" + USAGE);
            System.exit(2);
            return;
        }
        SparkConf conf = new SparkConf().setAppName("kestro " + args[0]);
        int status = 0;
        try (JavaSparkContext spark = new JavaSparkContext(conf)) {
            JavaRDD<Instance> instances = KestroSpark.readFolder(spark, args[0]);
            KestroSpark.solve(instances, options).map(Solution::json).saveAsTextFile(args[1]);
            System.out.println("kestro-spark: one line per file of " + args[0] + " written to "
                               + args[1]);
        } catch (FileNotFoundException e) {
            System.err.println("kestro-spark: cannot read INPUT_DIR: " + e.getMessage());
            status = 2;
        } catch (FileAlreadyExistsException e) {
            System.err.println("kestro-spark: OUTPUT_DIR must not exist yet: " + e.getMessage());
            status = 2;
        } catch (IOException e) {
            System.err.println("kestro-spark: " + e);
            status = 1;
        }
        if (status != 0) {
            System.exit(status);
        }
    }
}
