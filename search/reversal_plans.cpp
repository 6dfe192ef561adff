/*
 * Builds a table of shortest reversal sequences once and answers lookups from it. For each number
 * of segments, a breadth-first search starts at the identity order and tries every run of places,
 * storing under the key of each new order the sequence that first reached it. A lookup computes
 * its key with the same function, so a change to the key changes both sides together.
 */
#include "reversal_plans.h"

#include <array>
#include <deque>
#include <utility>

namespace kestro::search {

namespace {

// The base of the digits of a key, one digit a signed segment.
constexpr std::int32_t base = 2 * ReversalPlans::mostSegments + 1;

using Order = std::array<std::int32_t, ReversalPlans::mostSegments>;
// Per key of an order, its plan: pairs (first, last) of places reversed.
using PlansOfCount = std::vector<std::vector<std::int32_t>>;

// Each signed segment as a digit of base 2 * mostSegments + 1.
std::int32_t keyOf(const std::int32_t* order, std::int32_t count) {
    // Adding mostSegments maps -5 ... 5 to the digits 0 ... 10. In base 11 the order (2, -1) has
    // the digits 7 and 4, so its key is 7 * 11 + 4 = 81.
    std::int32_t key = 0;
    for (std::int32_t s = 0; s < count; s++) {
        key = key * base + order[s] + ReversalPlans::mostSegments;
    }
    return key;
}

Order reversed(const Order& order, std::int32_t first, std::int32_t last) {
    Order reached = order;
    for (std::int32_t k = first; k <= last; k++) {
        // Reversing a run also turns each segment in it around, hence the sign: places 0 to 1 of
        // (1, 2, 3) give (-2, -1, 3).
        reached[k] = -order[first + last - k];
    }
    return reached;
}

// Breadth-first search over the signed orders of `count` segments.
PlansOfCount search(std::int32_t count) {
    std::int32_t keys = 1;
    for (std::int32_t s = 0; s < count; s++) {
        keys *= base;
    }
    PlansOfCount plans(static_cast<std::size_t>(keys));
    std::vector<char> found(static_cast<std::size_t>(keys));
    Order identity{};
    for (std::int32_t s = 0; s < count; s++) {
        identity[s] = s + 1;
    }
    found[keyOf(identity.data(), count)] = true;
    std::deque<Order> queue{identity};
    while (!queue.empty()) {
        const Order order = queue.front();
        queue.pop_front();
        const std::int32_t key = keyOf(order.data(), count);
        for (std::int32_t first = 0; first < count; first++) {
            for (std::int32_t last = first; last < count; last++) {
                const Order reached = reversed(order, first, last);
                const std::int32_t reachedKey = keyOf(reached.data(), count);
                if (!found[reachedKey]) {
                    // Each step adds one reversal, so the first plan to reach an order is a
                    // shortest one and later ones are dropped. For (2, 1) it is 1 1, 1 2, 1 1, by
                    // way of (-1, 2) and (-2, 1).
                    found[reachedKey] = true;
                    std::vector<std::int32_t> longer = plans[key];
                    longer.push_back(first + 1);
                    longer.push_back(last + 1);
                    plans[reachedKey] = std::move(longer);
                    queue.push_back(reached);
                }
            }
        }
    }
    return plans;
}

std::vector<PlansOfCount> allPlans() {
    std::vector<PlansOfCount> plans(ReversalPlans::mostSegments + 1);
    for (std::int32_t k = 1; k <= ReversalPlans::mostSegments; k++) {
        // Segment 0 stays in place, so only k - 1 segments are searched; k = 1 gives a single,
        // empty plan.
        plans[k] = search(k - 1);
    }
    return plans;
}

} // namespace

const std::vector<std::int32_t>& ReversalPlans::plan(const std::int32_t* order, std::int32_t k) {
    // Built by the first call, which the language makes thread-safe, and kept until the program
    // ends, so the returned reference stays valid. The order must hold each of 1 ... k-1 once,
    // with either sign: other keys hold an empty plan, just as the identity does.
    static const std::vector<PlansOfCount> plans = allPlans();
    return plans[k][keyOf(order, k - 1)];
}

} // namespace kestro::search
