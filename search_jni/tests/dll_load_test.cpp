/*
 * Loads the built engine library at run time and calls its exported entries through function
 * pointers, with a fake JVM in place of a real one. The fixture loads the library anew for each
 * test and releases it afterwards. One test checks that the exported names resolve, the other that
 * refused arguments come back as pending Java exceptions with the expected text.
 */
#include "fake_jvm.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

namespace kestro::testing {
namespace {

using Improve = jdouble(JNICALL*)(JNIEnv*, jclass, jdoubleArray, jintArray, jlong, jlong);
using ColoniesAtOnce = jint(JNICALL*)(JNIEnv*, jclass, jint, jdoubleArray, jint, jint, jint, jint,
                                      jlong, jlong);

// The engine's DLL as System.loadLibrary takes it: loaded by its file name, each entry found by
// its name. Its refusals throw C++ exceptions inside the DLL, through the runtime linked into it,
// and come out as Java exceptions.
class LoadedEngineDll : public ::testing::Test {
  protected:
    // A failed load leaves module null instead of throwing, so each test asserts on it before
    // looking up an entry.
    LoadedEngineDll() : module(LoadLibraryA(KESTRO_ENGINE_LIBRARY)) {}
    ~LoadedEngineDll() override {
        if (module != nullptr) {
            FreeLibrary(module);
        }
    }

    template <typename Entry> Entry entry(const char* method) const {
        const std::string name = std::string("Java_velmora_bioinfo_kestro_SearchEngine_") + method;
        return reinterpret_cast<Entry>(
            reinterpret_cast<void*>(GetProcAddress(module, name.c_str())));
    }

    HMODULE module;
    FakeJvm jvm;
};

TEST_F(LoadedEngineDll, EveryEntryIsFoundByName) {
    ASSERT_NE(module, nullptr) << "LoadLibrary failed with error " << GetLastError();
    // EXPECT rather than ASSERT lets the loop go on after a missing name, so one run reports all
    // that are absent.
    for (const char* method : {"improve", "lowerBound", "coloniesAtOnce", "solve"}) {
        EXPECT_NE(entry<void*>(method), nullptr) << method;
    }
}

TEST_F(LoadedEngineDll, RefusalsRaiseJavaExceptionsWithTheirMessages) {
    ASSERT_NE(module, nullptr) << "LoadLibrary failed with error " << GetLastError();
    const auto improve = entry<Improve>("improve");
    const auto coloniesAtOnce = entry<ColoniesAtOnce>("coloniesAtOnce");
    ASSERT_NE(improve, nullptr);
    ASSERT_NE(coloniesAtOnce, nullptr);

    // Both arrays are null, yet the message names the tour, because the entry copies it before the
    // distances.
    EXPECT_TRUE(std::isnan(improve(jvm.env(), nullptr, nullptr, nullptr, 0, 0)));
    EXPECT_STREQ(jvm.pendingException(), "java/lang/NullPointerException");
    EXPECT_STREQ(jvm.thrownMessage(), "tour must not be null");
    // Without this, the checks below could see the first call's exception instead of their own.
    jvm.clearException();
    // The null colony array is refused while the settings are built, before the engine is asked,
    // and 0 is the entry's fallback value.
    EXPECT_EQ(coloniesAtOnce(jvm.env(), nullptr, 3, nullptr, 10, 5, 1, 1, 0, 0), 0);
    EXPECT_STREQ(jvm.pendingException(), "java/lang/IllegalArgumentException");
    EXPECT_STREQ(jvm.thrownMessage(), "the colony settings must hold 7 numbers");
}

} // namespace
} // namespace kestro::testing
