#include "java_matrix.h"

#include "java_errors.h"
#include "memory_limits.h"

#include <algorithm>
#include <stdexcept>

namespace kestro::jni {

namespace {

using search::MemoryLimits;

constexpr double mebibyte = 1048576.0;
// Copies smaller than this are not checked: too small for the check to matter.
constexpr double uncheckedBytes = 64.0 * mebibyte;

// The system would grant an allocation beyond what the process can use and end the whole JVM
// once it is touched, so such a copy is refused up front, naming the limit that is short. Where
// the limits cannot be read (other systems) the allocation itself refuses.
void requireRoomForCopy(JNIEnv* env, std::int64_t cells) {
    const double bytes = static_cast<double>(cells) * sizeof(double);
    if (bytes < uncheckedBytes) {
        return;
    }
    const struct {
        const char* name;
        std::int64_t room;
    } limits[] = {
        {"the physical memory available", MemoryLimits::availablePhysical("/")},
        {"the memory limit of its control group", MemoryLimits::availableInCgroup("/")},
        {"its address-space limit (ulimit -v)", MemoryLimits::availableAddressSpace("/")},
    };
    for (const auto& limit : limits) {
        if (limit.room != MemoryLimits::noLimit && bytes > static_cast<double>(limit.room)) {
            throwFormatted(env, outOfMemory,
                           "not enough native memory for the copy of the distance matrix: its "
                           "%lld cells need %.0f MiB, and this process can use %.0f MiB more "
                           "under %s",
                           static_cast<long long>(cells), bytes / mebibyte,
                           static_cast<double>(std::max<std::int64_t>(0, limit.room)) / mebibyte,
                           limit.name);
            throw JavaExceptionPending();
        }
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
