/*
 * Carries the engine's callbacks to one Java object, flattening each report into primitive arrays
 * so that Java needs no native structures. The constructor looks up the methods once, and the
 * callbacks then reuse their ids. A Java exception in a callback is cleared, kept as a global
 * reference and replaced by a JavaCallFailed holding its index, which raise later turns back into
 * the same Java exception. The JNIEnv is valid only on its own thread, so all of this must run
 * there.
 */
#include "multi_start_call.h"

#include "java_errors.h"
#include "local_frame.h"

#include <cstdint>
#include <limits>
#include <new>

namespace kestro::jni {

namespace {

// How StartOutcome crosses to Java: these longs, then the colony's length and the start's.
constexpr std::size_t outcomeLongs = 6;
constexpr std::size_t outcomeDoubles = 2;

// Appends instead of overwriting, so that many outcomes can share the arrays: outcome k has its
// longs from 6k and its doubles from 2k, so the third starts at 12 and 4. The order of the fields
// is a contract with the Java reader.
void appendOutcome(const StartOutcome& outcome, std::vector<jlong>& longs,
                   std::vector<jdouble>& doubles, std::vector<std::int32_t>& paths) {
    longs.insert(longs.end(), {outcome.start, static_cast<jlong>(outcome.seed),
                               static_cast<jlong>(outcome.nextSeed), outcome.improved ? 1 : 0,
                               outcome.kicksDone, outcome.stopped ? 1 : 0});
    doubles.insert(doubles.end(), {outcome.colonyLength, outcome.length});
    paths.insert(paths.end(), outcome.path.begin(), outcome.path.end());
}

jlong nanos(std::chrono::nanoseconds duration) {
    return static_cast<jlong>(duration.count());
}

// A failed lookup leaves its Java exception pending and throws JavaExceptionPending, unlike
// checkCall, which clears and keeps the exception.
jmethodID method(JNIEnv* env, jclass type, const char* name, const char* signature) {
    const jmethodID id = env->GetMethodID(type, name, signature);
    checkJava(env);
    return id;
}

bool callBoolean(JNIEnv* env, jobject call, jclass type, const char* name) {
    const jboolean value = env->CallBooleanMethod(call, method(env, type, name, "()Z"));
    checkJava(env);
    return value == JNI_TRUE;
}

} // namespace

MultiStartCall::MultiStartCall(JNIEnv* env, jobject call) : env(env), call(call) {
    if (call == nullptr) {
        throw NullArgument("call must not be null");
    }
    const jclass type = env->GetObjectClass(call);
    stopRequestedMethod = method(env, type, "stopRequested", "()Z");
    progressMethod = method(env, type, "progress", "([JD[J[D)V");
    startEndedMethod = method(env, type, "startEnded", "([J[D[I)V");
    solvedMethod = method(env, type, "solved", "([J[D[II[ID[J[D[I)V");
    startsHeard = callBoolean(env, call, type, "hearsStarts");
    progressHeard = callBoolean(env, call, type, "hearsProgress");
    env->DeleteLocalRef(type);
}

MultiStartCall::~MultiStartCall() {
    for (jthrowable failure : failures) {
        env->DeleteGlobalRef(failure);
    }
}

bool MultiStartCall::stopRequested() {
    const jboolean stop = env->CallBooleanMethod(call, stopRequestedMethod);
    // Comes before the value is used, since the result of a call that threw means nothing.
    checkCall();
    return stop == JNI_TRUE;
}

void MultiStartCall::progress(const SolveProgress& progress) {
    std::vector<jlong> running;
    std::vector<jdouble> runningLengths;
    for (const StartProgress& start : progress.running) {
        // Five longs and two doubles per running start, in the same order in both arrays.
        running.insert(running.end(),
                       {start.start, static_cast<jlong>(start.seed), start.inColony ? 1 : 0,
                        nanos(start.running), start.kicksDone});
        runningLengths.insert(runningLengths.end(), {start.colonyLength, start.bestLength});
    }
    // Java gets -1 for a run without a time limit, and a 0 flag together with a NaN length while
    // there is no best tour yet.
    const std::vector<jlong> summary{
        nanos(progress.elapsed), progress.timeLeft ? nanos(*progress.timeLeft) : -1,
        progress.starts,         progress.startsBegun,
        progress.startsEnded,    progress.threads,
        progress.kicksPerStart,  progress.bestLength ? 1 : 0,
    };
    {
        // Frees the argument arrays after each report; otherwise they would pile up until the
        // native method returns to Java.
        const LocalFrame frame(env, 4);
        // A frame that could not be opened leaves an exception pending, and no array may be
        // created while one is.
        checkCall();
        env->CallVoidMethod(call, progressMethod, longs(summary),
                            progress.bestLength.value_or(std::numeric_limits<double>::quiet_NaN()),
                            longs(running), doubles(runningLengths));
    }
    // Runs after the frame is popped, which leaves an exception thrown by the Java method pending.
    checkCall();
}

void MultiStartCall::startEnded(const StartOutcome& outcome) {
    std::vector<jlong> fields;
    std::vector<jdouble> lengths;
    std::vector<std::int32_t> path;
    appendOutcome(outcome, fields, lengths, path);
    {
        const LocalFrame frame(env, 3);
        checkCall();
        env->CallVoidMethod(call, startEndedMethod, longs(fields), doubles(lengths), ints(path));
    }
    checkCall();
}

void MultiStartCall::solved(const SolveResult& result) {
    std::vector<jlong> bestFields;
    std::vector<jdouble> bestLengths;
    std::vector<std::int32_t> bestPath;
    appendOutcome(result.best, bestFields, bestLengths, bestPath);
    std::vector<jlong> stoppedFields;
    std::vector<jdouble> stoppedLengths;
    std::vector<std::int32_t> stoppedPaths;
    stoppedFields.reserve(result.stoppedStarts.size() * outcomeLongs);
    stoppedLengths.reserve(result.stoppedStarts.size() * outcomeDoubles);
    for (const StartOutcome& stopped : result.stoppedStarts) {
        appendOutcome(stopped, stoppedFields, stoppedLengths, stoppedPaths);
    }
    {
        // Room for the seven arrays passed below: three for the best start, one for the result's
        // path and three for the stopped starts.
        const LocalFrame frame(env, 7);
        checkCall();
        env->CallVoidMethod(call, solvedMethod, longs(bestFields), doubles(bestLengths),
                            ints(bestPath), result.startsRun, ints(result.path), result.length,
                            longs(stoppedFields), doubles(stoppedLengths), ints(stoppedPaths));
    }
    checkCall();
}

// The failure must come from this same object, whose list the index refers to, and this must run
// before the destructor releases the references.
void MultiStartCall::raise(const JavaCallFailed& failed) {
    env->Throw(failures.at(failed.index()));
}

void MultiStartCall::checkCall() {
    if (!env->ExceptionCheck()) {
        return;
    }
    // Fetched before the clearing, which would lose it, while the global reference is made after,
    // as JNI does not allow that call with an exception pending. A local reference would not
    // outlive its frame.
    const jthrowable thrown = env->ExceptionOccurred();
    env->ExceptionClear();
    const jthrowable kept = static_cast<jthrowable>(env->NewGlobalRef(thrown));
    env->DeleteLocalRef(thrown);
    // NewGlobalRef returns null when memory runs out.
    if (kept == nullptr) {
        throw std::bad_alloc();
    }
    try {
        failures.push_back(kept);
    } catch (...) {
        // The destructor frees only what is in the list, so a reference that could not be added is
        // freed here.
        env->DeleteGlobalRef(kept);
        throw;
    }
    throw JavaCallFailed(failures.size() - 1);
}

jlongArray MultiStartCall::longs(const std::vector<jlong>& values) {
    const jsize count = static_cast<jsize>(values.size());
    const jlongArray array = env->NewLongArray(count);
    // A failed allocation returns null with an exception pending, so this throws before the null
    // array is filled. An empty vector gives an array of length 0, not null.
    checkCall();
    env->SetLongArrayRegion(array, 0, count, values.data());
    return array;
}

jdoubleArray MultiStartCall::doubles(const std::vector<jdouble>& values) {
    const jsize count = static_cast<jsize>(values.size());
    const jdoubleArray array = env->NewDoubleArray(count);
    checkCall();
    env->SetDoubleArrayRegion(array, 0, count, values.data());
    return array;
}

jintArray MultiStartCall::ints(const std::vector<std::int32_t>& values) {
    const jsize count = static_cast<jsize>(values.size());
    const jintArray array = env->NewIntArray(count);
    checkCall();
    env->SetIntArrayRegion(array, 0, count, reinterpret_cast<const jint*>(values.data()));
    return array;
}

} // namespace kestro::jni
