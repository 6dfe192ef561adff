/*
 * Loads the built JNI library into a Windows process and calls its entry through the address found
 * by name, with a fake JVM in place of Java. The fixture loads the library before each test and
 * unloads it afterwards, so the entry pointer is valid only within a test. One test checks a full
 * solve, the other the exceptions for rejected arguments.
 */
#include "fake_jvm.h"

#include <gtest/gtest.h>

#include <vector>

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

namespace kestro::testing {
namespace {

// The JVM passes these at these widths; the Windows jni_md.h must agree.
static_assert(sizeof(jint) == 4 && sizeof(jlong) == 8 && sizeof(jbyte) == 1);

using Entry = jdouble(JNICALL*)(JNIEnv*, jobject, jdouble, jdouble, jdouble, jdouble, jint, jint,
                                jdouble, jdouble, jdouble, jdoubleArray, jintArray);

// The DLL as System.loadLibrary takes it: loaded by its file name, the entry found by its name.
class LoadedDll : public ::testing::Test {
  protected:
    LoadedDll() : module(LoadLibraryA(KESTRO_JNI_LIBRARY)) {}
    ~LoadedDll() override {
        if (module != nullptr) {
            FreeLibrary(module);
        }
    }

    Entry entry() const {
        // The lookup checks the name alone, so Entry must match the exported function's parameters
        // and calling convention exactly; the compiler cannot notice a difference.
        return reinterpret_cast<Entry>(reinterpret_cast<void*>(
            GetProcAddress(module, "Java_velmora_bioinfo_kestro_AntColonyJNI_findBestTour")));
    }

    jdouble call(std::vector<jdouble> distanceValues, jint antCount) {
        // The fake array is local, but the handle is only needed until the entry returns.
        FakeJvm::Array<jdouble> distances{std::move(distanceValues)};
        const Entry findBestTour = entry();
        return findBestTour(jvm.env(), jvm.handle(self), 1.0, 2.0, 0.5, 10.0, 20, antCount, 1e-8,
                            0.05, 2.0, jvm.handle(distances), jvm.handle(tour));
    }

    HMODULE module;
    FakeJvm jvm;
    FakeJvm::Object self{true, 12345};
    // Filled with -7, which is no node number, so a slot the entry did not write shows up.
    FakeJvm::Array<jint> tour{std::vector<jint>(6, -7)};
};

const std::vector<jdouble> six{0, 3, 4, 2, 7, 5, 3, 0, 4, 6, 3, 8, 4, 4, 0, 5, 8, 6,
                               2, 6, 5, 0, 6, 4, 7, 3, 8, 6, 0, 9, 5, 8, 6, 4, 9, 0};

TEST_F(LoadedDll, EntryFoundByNameSolvesAsOnLinux) {
    ASSERT_NE(module, nullptr) << "LoadLibrary failed with error " << GetLastError();
    ASSERT_NE(entry(), nullptr);
    // The path is open: 4-1, 1-0, 0-3, 3-5 and 5-2 add up to 3 + 3 + 2 + 4 + 6 = 18, without a leg
    // back to 4.
    EXPECT_EQ(call(six, 8), 18.0);
    EXPECT_EQ(jvm.pendingException(), nullptr);
    EXPECT_EQ(tour.values, (std::vector<jint>{4, 1, 0, 3, 5, 2}));
    // This seed exceeds 2147483647, so it would not survive being cut to a signed 32-bit value on
    // its way through jlong.
    EXPECT_EQ(self.seed, 3010035782);
}

TEST_F(LoadedDll, BadArgumentsRaiseJavaExceptionsWithTheirMessages) {
    ASSERT_NE(module, nullptr) << "LoadLibrary failed with error " << GetLastError();
    EXPECT_EQ(call(std::vector<jdouble>(six.begin(), six.end() - 1), 8), -1.0);
    EXPECT_STREQ(jvm.pendingException(), "java/lang/IllegalArgumentException");
    EXPECT_STREQ(jvm.thrownMessage(),
                 "distances.length must be at least tour.length squared (36), got 35");
    // Both calls raise the same class, so a leftover exception would let the second class check
    // pass by itself.
    jvm.clearException();
    EXPECT_EQ(call(six, -3), -1.0);
    EXPECT_STREQ(jvm.pendingException(), "java/lang/IllegalArgumentException");
    EXPECT_STREQ(jvm.thrownMessage(), "antCount must not be negative, got -3");
    EXPECT_EQ(self.seed, 12345);
}

} // namespace
} // namespace kestro::testing
