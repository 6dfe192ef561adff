#pragma once

#include "reversal_plans.h"
#include "two_level_list.h"

#include <array>
#include <cstdint>

namespace kestro::search {

class MoveJournal;

// A sequential k-opt move on a tour, k up to mostEdges: nodes t1 ... t(2k), removed edges
// t(2j-1)-t(2j) (each a tour edge) and added edges t(2j)-t(2j+1), t(2k+1) being t1.
//
// Whether the exchange leaves a single tour is decided from the order of the removed edges along
// the tour: the segments between them are followed through the added edges, and the move closes
// a tour when this visits all k segments before it comes back. The move is then made as the
// shortest sequence of 2-opt moves that reorders the segments so (ReversalPlans).
//
// The arrays are filled by the search as it builds the move, index 1 first.
class SequentialMove {
  public:
    // The most edges a move exchanges.
    static constexpr std::int32_t mostEdges = ReversalPlans::mostSegments;

    // Sets t(j) and its place from the tour as it is.
    void set(std::int32_t j, std::int32_t node, const TwoLevelList& tour) {
        t[j] = node;
        tKey[j] = tour.sequenceKey(node);
    }

    // Reads t(j)'s place from the tour as it is.
    void readKey(std::int32_t j, const TwoLevelList& tour) { tKey[j] = tour.sequenceKey(t[j]); }

    // Reads the places and directions of t1 ... t(2k) from the tour as it is.
    void read(std::int32_t k, const TwoLevelList& tour);

    // Whether the move of the first k removed edges, closed by the edge t(2k)-t1, leaves a single
    // tour; when it does, make() may make it.
    bool closesTour(std::int32_t k);

    // Makes the move that closesTour has just accepted, by the 2-opt moves of its plan, each
    // recorded in the journal.
    void make(MoveJournal& journal);

    // The nodes t1 ... t(2k), from index 1.
    std::array<std::int32_t, 2 * mostEdges + 1> t{};
    // Their places along the tour (TwoLevelList::sequenceKey), as the tour was.
    std::array<std::int64_t, 2 * mostEdges + 1> tKey{};
    // Per removed edge j, from 1, whether t(2j) follows t(2j-1) in the direction of next.
    std::array<bool, mostEdges + 1> leftIsOdd{};

  private:
    std::int64_t leftKey(std::int32_t j) const {
        return leftIsOdd[j] ? tKey[2 * j - 1] : tKey[2 * j];
    }
    // The end of removed edge j that comes first in the direction of next.
    std::int32_t leftNode(std::int32_t j) const { return leftIsOdd[j] ? t[2 * j - 1] : t[2 * j]; }
    std::int32_t rightNode(std::int32_t j) const { return leftIsOdd[j] ? t[2 * j] : t[2 * j - 1]; }
    std::int32_t segmentEnd(std::int32_t signedSegment, bool first) const;

    // The removed edges in tour order, and the order in which the new tour reads the segments
    // between them (~s for segment s read backwards), filled by closesTour.
    std::array<std::int32_t, mostEdges> edgeAt{};
    std::array<std::int32_t, mostEdges + 1> placeOf{};
    std::array<std::int32_t, mostEdges> newOrder{};
    std::array<std::int32_t, mostEdges> arrangement{};
    std::array<std::int32_t, mostEdges> signedOrder{};
    // The number of removed edges of the move that closesTour last accepted.
    std::int32_t edges = 0;
};

} // namespace kestro::search
