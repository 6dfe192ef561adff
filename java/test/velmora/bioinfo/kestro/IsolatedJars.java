package velmora.bioinfo.kestro;

import java.lang.reflect.Method;
import java.net.URL;
import java.net.URLClassLoader;
import java.nio.file.Path;

/** Class loaders over the jars that the build names in system properties, apart from the tests. */
final class IsolatedJars {
    private IsolatedJars() {}

    static URLClassLoader open(String... jarProperties) throws Exception {
        URL[] urls = new URL[jarProperties.length];
        for (int k = 0; k < urls.length; k++) {
            String jar = System.getProperty(jarProperties[k]);
            if (jar == null) {
                throw new IllegalStateException("system property " + jarProperties[k] + " is not set");
            }
            urls[k] = Path.of(jar).toUri().toURL();
        }
        return new URLClassLoader(urls, ClassLoader.getPlatformClassLoader());
    }

    static Method findBestTour(Class<?> colonyClass) throws NoSuchMethodException {
        return colonyClass.getMethod("findBestTour", double.class, double.class, double.class,
                double.class, int.class, int.class, double.class, double.class, double.class,
                double[].class, int[].class);
    }
}
