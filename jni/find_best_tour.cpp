/*
 * Runs one ant colony for a Java object and returns the length of its best path, or -1 when the
 * call stops short. The arguments are gathered into one parameter object and checked for null
 * arrays, array lengths, counts and memory before the arrays are pinned and the colony runs. The
 * order matters, since later checks rely on the node count that earlier ones have established. The
 * object's seed field links successive calls. C++ exceptions become Java exceptions at the entry
 * point, so none unwinds into the JVM.
 */
#include "velmora_bioinfo_kestro_AntColonyJNI.h"

#include <kestro/ant_colony.h>
#include <kestro/colony_parameters.h>
#include <kestro/tour_info.h>

#include "colony_footprint.h"
#include "colony_refusal.h"
#include "java_exceptions.h"
#include "physical_memory.h"
#include "pinned_array.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <new>
#include <stdexcept>
#include <vector>

namespace {

using kestro::AntColony;
using kestro::ColonyParameters;
using kestro::PinnedDoubles;
using kestro::PinnedInts;
using kestro::TourInfo;
using kestro::jni::illegalArgument;
using kestro::jni::nullPointer;
using kestro::jni::outOfMemory;
using kestro::jni::runtimeFailure;
using kestro::jni::throwFormatted;
using kestro::jni::throwJava;

// Returned wherever the call stops short. With an exception pending, the JVM raises it and Java
// code never receives this number.
constexpr jdouble failed = -1.0;

// The node count stays unset here, because it is known only once the tour array has been found
// present; solve() fills it in.
ColonyParameters makeParameters(jdouble alpha, jdouble beta, jdouble trailPersistence,
                                jdouble depositConstant, jint iterationCount, jint antCount,
                                jdouble initialPheromone, jdouble randomMoveRate,
                                jdouble eliteWeight) {
    ColonyParameters parameters;
    parameters.setAlpha(alpha);
    parameters.setBeta(beta);
    parameters.setTrailPersistence(trailPersistence);
    parameters.setDepositConstant(depositConstant);
    parameters.setIterationCount(iterationCount);
    parameters.setAntCount(antCount);
    parameters.setInitialPheromone(initialPheromone);
    parameters.setRandomMoveRate(randomMoveRate);
    parameters.setEliteWeight(eliteWeight);
    return parameters;
}

// Must come before any GetArrayLength call, which may not be given null. If both arrays are null,
// distances is the one reported.
bool arraysPresent(JNIEnv* env, jdoubleArray distances, jintArray tour) {
    if (distances == nullptr) {
        throwJava(env, nullPointer, "distances must not be null");
        return false;
    }
    if (tour == nullptr) {
        throwJava(env, nullPointer, "tour must not be null");
        return false;
    }
    return true;
}

bool lengthsFit(JNIEnv* env, jsize distanceCount, jsize nodeCount) {
    if (nodeCount < 1) {
        throwFormatted(env, illegalArgument, "tour.length must be at least 1, got %d",
                       static_cast<int>(nodeCount));
        return false;
    }
    // Widened before multiplying: 50000 nodes need 2500000000 cells, which a 32-bit product could
    // not hold. An array has at most 2147483647 elements, so tours above 46340 nodes are refused
    // here.
    const std::int64_t cells = static_cast<std::int64_t>(nodeCount) * nodeCount;
    // Only a lower bound: a longer distances array is accepted.
    if (distanceCount < cells) {
        throwFormatted(env, illegalArgument,
                       "distances.length must be at least tour.length squared (%lld), got %d",
                       static_cast<long long>(cells), static_cast<int>(distanceCount));
        return false;
    }
    return true;
}

bool countsFit(JNIEnv* env, const ColonyParameters& parameters, jsize nodeCount) {
    char message[200];
    // True means refused, with the reason written to message. The node count is passed separately
    // because parameters does not hold it yet.
    if (kestro::describeCountsRefusal(parameters, nodeCount, message, sizeof message)) {
        throwJava(env, illegalArgument, message);
        return false;
    }
    return true;
}

// A colony larger than the machine's memory is refused before anything is allocated: the
// system would otherwise grant the allocations and end the whole JVM once they are touched.
bool fitsInMemory(JNIEnv* env, const ColonyParameters& parameters, jsize nodeCount) {
    const double needed = kestro::colonyFootprintBytes(nodeCount, parameters.getAntCount());
    const double available = kestro::physicalMemoryBytes();
    // When the system does not tell its memory, available is infinity, the comparison is false and
    // the call goes on.
    if (needed > available) {
        throwFormatted(env, outOfMemory,
                       "a colony of %d nodes and %d ants needs about %.0f MiB, more than the "
                       "%.0f MiB of memory of this machine",
                       static_cast<int>(nodeCount), parameters.getAntCount(), needed / 1048576.0,
                       available / 1048576.0);
        return false;
    }
    return true;
}

// Only the low 32 bits of the Java seed count.
std::int32_t colonySeed(jlong seed) {
    // The step through uint32_t drops the high half: 4294967301 becomes 5, and 4294967295 becomes
    // -1.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(seed));
}

bool copyOut(JNIEnv* env, const TourInfo& best, jint* tour, jsize nodeCount) {
    const std::vector<std::int32_t> nodes = best.getNodes();
    // A record that never received a path still holds the single node 0, so for two or more nodes
    // its size gives it away. Equal sizes also keep the copy below within the pinned tour.
    if (nodes.size() != static_cast<std::size_t>(nodeCount)) {
        throwJava(env, illegalArgument, kestro::noFinitePathFound);
        return false;
    }
    std::copy(nodes.begin(), nodes.end(), tour);
    return true;
}

// Pins both arrays, runs one colony over them and writes the path and the next seed back.
jdouble solve(JNIEnv* env, jobject self, jfieldID seedField, ColonyParameters& parameters,
              jdoubleArray distances, jintArray tour, jsize nodeCount) {
    PinnedDoubles pinnedDistances(env, distances);
    if (pinnedDistances.get() == nullptr) {
        return failed;
    }
    // If this pin fails, the destructor of pinnedDistances releases the first array on return.
    PinnedInts pinnedTour(env, tour);
    if (pinnedTour.get() == nullptr) {
        return failed;
    }
    // Set before the colony is built, which gets a pointer to parameters. The object lives in the
    // caller's frame and so outlasts the colony.
    parameters.setNodeCount(nodeCount);
    AntColony colony(&parameters, pinnedDistances.get(),
                     colonySeed(env->GetLongField(self, seedField)));
    const TourInfo best = colony.run();
    // Returning here leaves the Java object as it was: the seed is not yet written, and the tour
    // is released without being copied back.
    if (!copyOut(env, best, pinnedTour.get(), nodeCount)) {
        return failed;
    }
    env->SetLongField(self, seedField, static_cast<jlong>(colony.nextSeed()));
    // Must precede release(), which passes on the mode in force at that moment; mode 0 copies the
    // elements back to the Java array and frees them.
    pinnedTour.keepChanges();
    // Distances were only read, so they go back with JNI_ABORT. After these explicit releases the
    // destructors find null and do nothing.
    pinnedDistances.release();
    pinnedTour.release();
    return best.getLength();
}

} // namespace

