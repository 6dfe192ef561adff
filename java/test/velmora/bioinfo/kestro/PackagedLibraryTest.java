package velmora.bioinfo.kestro;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertNotSame;

import java.lang.reflect.Method;
import java.net.URLClassLoader;
import java.util.stream.IntStream;
import org.junit.jupiter.api.Test;

class PackagedLibraryTest {
    /**
     * The JVM binds a library file to one class loader, so a second loader over kestro.jar alone
     * needs a file of its own: the loader extracts a new copy for each.
     */
    @Test
    void kestroJarAloneRunsTheGoldenCase() throws Exception {
        new AntColonyJNI();
        try (URLClassLoader loader = IsolatedJars.open("kestro.jar")) {
            Class<?> packaged = loader.loadClass(AntColonyJNI.class.getName());
            assertNotSame(AntColonyJNI.class, packaged);
            Object colony = packaged.getConstructor(long.class).newInstance(ColonyCall.GOLDEN_SEED);
            Method findBestTour = IsolatedJars.findBestTour(packaged);
            ColonyCall call = new ColonyCall();

            double length = (double) findBestTour.invoke(colony, call.arguments());

            assertArrayEquals(ColonyCall.GOLDEN_TOUR, call.tour);
            assertEquals(ColonyCall.GOLDEN_LENGTH_BITS, Double.doubleToRawLongBits(length));
            assertEquals(ColonyCall.GOLDEN_NEXT_SEED, packaged.getField("seed").getLong(colony));
        }
    }

    /** The engine's library too is extracted anew for a second loader, and gives the same path. */
    @Test
    void kestroJarAloneRunsTheEngine() throws Exception {
        double[] distances = RandomMatrices.euclidean(40, 4);
        int[] here = IntStream.range(0, 40).toArray();
        double length = PathImprover.improve(distances, here, 30, 9);
        try (URLClassLoader loader = IsolatedJars.open("kestro.jar")) {
            Class<?> packaged = loader.loadClass(PathImprover.class.getName());
            assertNotSame(PathImprover.class, packaged);
            int[] there = IntStream.range(0, 40).toArray();

            Object packagedLength = packaged.getMethod("improve", double[].class, int[].class,
                    int.class, long.class).invoke(null, distances, there, 30, 9L);

            assertEquals(length, packagedLength);
            assertArrayEquals(here, there);
        }
    }
}
