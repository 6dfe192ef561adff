/*
 * Picks four removable edges near each other on the tour and exchanges them through four
 * journalled moves. The costs are summed before the tour changes, and the gain, scale and infinity
 * flag stay readable until the next kick. A kick needs fits() to hold: the first walk must meet a
 * free edge, and the draws need three more.
 */
#include "double_bridge_kick.h"

#include "search_graph.h"

#include <algorithm>
#include <cmath>

namespace kestro::search {

bool DoubleBridgeKick::fits(const SearchGraph& graph) {
    return graph.freeEdges() >= 4;
}

const std::array<std::int32_t, 8>& DoubleBridgeKick::kick(SplitMix64& random) {
    std::int32_t a1 = random.nextInt(tour.size());
    while (graph.isFixed(a1, tour.next(a1))) {
        a1 = tour.next(a1);
    }
    std::int32_t count = 0;
    // Stopping at a1 keeps its own edge from being drawn twice. Fixed edges are passed over
    // without using up the window.
    for (std::int32_t node = tour.next(a1); node != a1 && count < window; node = tour.next(node)) {
        if (!graph.isFixed(node, tour.next(node))) {
            candidates[count++] = node;
        }
    }
    const std::int32_t first = random.nextInt(count);
    std::int32_t second = random.nextInt(count - 1);
    std::int32_t third = random.nextInt(count - 2);
    // Shifting past earlier picks keeps the three distinct. With count 5 and draws 1, 1, 1, second
    // becomes 2, and third goes to 2 and then 3.
    second += second >= first ? 1 : 0;
    const std::int32_t low = std::min(first, second);
    const std::int32_t high = std::max(first, second);
    third += third >= low ? 1 : 0;
    third += third >= high ? 1 : 0;
    std::array<std::int32_t, 3> picks{first, second, third};
    std::sort(picks.begin(), picks.end());
    const std::int32_t a2 = candidates[picks[0]];
    const std::int32_t a3 = candidates[picks[1]];
    const std::int32_t a4 = candidates[picks[2]];
    const std::int32_t b1 = tour.next(a1);
    const std::int32_t b2 = tour.next(a2);
    const std::int32_t b3 = tour.next(a3);
    const std::int32_t b4 = tour.next(a4);
    gainSum = 0.0;
    scaleSum = 0.0;
    infiniteTerm = false;
    exchange(a1, b1, true);
    exchange(a2, b2, true);
    exchange(a3, b3, true);
    exchange(a4, b4, true);
    exchange(a1, b3, false);
    exchange(a4, b2, false);
    exchange(a3, b1, false);
    exchange(a2, b4, false);
    journal.move(a1, b1, a4, b4);
    journal.move(a1, a4, b3, a3);
    journal.move(a4, a3, b2, a2);
    journal.move(a3, a2, b1, b4);
    ends = {a1, b1, a2, b2, a3, b3, a4, b4};
    return ends;
}

void DoubleBridgeKick::exchange(std::int32_t u, std::int32_t v, bool removed) {
    const double c = graph.cost(u, v);
    gainSum = removed ? gainSum + c : gainSum - c;
    scaleSum += std::fabs(c);
    // The flag is kept apart because scaleSum can also overflow to infinity from finite costs.
    infiniteTerm = infiniteTerm || std::isinf(c);
}

} // namespace kestro::search
