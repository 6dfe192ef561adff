package velmora.bioinfo.kestro;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertNotSame;

import java.lang.reflect.Method;
import java.net.URLClassLoader;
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
}
