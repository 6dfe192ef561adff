/*
 * Calls the JNI entry directly, with a fake JVM, and checks what it returns, writes back, pins and
 * releases, on success and on each failure path. The fixture holds the calling object and both
 * arrays, so a test changes one of them, calls the entry and inspects the same objects afterwards.
 * The allocation test also uses the replaced operator new to fail one allocation after another.
 */
#include "allocation_budget.h"
#include "fake_jvm.h"
#include "velmora_bioinfo_kestro_AntColonyJNI.h"

#include <gtest/gtest.h>

#include <cstring>
#include <new>
#include <string>
#include <vector>

namespace kestro::testing {
namespace {

using Calls = std::vector<std::string>;

// One call of the entry on a six-node matrix, with everything the fake JVM observed.
class EntryCall : public ::testing::Test {
  protected:
    jdouble call(jint iterationCount = 3, jint antCount = 4) {
        return Java_velmora_bioinfo_kestro_AntColonyJNI_findBestTour(
            jvm.env(), jvm.handle(self), 1.0, 2.0, 0.5, 10.0, iterationCount, antCount, 1e-8, 0.05,
            2.0, jvm.handle(distances), jvm.handle(tour));
    }

    // Converts to strings so that comparisons look at the text of the names, not at the addresses
    // of the literals.
    Calls calls() const {
        const std::vector<const char*> names = jvm.calls();
        return Calls(names.begin(), names.end());
    }

    // What must hold after a failed call: seed and tour keep their starting values, and every
    // successful pin has its release. The counts add up over repeated calls, but stay equal if
    // each call is balanced.
    void expectUntouched() {
        EXPECT_EQ(self.seed, 12345);
        EXPECT_EQ(tour.values, std::vector<jint>(6, -7));
        EXPECT_EQ(distances.pins, distances.releases);
        EXPECT_EQ(tour.pins, tour.releases);
    }

