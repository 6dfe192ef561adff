#pragma once

#include <cstdint>
#include <vector>

namespace kestro::search {

class CandidateSet;
class LinKernighan;
class MoveJournal;
class SearchGraph;
class TwoLevelList;

// The repair of a wrong order of clusters, which a Lin–Kernighan descent leaves: its moves join
// candidates, near nodes, so they do not reconnect the long edges between clusters. The tour is
// cut at its longest free edges and at the joint's, SegmentOrder reorders the pieces and turns
// them round where that shortens the tour, and the search then repairs the entries and exits of
// the moved pieces, in turn while reordering pays.
//
// A better order of the clusters is often longer until the search has moved the pieces' ends.
// So where reordering paid, the order that is best by the cheapest candidate edges between the
// pieces is then laid out and repaired by the search, and undone unless the search leaves the
// tour shorter than it was (LinKernighan::isTaken on the reordering's gain and the search's
// together). Where reordering did not pay, as on tours without clusters, that seldom pays for
// its time.
//
// No fixed edge is cut, so fixed ends stay fixed and an asymmetric matrix's entries stay beside
// their exits; no move joins two entries or two exits. Nothing is drawn at random but from a
// fixed seed.
class SegmentReordering {
  public:
    // The cuts besides the joint's, per square root of the tour's free edges.
    static constexpr double cutsPerRoot = 2.0;
    // The double bridges of SegmentOrder::estimatedOptimum.
    static constexpr std::int32_t estimateKicks = 10;

    SegmentReordering(const SearchGraph& graph, const CandidateSet& candidates)
        : graph(graph), candidates(candidates) {}

    // Cuts the tour at the joint's free edges and its longest other free edges of finite cost
    // and improves the order and orientation of the pieces. When that shortens the tour, lays it
    // out anew and returns the nodes at the joins it made, in the tour's order; otherwise leaves
    // it as it is and returns none.
    std::vector<std::int32_t> reorder(TwoLevelList& tour) const;

    // Reorders the tour's pieces and lets the search repair them, in turn while that pays, then,
    // if it paid, tries the estimated optimum of their order and goes on from it if it pays.
    // Clears the journal, whose moves the new layouts of the tour invalidate.
    void alternate(TwoLevelList& tour, MoveJournal& journal, LinKernighan& search) const;

  private:
    // The tour read from the joint, and its pieces: piece k runs from order[firsts[k]] to
    // order[cuts[k]], entered by ends[2k] and left by ends[2k + 1].
    struct Pieces {
        std::vector<std::int32_t> order;
        std::vector<std::int32_t> cuts;
        std::vector<std::int32_t> firsts;
        std::vector<std::int32_t> ends;
    };

    bool reorderWhileShorter(TwoLevelList& tour, MoveJournal& journal, LinKernighan& search) const;
    bool tryEstimatedOptimum(TwoLevelList& tour, MoveJournal& journal, LinKernighan& search) const;
    Pieces cut(const TwoLevelList& tour) const;
    std::vector<std::int32_t> cutsOf(const std::vector<std::int32_t>& order) const;
    std::vector<double> nearestJoins(const Pieces& pieces) const;
    std::vector<std::int32_t> layOut(const Pieces& pieces,
                                     const std::vector<std::int32_t>& arrangement,
                                     TwoLevelList& tour) const;

    const SearchGraph& graph;
    const CandidateSet& candidates;
};

} // namespace kestro::search
