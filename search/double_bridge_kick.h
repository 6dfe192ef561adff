#pragma once

#include "move_journal.h"
#include "split_mix64.h"
#include "two_level_list.h"

#include <array>
#include <cstdint>

namespace kestro::search {

class SearchGraph;

// A segment-local double bridge: four edges of the tour close together, a1-b1 ... a4-b4 in order,
// are replaced by a1-b3, a4-b2, a3-b1 and a2-b4, which reorders the three short segments between
// them without turning any round (A B C D becomes A D C B). No sequential exchange of the same
// four edges undoes it. The first edge is drawn at random, the other three among the next window
// edges the tour may lose, so the kick changes one small neighbourhood.
class DoubleBridgeKick {
  public:
    // How many edges after the first the other three are drawn from.
    static constexpr std::int32_t window = 100;

    DoubleBridgeKick(const SearchGraph& graph, TwoLevelList& tour, MoveJournal& journal)
        : graph(graph), tour(tour), journal(journal) {}

    // Whether the tour has the four free edges a kick removes: n of at least 3, or more with
    // fixed ends.
    static bool fits(const SearchGraph& graph);

    // Makes a kick drawn from random and returns the eight nodes at its edges, a1 b1 ... a4 b4.
    const std::array<std::int32_t, 8>& kick(SplitMix64& random);

    // The last kick's gain: the costs of the edges it removed less those it added.
    double gain() const { return gainSum; }
    // The summed magnitudes of those costs.
    double scale() const { return scaleSum; }
    // Whether one of those costs was infinite.
    bool hadInfiniteTerm() const { return infiniteTerm; }

  private:
    void exchange(std::int32_t u, std::int32_t v, bool removed);

    const SearchGraph& graph;
    TwoLevelList& tour;
    MoveJournal& journal;
    std::array<std::int32_t, window> candidates{};
    std::array<std::int32_t, 8> ends{};
    double gainSum = 0.0;
    double scaleSum = 0.0;
    bool infiniteTerm = false;
};

} // namespace kestro::search
