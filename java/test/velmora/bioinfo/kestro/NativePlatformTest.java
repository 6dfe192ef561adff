package velmora.bioinfo.kestro;

import static org.junit.jupiter.api.Assertions.assertEquals;

import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.CsvSource;

class NativePlatformTest {
    @ParameterizedTest(name = "{0} on {1} is {2}")
    @CsvSource({
        "Linux, amd64, linux/x86_64",
        "Linux, x86_64, linux/x86_64",
        "Linux, aarch64, linux/aarch64",
        "Mac OS X, aarch64, macos/aarch64",
        "Darwin, arm64, macos/aarch64",
        "Windows 11, amd64, windows/x86_64",
        "FreeBSD, ppc64le, freebsd/ppc64le",
        "SunOS, sparcv9, sunos/sparcv9",
    })
    void namesOnePlatformOneWay(String osName, String osArch, String folder) {
        assertEquals(folder, NativePlatform.of(osName, osArch));
    }
}
