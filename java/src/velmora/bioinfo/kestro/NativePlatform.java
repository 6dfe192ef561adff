package velmora.bioinfo.kestro;

import java.util.Locale;

/**
 * The name of a platform's folder among the native libraries packaged in the jar: the operating
 * system and the processor architecture, as in {@code linux/x86_64} or {@code linux/aarch64}.
 */
final class NativePlatform {
    private NativePlatform() {}

    /** The folder for the running JVM, from its {@code os.name} and {@code os.arch}. */
    static String current() {
        return of(System.getProperty("os.name", ""), System.getProperty("os.arch", ""));
    }

    /**
     * The folder for the given {@code os.name} and {@code os.arch}. The JVMs of different vendors
     * and systems name one architecture differently (amd64 and x86_64, arm64 and aarch64), so
     * each architecture maps to one name; anything else is lower-cased and kept.
     */
    static String of(String osName, String osArch) {
        return systemName(osName) + "/" + architectureName(osArch);
    }

    private static String systemName(String osName) {
        String system = osName.toLowerCase(Locale.ROOT);
        if (system.startsWith("windows")) {
            return "windows";
        }
        if (system.startsWith("mac os") || system.startsWith("darwin")) {
            return "macos";
        }
        return system.replaceAll("[^a-z0-9]", "");
    }

    private static String architectureName(String osArch) {
        String architecture = osArch.toLowerCase(Locale.ROOT);
        switch (architecture) {
            case "amd64":
            case "x86_64":
            case "x64":
                return "x86_64";
            case "aarch64":
            case "arm64":
                return "aarch64";
            default:
                return architecture.replaceAll("[^a-z0-9_]", "");
        }
    }
}
