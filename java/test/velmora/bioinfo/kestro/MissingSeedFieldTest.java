package velmora.bioinfo.kestro;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertThrows;
import static org.junit.jupiter.api.Assertions.assertInstanceOf;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.lang.reflect.InvocationTargetException;
import java.lang.reflect.Method;
import java.net.URLClassLoader;
import org.junit.jupiter.api.Test;

/**
 * An AntColonyJNI built without its seed field, in a class loader of its own so that it does not
 * clash with the real one; it finds its library through the packaged copy in kestro.jar.
 */
class MissingSeedFieldTest {
    @Test
    void aClassWithoutSeedGetsNoSuchFieldErrorAndKeepsItsTour() throws Exception {
        try (URLClassLoader loader = IsolatedJars.open("kestro.noSeedJar", "kestro.jar")) {
            Class<?> noSeed = loader.loadClass(AntColonyJNI.class.getName());
            assertThrows(NoSuchFieldException.class, () -> noSeed.getField("seed"));
            Object colony = noSeed.getConstructor().newInstance();
            Method findBestTour = IsolatedJars.findBestTour(noSeed);

            ColonyCall call = new ColonyCall();
            call.tour = new int[] {9, 9, 9, 9, 9, 9};
            InvocationTargetException thrown = assertThrows(InvocationTargetException.class,
                    () -> findBestTour.invoke(colony, call.arguments()));
            assertInstanceOf(NoSuchFieldError.class, thrown.getCause());
            assertTrue(thrown.getCause().getMessage().contains("seed"), thrown.getCause().getMessage());
            assertArrayEquals(new int[] {9, 9, 9, 9, 9, 9}, call.tour);

            call.distances = null;
            thrown = assertThrows(InvocationTargetException.class,
                    () -> findBestTour.invoke(colony, call.arguments()));
            assertInstanceOf(NoSuchFieldError.class, thrown.getCause());
        }
        assertEquals(ColonyCall.GOLDEN_NEXT_SEED, new ColonyCall().outcome(ColonyCall.GOLDEN_SEED).seed());
    }
}
