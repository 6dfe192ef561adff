#pragma once

#include <jni.h>

#include <cstddef>
#include <cstring>
#include <vector>

namespace kestro::testing {

// A stand-in for the few JNI functions the entry may call, so that its error paths can be driven
// from C++: arrays are handed out as copies (as a copying JVM would), pinning can be made to fail,
// and every call is logged. Nothing here allocates while a call is under way, so that a test can
// count the entry's own allocations. Any JNI function not set up here is null and would crash.
class FakeJvm {
  public:
    static constexpr std::size_t maxLog = 64;

    // The length comes first, so that GetArrayLength can read it whatever the element type.
    template <typename Element> struct Array {
        explicit Array(std::vector<Element> initial)
            : length(static_cast<jsize>(initial.size())), values(initial), pinned(initial.size()) {}

        jsize length;
        std::vector<Element> values;
        std::vector<Element> pinned;
        bool failPin = false;
        int pins = 0;
        int releases = 0;
        jint lastMode = -1;
    };

    struct Object {
        bool hasSeed = true;
        jlong seed = 0;
    };

    FakeJvm();
    ~FakeJvm();
    FakeJvm(const FakeJvm&) = delete;
    FakeJvm& operator=(const FakeJvm&) = delete;

    JNIEnv* env() { return &environment; }
    jobject handle(Object& object) { return reinterpret_cast<jobject>(&object); }
    jdoubleArray handle(Array<jdouble>& array) { return reinterpret_cast<jdoubleArray>(&array); }
    jintArray handle(Array<jint>& array) { return reinterpret_cast<jintArray>(&array); }

    // The class name of the pending exception, or null when none is pending.
    const char* pendingException() const { return pending; }
    // The message of the last exception raised by ThrowNew.
    const char* thrownMessage() const { return message; }
    void clearException() { pending = nullptr; }
    // Names of the JNI functions called so far, in order.
    std::vector<const char*> calls() const { return {log, log + logSize}; }
    void clearCalls() { logSize = 0; }

  private:
    void record(const char* name);

    static FakeJvm* current;

    JNINativeInterface_ table{};
    JNIEnv environment{};
    const char* pending = nullptr;
    const char* log[maxLog] = {};
    std::size_t logSize = 0;
    char className[128] = {};
    char message[256] = {};

    friend struct FakeJvmFunctions;
};

} // namespace kestro::testing
