package velmora.bioinfo.kestro.spark;

import java.io.IOException;
import java.io.InputStream;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.Comparator;
import java.util.List;
import org.apache.hadoop.conf.Configuration;
import org.apache.hadoop.fs.FileStatus;
import org.apache.hadoop.fs.FileSystem;
import org.apache.hadoop.fs.Path;
import org.apache.spark.api.java.JavaRDD;
import org.apache.spark.api.java.JavaSparkContext;

/**
 * Solves many instances on Spark's executors, each in a task of its own. A solve is
 * deterministic, so a task that Spark runs again, after a lost executor, gives the same
 * solution. The native library loads on each executor from the kestro jar.
 */
public final class KestroSpark {
    private KestroSpark() {
    }

    /**
     * One solution per instance, in the instances' order; an instance that cannot be solved
     * gives a solution with its error.
     */
    public static JavaRDD<Solution> solve(JavaRDD<Instance> instances, SolveOptions options) {
        return instances.map(instance -> InstanceSolver.solve(instance, options));
    }

    /**
     * Every file of a folder (not its subfolders, nor files whose names start with "." or "_"),
     * by name, one partition each, so that each is solved in a task of its own. The id is the
     * file's name. The executors read the files, so the folder must be on a file system they all
     * reach (HDFS, a shared folder, or any one on a single machine).
     */
    public static JavaRDD<Instance> readFolder(JavaSparkContext spark, String folder)
        throws IOException {
        Path root = new Path(folder);
        FileSystem files = root.getFileSystem(spark.hadoopConfiguration());
        FileStatus[] listing = files.listStatus(root);
        Arrays.sort(listing, Comparator.comparing(status -> status.getPath().getName()));
        List<String> paths = new ArrayList<>();
        for (FileStatus status : listing) {
            String name = status.getPath().getName();
            if (status.isFile() && !name.startsWith(".") && !name.startsWith("_")) {
                paths.add(status.getPath().toString());
            }
        }
        return spark.parallelize(paths, Math.max(1, paths.size())).map(KestroSpark::read);
    }

    private static Instance read(String file) throws IOException {
        Path path = new Path(file);
        try (InputStream in = path.getFileSystem(new Configuration()).open(path)) {
            return Instance.ofFileContent(path.getName(), in.readAllBytes());
        }
    }
}
