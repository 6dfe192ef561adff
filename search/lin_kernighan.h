#pragma once

#include "move_journal.h"
#include "sequential_move.h"
#include "two_level_list.h"
#include "work_queue.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace kestro::search {

class CandidateSet;
class SearchGraph;

// The Lin–Kernighan search: sequential exchanges of variable depth, each level a sequential k-opt
// move (k up to mostEdges), tried from every node whose don't-look bit is off (the nodes in the
// queue).
//
// From a node t1 and a tour neighbour t2, a level removes the edge t1-t2 and then, edge by edge,
// adds an edge from the free end t(2i) to one of its candidates t(2i+1) and removes an edge
// t(2i+1)-t(2i+2), so that joining the last node to t1 may close a tour again. When a closed tour
// is shorter, the move is made and the search goes on from the queue. Otherwise the full k-opt
// move of largest partial gain is made tentatively, its last node becomes the free end of the
// next level, and the chain goes one level deeper, up to a depth limit; a chain that finds
// nothing is undone. Every added edge must leave a positive partial gain, no edge the chain
// removed comes back and no edge it added goes again (the closing edge of a tentative level
// excepted, which the next level removes first). A node loses at most its two edges of the tour
// the chain began with, and gains at most two, so two marks a node record them.
//
// A move is taken only when it shortens the tour for certain (see isTaken): its gain, summed from
// the costs of the edges it removes and adds, exceeds roundingMargin times the finite sum of
// their magnitudes, or is +infinity because of an infinite cost among them (a sum that overflows
// does not count). Each move then shortens the tour exactly, or removes a +infinity step or adds
// a -infinity one and none of the other sign (that would make the gain NaN), so the search ends
// on every matrix.
class LinKernighan {
  public:
    // The most edges a level exchanges.
    static constexpr std::int32_t mostEdges = SequentialMove::mostEdges;
    // The most levels in one chain.
    static constexpr std::int32_t depthLimit = 12;
    // The most candidates tried for each added edge of a level.
    static constexpr std::int32_t breadth = 5;
    // A gain must exceed this share of the summed magnitudes of its terms: far above the rounding
    // error of any sum this search forms.
    static constexpr double roundingMargin = 1e-12;

    LinKernighan(const SearchGraph& graph, const CandidateSet& candidates, TwoLevelList& tour,
                 MoveJournal& journal);

    // Lets the levels exchange at most `edges` edges, 2 ... mostEdges.
    void useMoves(std::int32_t edges) { moveSize = edges; }

    // Turns every node's don't-look bit off, in the order of the tour from start.
    void queueAll(std::int32_t start);

    // Turns the node's don't-look bit off.
    void queue(std::int32_t node) { work.add(node); }

    // Makes improving moves from the queued nodes until none is left; adds the gains of the
    // moves made to gainSum() and the magnitudes of their terms to scaleSum().
    void optimise();

    // The summed gains of the moves made since the last resetGains().
    double gainSum() const { return gains; }
    // The summed magnitudes of the terms of those gains.
    double scaleSum() const { return scales; }
    // Whether one of those terms was infinite.
    bool gainsHadInfiniteTerm() const { return gainsInfinite; }

    void resetGains() {
        gains = 0.0;
        scales = 0.0;
        gainsInfinite = false;
    }

    // Whether a gain, of terms of the given summed magnitude, shortens a tour for certain: it
    // clears the rounding of its sum, or it is +infinity and an infinite term made it so (an
    // overflowing sum of finite terms does not count). With no infinite term and no overflow
    // this is the gain clearing the rounding margin alone.
    static bool isTaken(double gain, double scale, bool infiniteTerm) {
        if (std::isfinite(scale)) {
            return gain > roundingMargin * scale;
        }
        return gain == std::numeric_limits<double>::infinity() && infiniteTerm;
    }

  private:
    // The edges a chain removed from a node (at most two) and added to it, valid while stamp ==
    // chain (which wraps round, as it may in a long search); kept together, as they are read
    // together.
    struct Marks {
        std::uint32_t stamp;
        std::int32_t removed1;
        std::int32_t removed2;
        std::int32_t added1;
        std::int32_t added2;
    };
    bool improveFrom(std::int32_t t1);
    bool chainFrom(std::int32_t t1, std::int32_t t2);
    void makeTentative();
    bool searchLevel(std::int32_t t1, std::int32_t t2, double gain, double scale);
    bool extend(std::int32_t i, double gain, double scale);
    bool tryClosing(std::int32_t k, double gain, double scale);
    bool levelHasInfiniteTerm(std::int32_t k) const;
    bool readKeyAndCloses(std::int32_t k);
    bool mayKeep(double gain) const { return gain > 0 && (!hasBest || gain > bestGain); }
    void keep(double gain, double scale);
    void make(std::int32_t k);
    void touch(std::int32_t node) { touched[touchedCount++] = node; }
    void markRemoved(std::int32_t u, std::int32_t v);
    void markAdded(std::int32_t u, std::int32_t v);
    Marks& marksOf(std::int32_t u);
    bool isRemoved(std::int32_t u, std::int32_t v) const {
        const Marks& at = marks[u];
        return at.stamp == chain && (at.removed1 == v || at.removed2 == v);
    }
    bool isAdded(std::int32_t u, std::int32_t v) const {
        const Marks& at = marks[u];
        return at.stamp == chain && (at.added1 == v || at.added2 == v);
    }
    bool isAddedInMove(std::int32_t u, std::int32_t v, std::int32_t i) const;
    bool isRemovedInMove(std::int32_t u, std::int32_t v, std::int32_t i) const;

    const SearchGraph& graph;
    const CandidateSet& candidates;
    TwoLevelList& tour;
    MoveJournal& journal;
    WorkQueue work;

    std::vector<Marks> marks;
    std::uint32_t chain = 0;
    // Whether a term of the chain's tentative levels was infinite.
    bool chainInfinite = false;

    std::vector<std::int32_t> touched;
    std::int32_t touchedCount = 0;

    // The move of the level being searched.
    SequentialMove move;
    // The tour neighbours of t1 while a level is searched, which no closing joins it to.
    std::int32_t t1Next = 0;
    std::int32_t t1Previous = 0;
    // How often each node is among t1 ... t(2i) of the move being built.
    std::vector<std::int32_t> inMove;

    // The full move of largest partial gain found by the last level's search.
    std::array<std::int32_t, 2 * mostEdges + 1> bestT{};
    bool hasBest = false;
    double bestGain = 0.0;
    double bestScale = 0.0;

    // The edges a level exchanges, at most.
    std::int32_t moveSize = mostEdges;
    // The edges of the move made last.
    std::int32_t madeEdges = 0;

    double gains = 0.0;
    double scales = 0.0;
    bool gainsInfinite = false;
};

} // namespace kestro::search
