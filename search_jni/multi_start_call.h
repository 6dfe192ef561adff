#pragma once

#include "java_call_failed.h"

#include <kestro/path_solver.h>

#include <jni.h>

#include <vector>

namespace kestro::jni {

// The native end of one Java MultiStartCall: hands the engine's callbacks, which run on the
// thread that called solve, to the Java object's methods as primitive arrays, and the result at
// the end. A Java exception thrown there is cleared, kept by a global reference and turned into
// JavaCallFailed, so that the engine stops; raise() throws it again in Java.
class MultiStartCall {
  public:
    // Throws JavaExceptionPending when the object lacks one of the methods.
    MultiStartCall(JNIEnv* env, jobject call);
    MultiStartCall(const MultiStartCall&) = delete;
    MultiStartCall& operator=(const MultiStartCall&) = delete;
    ~MultiStartCall();

    // Whether the Java object has a listener for ended starts, and for progress views.
    bool hearsStarts() const { return startsHeard; }
    bool hearsProgress() const { return progressHeard; }

    bool stopRequested();
    void progress(const SolveProgress& progress);
    void startEnded(const StartOutcome& outcome);
    void solved(const SolveResult& result);
    // Leaves the kept Java exception of failed pending.
    void raise(const JavaCallFailed& failed);

  private:
    // Throws JavaCallFailed when the last JNI call left a Java exception.
    void checkCall();

    jlongArray longs(const std::vector<jlong>& values);
    jdoubleArray doubles(const std::vector<jdouble>& values);
    jintArray ints(const std::vector<std::int32_t>& values);

    JNIEnv* env;
    jobject call;
    jmethodID stopRequestedMethod;
    jmethodID progressMethod;
    jmethodID startEndedMethod;
    jmethodID solvedMethod;
    bool startsHeard;
    bool progressHeard;
    std::vector<jthrowable> failures;
};

} // namespace kestro::jni
