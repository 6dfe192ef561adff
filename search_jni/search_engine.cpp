/*
 * Implements the native methods of a Java class: improving a path, computing a lower bound, asking
 * for a colony count and running a multi-start solve. An entry copies its Java arrays into vectors
 * and settings, calls the kestro library and returns a number, while solve hands its result to a
 * Java object instead. The bodies run inside guarded, so a failure leaves through a fallback value
 * and a Java exception. coloniesAtOnce and solve share settingsOf and so read their common
 * arguments alike.
 */
#include "velmora_bioinfo_kestro_SearchEngine.h"

#include "java_call_failed.h"
#include "java_errors.h"
#include "java_matrix.h"
#include "multi_start_call.h"

#include <kestro/path_solver.h>

#include <chrono>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <vector>

namespace {

using kestro::ColonyParameters;
using kestro::SolveSettings;
using namespace kestro::jni;

constexpr jdouble failedLength = std::numeric_limits<jdouble>::quiet_NaN();

// The order in which SearchEngine passes a colony's real-valued settings.
enum ColonyReal { alpha, beta, persistence, deposit, pheromone, randomMoves, elite, realCount };

// Runs an entry's body; any C++ exception becomes the Java exception the API throws for it.
template <typename Result, typename Body>
Result guarded(JNIEnv* env, Result failed, const char* work, Body body) {
    try {
        return body();
    } catch (...) {
        // A C++ exception must not unwind into the JVM's frames, so the handler takes every type.
        // The call has to stay inside the handler, since the exception is current only there.
        raiseCurrentException(env, work);
        return failed;
    }
}

ColonyParameters colonyOf(JNIEnv* env, jdoubleArray reals, jint iterationCount, jint antCount) {
    // realCount comes last in the enum and so equals 7, the number of settings before it. The null
    // test goes first because GetArrayLength needs an array, and the exact length keeps the region
    // copy below within bounds.
    if (reals == nullptr || env->GetArrayLength(reals) != realCount) {
        throw std::invalid_argument("the colony settings must hold 7 numbers");
    }
    jdouble values[realCount];
    env->GetDoubleArrayRegion(reals, 0, realCount, values);
    checkJava(env);
    ColonyParameters colony;
    colony.setAlpha(values[alpha]);
    colony.setBeta(values[beta]);
    colony.setTrailPersistence(values[persistence]);
    colony.setDepositConstant(values[deposit]);
    colony.setIterationCount(iterationCount);
    colony.setAntCount(antCount);
    colony.setInitialPheromone(values[pheromone]);
    colony.setRandomMoveRate(values[randomMoves]);
    colony.setEliteWeight(values[elite]);
    return colony;
}

// The ends that SearchEngine passes, -1 for a free end.
kestro::PathEnds endsOf(jint first, jint last) {
    kestro::PathEnds ends;
    // Nodes count from 0, so 0 is a fixed end: first 0 with last -1 sets ends.first to 0 and
    // leaves ends.last as constructed.
    if (first != -1) {
        ends.first = first;
    }
    if (last != -1) {
        ends.last = last;
    }
    return ends;
}

// kicks below 0: the starts are not improved. limitNanos below 0: no time limit.
SolveSettings settingsOf(JNIEnv* env, jdoubleArray reals, jint iterationCount, jint antCount,
                         jint starts, jint threads, jlong kicks, jlong limitNanos,
                         jlong reservedBytes) {
    SolveSettings settings;
    settings.colony = colonyOf(env, reals, iterationCount, antCount);
    settings.starts = starts;
    settings.threads = threads;
    // Zero kicks still improves: 0 gives improve true with no kicks, while -1 gives improve false
    // and a kick count of 0.
    settings.improve = kicks >= 0;
    settings.kicks = kicks >= 0 ? kicks : 0;
    // A limit of 0 is set as a real limit of zero nanoseconds; only a negative one leaves
    // timeLimit at its default.
    if (limitNanos >= 0) {
        settings.timeLimit = std::chrono::nanoseconds(limitNanos);
    }
    // Negative values become 0 before the cast, because -1 as an unsigned 64-bit number would be
    // 2^64 - 1.
    settings.reservedBytes = reservedBytes > 0 ? static_cast<std::uint64_t>(reservedBytes) : 0;
    return settings;
}

} // namespace