    FakeJvm jvm;
    FakeJvm::Object self{true, 12345};
    FakeJvm::Array<jdouble> distances{{0, 3, 4, 2, 7, 5, 3, 0, 4, 6, 3, 8, 4, 4, 0, 5, 8, 6,
                                       2, 6, 5, 0, 6, 4, 7, 3, 8, 6, 0, 9, 5, 8, 6, 4, 9, 0}};
    FakeJvm::Array<jint> tour{std::vector<jint>(6, -7)};
};

TEST_F(EntryCall, SuccessfulCallPinsRunsAndReleasesInOrder) {
    const jdouble length = call(20, 8);
    EXPECT_EQ(jvm.pendingException(), nullptr);
    EXPECT_EQ(length, 18.0);
    EXPECT_EQ(tour.values, (std::vector<jint>{4, 1, 0, 3, 5, 2}));
    EXPECT_EQ(self.seed, 3010035782);
    EXPECT_EQ(calls(),
              (Calls{"GetObjectClass", "GetFieldID", "GetArrayLength", "GetArrayLength",
                     "GetDoubleArrayElements", "GetIntArrayElements", "GetLongField",
                     "SetLongField", "ReleaseDoubleArrayElements", "ReleaseIntArrayElements"}));
    // The library never writes distances: nothing is copied back over the Java array.
    EXPECT_EQ(distances.lastMode, JNI_ABORT);
    // Mode 0 copies the buffer back, without which tour.values would still hold -7.
    EXPECT_EQ(tour.lastMode, 0);
}

// False under a memory checker that supplies its own operator new.
bool allocationFailuresCanBeInjected() {
    // With a budget of 0 the probe below must throw if operator new is the counting one; otherwise
    // it succeeds and allocationFailed stays false.
    failAllocationAfter(0);
    try {
        // Through a volatile pointer, so that the pair is not elided.
        int* volatile probe = new int(0);
        delete probe;
    } catch (const std::bad_alloc&) {
    }
    stopFailingAllocations();
    return allocationFailed();
}

TEST_F(EntryCall, FailedAllocationAnywhereRaisesOutOfMemoryAndLeaksNothing) {
    if (!allocationFailuresCanBeInjected()) {
        GTEST_SKIP() << "operator new is not this test's own";
    }
    std::size_t failurePoints = 0;
    // Round 0 fails the first allocation of the call, round 1 the second, and so on, until a call
    // finishes with budget to spare. Failed rounds leave the seed at 12345, so each round starts
    // from the same state.
    for (std::size_t successes = 0;; ++successes) {
        jvm.clearException();
        // The count covers the whole program, the test framework included, so only the difference
        // across the call tells of a leak.
        const std::size_t liveBefore = liveAllocations();
        failAllocationAfter(successes);
        const jdouble result = call();
        // Disarmed before anything else runs, since the test's own strings and checks allocate too
        // and would spend the remaining budget.
        stopFailingAllocations();
        const std::size_t liveAfter = liveAllocations();
        if (!allocationFailed()) {
            EXPECT_EQ(jvm.pendingException(), nullptr);
            break;
        }
        ++failurePoints;
        SCOPED_TRACE("allocation " + std::to_string(successes) + " fails");
        EXPECT_EQ(result, -1.0);
        ASSERT_NE(jvm.pendingException(), nullptr);
        EXPECT_STREQ(jvm.pendingException(), "java/lang/OutOfMemoryError");
        EXPECT_EQ(liveAfter, liveBefore);
        expectUntouched();
    }
    // Guards against a loop that ended early and tested little: at least 11 allocations must have
    // been failed.
    EXPECT_GT(failurePoints, 10u);
}

TEST_F(EntryCall, NullFromPinningDistancesLeavesTheJvmErrorPending) {
    distances.failPin = true;
    EXPECT_EQ(call(), -1.0);
    EXPECT_STREQ(jvm.pendingException(), "java/lang/OutOfMemoryError");
    // Distances are pinned first, so after their failure the tour must not be tried, and there is
    // no buffer to release.
    EXPECT_EQ(tour.pins, 0);
    EXPECT_EQ(distances.releases, 0);
    expectUntouched();
}

TEST_F(EntryCall, NullFromPinningTourReleasesDistances) {
    tour.failPin = true;
    EXPECT_EQ(call(), -1.0);
    EXPECT_STREQ(jvm.pendingException(), "java/lang/OutOfMemoryError");
    EXPECT_EQ(distances.pins, 1);
    EXPECT_EQ(distances.releases, 1);
    // The release after a failed call must also discard the copy, not write it back.
    EXPECT_EQ(distances.lastMode, JNI_ABORT);
    expectUntouched();
}

TEST_F(EntryCall, MissingSeedFieldEndsTheCallBeforeAnythingIsPinned) {
    self.hasSeed = false;
    EXPECT_EQ(call(), -1.0);
    EXPECT_STREQ(jvm.pendingException(), "java/lang/NoSuchFieldError");
    // The exact list also shows that the entry makes no further JNI call while the exception is
    // pending.
    EXPECT_EQ(calls(), (Calls{"GetObjectClass", "GetFieldID"}));
    EXPECT_EQ(distances.pins, 0);
}

// Without an object the entry returns -1.0 and raises no exception, since that too would need JNI
// calls. The arrays are null as well, so the object must be checked before they are used.
TEST(EntryCallWithoutObject, NullCallingObjectCallsNoJniFunction) {
    FakeJvm jvm;
    EXPECT_EQ(Java_velmora_bioinfo_kestro_AntColonyJNI_findBestTour(
                  jvm.env(), nullptr, 1, 5, 0.5, 10, 1, 1, 1e-8, 0, 2, nullptr, nullptr),
              -1.0);
    EXPECT_TRUE(jvm.calls().empty());
}

} // namespace
} // namespace kestro::testing

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