extern "C" JNIEXPORT jdouble JNICALL Java_velmora_bioinfo_kestro_AntColonyJNI_findBestTour(
    JNIEnv* env, jobject self, jdouble alpha, jdouble beta, jdouble trailPersistence,
    jdouble depositConstant, jint iterationCount, jint antCount, jdouble initialPheromone,
    jdouble randomMoveRate, jdouble eliteWeight, jdoubleArray distances, jintArray tour) {
    // Without an object there is no class to look the field up in; this path returns without
    // raising an exception.
    if (self == nullptr) {
        return failed;
    }
    // A missing field leaves the JVM's NoSuchFieldError pending for the caller.
    const jfieldID seedField = env->GetFieldID(env->GetObjectClass(self), "seed", "J");
    if (seedField == nullptr) {
        return failed;
    }
    try {
        ColonyParameters parameters =
            makeParameters(alpha, beta, trailPersistence, depositConstant, iterationCount, antCount,
                           initialPheromone, randomMoveRate, eliteWeight);
        if (!arraysPresent(env, distances, tour)) {
            return failed;
        }
        const jsize nodeCount = env->GetArrayLength(tour);
        // Short-circuiting stops at the first refusal, so lengthsFit() guarantees the later checks
        // a node count of at least 1.
        if (!lengthsFit(env, env->GetArrayLength(distances), nodeCount) ||
            !countsFit(env, parameters, nodeCount) || !fitsInMemory(env, parameters, nodeCount)) {
            return failed;
        }
        return solve(env, self, seedField, parameters, distances, tour, nodeCount);
    } catch (const std::bad_alloc&) {
        // Unwinding has already released any pinned arrays before this handler makes its JNI
        // calls.
        throwJava(env, outOfMemory, "not enough native memory for the colony");
    } catch (const std::invalid_argument& error) {
        // std::invalid_argument derives from std::exception, so its handler has to stand before
        // the general one.
        throwJava(env, illegalArgument, error.what());
    } catch (const std::exception& error) {
        throwJava(env, runtimeFailure, error.what());
    } catch (...) {
        // Catches thrown values not derived from std::exception, which must not cross the JNI
        // boundary either.
        throwJava(env, runtimeFailure, "unexpected native failure");
    }
    return failed;
}
