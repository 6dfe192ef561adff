#include "java_matrix.h"

#include "java_errors.h"
#include "physical_memory.h"

#include <new>
#include <stdexcept>

namespace kestro::jni {

namespace {

constexpr double mebibyte = 1048576.0;

// The system would grant an allocation beyond the machine's memory and end the whole JVM once
// it is touched, so such a copy is refused up front.
void requireRoomForCopy(JNIEnv* env, std::int64_t cells) {
    const double bytes = static_cast<double>(cells) * sizeof(double);
    const double machine = physicalMemoryBytes();
    if (bytes > machine) {
        throwFormatted(env, outOfMemory,
                       "not enough native memory for the copy of the distance matrix: its %lld "
                       "cells need %.0f MiB, more than the %.0f MiB of memory of this machine",
                       static_cast<long long>(cells), bytes / mebibyte, machine / mebibyte);
        throw JavaExceptionPending();
    }
}

} // namespace

std::vector<double> copyMatrix(JNIEnv* env, jdoubleArray distances, std::int32_t nodeCount) {
    if (distances == nullptr) {
        throw NullArgument("distances must not be null");
    }
    if (nodeCount < 1) {
        throw std::invalid_argument("the node count must be at least 1");
    }
    const std::int64_t cells = static_cast<std::int64_t>(nodeCount) * nodeCount;
    if (env->GetArrayLength(distances) != cells) {
        throw std::invalid_argument("distances.length must be the node count squared");
    }
    requireRoomForCopy(env, cells);
    std::vector<double> matrix(static_cast<std::size_t>(cells));
    env->GetDoubleArrayRegion(distances, 0, static_cast<jsize>(cells), matrix.data());
    checkJava(env);
    return matrix;
}

std::vector<std::int32_t> copyPath(JNIEnv* env, jintArray tour) {
    if (tour == nullptr) {
        throw NullArgument("tour must not be null");
    }
    const jsize nodeCount = env->GetArrayLength(tour);
    if (nodeCount < 1) {
        throw std::invalid_argument("tour.length must be at least 1, got 0");
    }
    std::vector<std::int32_t> path(static_cast<std::size_t>(nodeCount));
    env->GetIntArrayRegion(tour, 0, nodeCount, reinterpret_cast<jint*>(path.data()));
    checkJava(env);
    return path;
}

} // namespace kestro::jni