extern "C" {

JNIEXPORT jdouble JNICALL Java_velmora_bioinfo_kestro_SearchEngine_improve(
    JNIEnv* env, jclass, jdoubleArray distances, jintArray tour, jlong kicks, jlong seed,
    jint first, jint last) {
    return guarded(env, failedLength, "the local search", [&] {
        // The tour is copied first, since its length supplies the node count that copyMatrix
        // takes.
        std::vector<std::int32_t> path = copyPath(env, tour);
        const auto nodeCount = static_cast<std::int32_t>(path.size());
        const std::vector<double> matrix = copyMatrix(env, distances, nodeCount);
        const kestro::ImproveOutcome outcome =
            kestro::improvePath(matrix.data(), nodeCount, path.data(), kicks,
                                static_cast<std::uint64_t>(seed), endsOf(first, last));
        // The Java array is written only after improvePath returns, so a search that throws leaves
        // the caller's tour as it was.
        env->SetIntArrayRegion(tour, 0, nodeCount, reinterpret_cast<const jint*>(path.data()));
        return outcome.length;
    });
}

JNIEXPORT jdouble JNICALL Java_velmora_bioinfo_kestro_SearchEngine_lowerBound(
    JNIEnv* env, jclass, jdoubleArray distances, jint nodeCount, jint first, jint last) {
    return guarded(env, failedLength, "the lower bound", [&] {
        const std::vector<double> matrix = copyMatrix(env, distances, nodeCount);
        return kestro::lowerBound(matrix.data(), nodeCount, endsOf(first, last));
    });
}

JNIEXPORT jint JNICALL Java_velmora_bioinfo_kestro_SearchEngine_coloniesAtOnce(
    JNIEnv* env, jclass, jint nodeCount, jdoubleArray colony, jint iterationCount, jint antCount,
    jint starts, jint threads, jlong kicks, jlong reservedBytes) {
    return guarded(env, jint{0}, "the colonies", [&] {
        const SolveSettings settings = settingsOf(env, colony, iterationCount, antCount, starts,
                                                  threads, kicks, -1, reservedBytes);
        return static_cast<jint>(kestro::coloniesAtOnce(nodeCount, settings));
    });
}

JNIEXPORT void JNICALL Java_velmora_bioinfo_kestro_SearchEngine_solve(
    JNIEnv* env, jclass, jdoubleArray distances, jint nodeCount, jlong seed, jdoubleArray colony,
    jint iterationCount, jint antCount, jint starts, jint threads, jlong kicks, jlong limitNanos,
    jlong reservedBytes, jint first, jint last, jobject call) {
    guarded(env, 0, "the multi-start", [&] {
        MultiStartCall javaCall(env, call);
        SolveSettings settings = settingsOf(env, colony, iterationCount, antCount, starts, threads,
                                            kicks, limitNanos, reservedBytes);
        settings.ends = endsOf(first, last);
        settings.pollStop = [&] { return javaCall.stopRequested(); };
        if (javaCall.hearsProgress()) {
            settings.onProgress = [&](const kestro::SolveProgress& progress) {
                javaCall.progress(progress);
            };
        }
        if (javaCall.hearsStarts()) {
            settings.onStartEnded = [&](const kestro::StartOutcome& outcome) {
                javaCall.startEnded(outcome);
            };
        }
        const std::vector<double> matrix = copyMatrix(env, distances, nodeCount);
        // Caught here rather than left to guarded, because raise needs javaCall, which keeps the
        // Java exception and is destroyed once the body is left.
        try {
            // The cast keeps the low 32 bits of the seed, so 2^32 + 5 seeds the solve as 5 does.
            javaCall.solved(kestro::solve(matrix.data(), nodeCount,
                                          static_cast<std::uint32_t>(seed), settings));
        } catch (const JavaCallFailed& failed) {
            javaCall.raise(failed);
        }
        return 0;
    });
}

} // extern "C"
