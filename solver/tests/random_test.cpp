/*
 * Checks Random's integer and real draws against known MT19937 outputs, and that generators do not
 * affect one another. It also checks the scriptedRandom helper, which plants chosen outputs in a
 * generator's state.
 */
#include "random.h"
#include "scripted_random.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace kestro {
namespace {

// Builds a new generator on each call, so the values start at the seed's first output.
std::vector<std::uint32_t> firstInts(std::uint32_t seed, int count) {
    Random random(seed);
    std::vector<std::uint32_t> values;
    for (int i = 0; i < count; ++i) {
        values.push_back(random.nextInt());
    }
    return values;
}

struct ReferenceStart {
    std::uint32_t seed;
    std::vector<std::uint32_t> outputs;
};

TEST(RandomTest, MatchesReferenceOutputs) {
    const ReferenceStart cases[] = {
        {5489u, {3499211612u, 581869302u, 3890346734u, 3586334585u, 545404204u}},
        {0u, {2357136044u, 2546248239u, 3071714933u}},
        {4294967295u, {419326371u, 479346978u, 3918654476u}},
    };
    for (const ReferenceStart& c : cases) {
        EXPECT_EQ(firstInts(c.seed, static_cast<int>(c.outputs.size())), c.outputs) << c.seed;
    }
}

TEST(RandomTest, BlockBoundariesAndLongRun) {
    const std::vector<std::uint32_t> values = firstInts(5489u, 10000);
    // MT19937 makes its state 624 words at a time: index 623 is the last output of the first
    // block, 624 the first of the next.
    EXPECT_EQ(values[623], 4020325887u);
    EXPECT_EQ(values[624], 4178893912u);
    EXPECT_EQ(values[9999], 4123659995u);
}

TEST(RandomTest, IntAndRealShareOneStream) {
    Random random(5489u);
    EXPECT_EQ(random.nextInt(), 3499211612u);
    // A real draw uses up one integer output and divides it by 2^32, which is exact in a double,
    // so plain equality holds.
    EXPECT_EQ(random.nextReal(), 581869302.0 / 4294967296.0);

    Random fresh(5489u);
    EXPECT_EQ(fresh.nextReal(), 0.814723691903054714202880859375);
}

TEST(RandomTest, RealDrawCoversZeroToJustBelowOne) {
    const std::unique_ptr<Random> random = testing::scriptedRandom({0u, 0xffffffffu});
    EXPECT_EQ(random->nextReal(), 0.0);
    // The largest output gives 1 - 2^-32, so a draw never reaches 1.
    EXPECT_EQ(random->nextReal(), 0.99999999976716935634613037109375);
}

TEST(RandomTest, ScriptedStreamReplaysTheOutputsGiven) {
    const std::unique_ptr<Random> random = testing::scriptedRandom({3499211612u, 7u, 1288490188u});
    EXPECT_EQ(random->nextInt(), 3499211612u);
    EXPECT_EQ(random->nextInt(), 7u);
    EXPECT_EQ(random->nextInt(), 1288490188u);
}

TEST(RandomTest, EqualSeedsGiveIndependentEqualStreams) {
    Random first(42u);
    Random second(42u);
    first.nextInt();
    first.nextInt();
    Random third(42u);
    // If generators shared state, these would be successive outputs of one stream and differ.
    EXPECT_EQ(second.nextInt(), third.nextInt());
}

} // namespace
} // namespace kestro
