#include "split_mix64.h"
#include "two_level_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <vector>

namespace kestro::search {
namespace {

using Cycle = std::vector<std::int32_t>;

Cycle shuffled(std::int32_t size, SplitMix64& random) {
    Cycle nodes(static_cast<std::size_t>(size));
    std::iota(nodes.begin(), nodes.end(), 0);
    for (std::int32_t k = size - 1; k > 0; k--) {
        std::swap(nodes[k], nodes[random.nextInt(k + 1)]);
    }
    return nodes;
}

std::int32_t position(const Cycle& cycle, std::int32_t node) {
    return static_cast<std::int32_t>(std::find(cycle.begin(), cycle.end(), node) - cycle.begin());
}

std::int32_t size(const Cycle& cycle) {
    return static_cast<std::int32_t>(cycle.size());
}

std::int32_t ahead(const Cycle& cycle, std::int32_t node, std::int32_t steps) {
    return cycle[(position(cycle, node) + steps) % size(cycle)];
}

// Steps from a to b round the cycle in its direction.
std::int32_t stepsTo(const Cycle& cycle, std::int32_t a, std::int32_t b) {
    return (position(cycle, b) - position(cycle, a) + size(cycle)) % size(cycle);
}

// Turns the array round when the list now reads the cycle the other way.
void alignWith(const TwoLevelList& list, Cycle& cycle) {
    if (cycle.size() > 2 && list.next(cycle[0]) != cycle[1]) {
        std::reverse(cycle.begin(), cycle.end());
    }
}

// Reverses the stretch from one node to another in the array's direction.
void reverse(Cycle& cycle, std::int32_t from, std::int32_t to) {
    const std::int32_t n = size(cycle);
    const std::int32_t i = position(cycle, from);
    const std::int32_t stretch = stepsTo(cycle, from, to) + 1;
    for (std::int32_t k = 0; k < stretch / 2; k++) {
        std::swap(cycle[(i + k) % n], cycle[(i + stretch - 1 - k) % n]);
    }
}

bool holdsCycle(const TwoLevelList& list, const Cycle& cycle) {
    const std::int32_t n = size(cycle);
    for (std::int32_t k = 0; k < n; k++) {
        const std::int32_t after = cycle[(k + 1) % n];
        const std::int32_t before = cycle[(k + n - 1) % n];
        const std::int32_t next = list.next(cycle[k]);
        const std::int32_t previous = list.previous(cycle[k]);
        if (!((next == after && previous == before) || (next == before && previous == after))) {
            return false;
        }
    }
    return true;
}

// Whether b lies on the way from a to c in the direction of next, by the sequence keys.
bool keysPutBetween(const TwoLevelList& list, std::int32_t a, std::int32_t b, std::int32_t c) {
    const std::int64_t ka = list.sequenceKey(a);
    const std::int64_t kb = list.sequenceKey(b);
    const std::int64_t kc = list.sequenceKey(c);
    return ka <= kc ? ka <= kb && kb <= kc : kb >= ka || kb <= kc;
}

class TwoLevelListTest : public testing::TestWithParam<std::int32_t> {};

// Random reversals and 2-opt moves, long and short, against a plain array of the cycle: after
// each one the list must hold the same cycle, and the sequence keys must order the nodes round
// it as the array read in the list's direction does. Sizes from one segment to many, with
// segments growing until the list evens them out.
TEST_P(TwoLevelListTest, EveryReversalGivesTheCycleOfAnArray) {
    const std::int32_t n = GetParam();
    SplitMix64 random(static_cast<std::uint64_t>(n));
    Cycle cycle = shuffled(n, random);
    TwoLevelList list(cycle);
    for (std::int32_t move = 0; move < 3000; move++) {
        alignWith(list, cycle);
        const std::int32_t from = cycle[random.nextInt(n)];
        const std::int32_t to = random.nextInt(4) == 0
                                    ? ahead(cycle, from, random.nextInt(std::min(n, 12)))
                                    : cycle[random.nextInt(n)];
        if (random.nextInt(2) == 0 || n < 4) {
            list.reverse(from, to);
            reverse(cycle, from, to);
        } else {
            const std::int32_t b = ahead(cycle, from, 1);
            const std::int32_t d = ahead(cycle, to, 1);
            if (from == to || b == to || from == d) {
                continue;
            }
            if (random.nextInt(2) == 0) {
                list.twoOptMove(b, from, d, to);
            } else {
                list.twoOptMove(from, b, to, d);
            }
            reverse(cycle, b, to);
        }
        ASSERT_TRUE(holdsCycle(list, cycle)) << "after move " << move;
        alignWith(list, cycle);
        for (std::int32_t check = 0; check < 5; check++) {
            const std::int32_t x = cycle[random.nextInt(n)];
            const std::int32_t y = cycle[random.nextInt(n)];
            const std::int32_t z = cycle[random.nextInt(n)];
            ASSERT_EQ(stepsTo(cycle, x, y) <= stepsTo(cycle, x, z), keysPutBetween(list, x, y, z))
                << "after move " << move;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, TwoLevelListTest,
                         testing::Values(1, 2, 3, 5, 9, 17, 64, 65, 300, 2000));

} // namespace
} // namespace kestro::search
