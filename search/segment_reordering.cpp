/*
 * Improves a tour by cutting it into pieces, putting whole pieces in a better order with
 * SegmentOrder, and letting the Lin–Kernighan search improve from the nodes at the changed joins.
 * Rounds with a certain gain repeat until none is found; then one order that is better by estimate
 * alone may be tried and undone. Every round cuts the tour afresh, and its positions index the
 * order read at that cut, not the live tour.
 */
#include "segment_reordering.h"

#include "candidate_set.h"
#include "lin_kernighan.h"
#include "move_journal.h"
#include "search_graph.h"
#include "segment_order.h"
#include "two_level_list.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kestro::search {

namespace {

// Whether the ends a and b of SegmentOrder's m pieces were joined in the tour it was given: the
// exit of a piece and the entry of the next.
bool wereJoined(std::int32_t a, std::int32_t b, std::int32_t m) {
    // Two ends were joined if one is odd, the exit 2s + 1, and the other is the entry of piece s +
    // 1, wrapping at m. With m = 4, ends 3 and 4 match, as do 7 and 0. Two even ends fail the
    // first test, and two odd ends the second, since an entry is even.
    const std::int32_t exit = (a & 1) == 1 ? a : b;
    const std::int32_t entry = a + b - exit;
    return (exit & 1) == 1 && entry == 2 * ((exit / 2 + 1) % m);
}

// Queues the nodes for the search and lets it improve from them.
void repair(const std::vector<std::int32_t>& nodes, LinKernighan& search, MoveJournal& journal) {
    for (const std::int32_t node : nodes) {
        search.queue(node);
    }
    search.optimise();
    journal.clear();
}

} // namespace

void SegmentReordering::alternate(TwoLevelList& tour, MoveJournal& journal,
                                  LinKernighan& search) const {
    journal.clear();
    // The estimated order is tried at most once per call, and only after a round has changed the
    // tour. If it is kept, the tour is new, so the certain rounds run again.
    if (reorderWhileShorter(tour, journal, search) && tryEstimatedOptimum(tour, journal, search)) {
        reorderWhileShorter(tour, journal, search);
    }
}

std::vector<std::int32_t> SegmentReordering::reorder(TwoLevelList& tour) const {
    const Pieces pieces = cut(tour);
    // SegmentOrder needs at least 3 pieces. An empty result tells the caller that the tour is
    // untouched, which is what ends its loop.
    if (pieces.cuts.size() < 3) {
        return {};
    }
    SegmentOrder order(graph, pieces.ends);
    if (!order.improve()) {
        return {};
    }
    return layOut(pieces, order.arrangement(), tour);
}

// Returns whether any reordering was made.
bool SegmentReordering::reorderWhileShorter(TwoLevelList& tour, MoveJournal& journal,
                                            LinKernighan& search) const {
    bool reordered = false;
    for (std::vector<std::int32_t> joined = reorder(tour); !joined.empty();
         joined = reorder(tour)) {
        repair(joined, search, journal);
        reordered = true;
    }
    return reordered;
}

// Lays out the estimated optimum of the pieces' order and lets the search repair it; keeps it
// when the search leaves the tour shorter than it was, and puts the tour back otherwise.
bool SegmentReordering::tryEstimatedOptimum(TwoLevelList& tour, MoveJournal& journal,
                                            LinKernighan& search) const {
    const Pieces pieces = cut(tour);
    if (pieces.cuts.size() < 3) {
        return false;
    }
    SegmentOrder order(graph, pieces.ends, nearestJoins(pieces));
    const SegmentOrder::Reordering optimum = order.estimatedOptimum(estimateKicks);
    // estimatedOptimum leaves the present order in place, so arrangement() is still the order of
    // the cuts; an equal result leaves nothing to try.
    if (optimum.entries == order.arrangement()) {
        return false;
    }
    // The sums must cover this repair alone, since they are added to the gain of the layout below.
    search.resetGains();
    repair(layOut(pieces, optimum.entries, tour), search, journal);
    // The layout's own gain may be negative: a layout that loses 5 followed by a repair that gains
    // 8 is a net gain of 3. The scales are added too, so that the rounding margin covers the terms
    // of both steps.
    if (LinKernighan::isTaken(optimum.gain + search.gainSum(), optimum.scale + search.scaleSum(),
                              search.gainsHadInfiniteTerm())) {
        return true;
    }
    // Rebuilding from the order read before the layout undoes the layout and the repair together.
    tour = TwoLevelList(pieces.order);
    return false;
}

SegmentReordering::Pieces SegmentReordering::cut(const TwoLevelList& tour) const {
    Pieces pieces;
    pieces.order = tour.orderFrom(graph.pathStart());
    pieces.cuts = cutsOf(pieces.order);
    const auto m = static_cast<std::int32_t>(pieces.cuts.size());
    const auto size = static_cast<std::int32_t>(pieces.order.size());
    pieces.firsts.resize(static_cast<std::size_t>(m));
    pieces.ends.resize(2 * static_cast<std::size_t>(m));
    for (std::int32_t k = 0; k < m; k++) {
        // Piece k runs from the node after the previous cut to its own cut, so piece 0 follows the
        // last cut and may wrap past the end. In a tour of 10 with cuts 2, 5 and 8, the firsts are
        // 9, 3 and 6, and piece 0 holds positions 9, 0, 1 and 2.
        pieces.firsts[k] = (pieces.cuts[k > 0 ? k - 1 : m - 1] + 1) % size;
        pieces.ends[2 * k] = pieces.order[pieces.firsts[k]];
        pieces.ends[2 * k + 1] = pieces.order[pieces.cuts[k]];
    }
    return pieces;
}

// Cut c is the edge from order[c] to the node after it; the cuts are returned in order.
std::vector<std::int32_t> SegmentReordering::cutsOf(const std::vector<std::int32_t>& order) const {
    const auto size = static_cast<std::int32_t>(order.size());
    const auto costOf = [&](std::int32_t c) {
        return graph.cost(order[c], order[c + 1 < size ? c + 1 : 0]);
    };
    std::vector<std::int32_t> cuts;
    std::vector<std::int32_t> longest;
    for (std::int32_t c = 0; c < size; c++) {
        const std::int32_t u = order[c];
        const std::int32_t v = order[c + 1 < size ? c + 1 : 0];
        // A fixed edge is never cut, even beside a joint, so it stays inside one piece in every
        // order.
        if (graph.isFixed(u, v)) {
            continue;
        }
        // Edges at a joint are cut without competing on length, and they do not count towards the
        // wanted number.
        if (graph.isJoint(u) || graph.isJoint(v)) {
            cuts.push_back(c);
        } else if (std::isfinite(costOf(c))) {
            longest.push_back(c);
        }
    }
    // SegmentOrder keeps a cost for every pair of ends, so a number of pieces that grows with the
    // square root of the free edges keeps that table's growth about linear.
    const auto wanted = static_cast<std::size_t>(
        std::ceil(cutsPerRoot * std::sqrt(static_cast<double>(graph.freeEdges()))));
    if (longest.size() > wanted) {
        std::nth_element(longest.begin(), longest.begin() + static_cast<std::ptrdiff_t>(wanted),
                         longest.end(), [&](std::int32_t a, std::int32_t b) {
                             // Longer edges come first, and the lower position wins a tie, so the
                             // chosen set does not depend on how the selection shuffles equal
                             // costs.
                             const double ca = costOf(a);
                             const double cb = costOf(b);
                             return ca > cb || (ca == cb && a < b);
                         });
        longest.resize(wanted);
    }
    cuts.insert(cuts.end(), longest.begin(), longest.end());
    // The selection leaves positions out of order, and cut() takes each piece's start from the cut
    // before it.
    std::sort(cuts.begin(), cuts.end());
    return cuts;
}

// The least cost of a candidate edge between every two pieces, +infinity where none joins them.
std::vector<double> SegmentReordering::nearestJoins(const Pieces& pieces) const {
    const auto m = static_cast<std::int32_t>(pieces.cuts.size());
    const std::int32_t size = graph.size();
    std::vector<std::int32_t> pieceOf(static_cast<std::size_t>(size));
    for (std::int32_t k = 0; k < m; k++) {
        for (std::int32_t c = pieces.firsts[k];; c = c + 1 < size ? c + 1 : 0) {
            pieceOf[pieces.order[c]] = k;
            // The test follows the marking because the cut's node belongs to the piece, and a
            // piece of one node starts at its cut. Comparing for equality also suits a piece that
            // wraps.
            if (c == pieces.cuts[k]) {
                break;
            }
        }
    }
    std::vector<double> nearest(static_cast<std::size_t>(m) * m,
                                std::numeric_limits<double>::infinity());
    for (std::int32_t u = 0; u < size; u++) {
        for (std::int32_t k = 0; k < candidates.count(u); k++) {
            const std::int32_t a = pieceOf[u];
            const std::int32_t b = pieceOf[candidates.node(u, k)];
            const double cost = candidates.cost(u, k);
            if (a != b && std::isfinite(cost)) {
                // Both directions are lowered because u may list a node that does not list u,
                // while a join can be used either way round.
                double& ab = nearest[static_cast<std::size_t>(a) * m + b];
                double& ba = nearest[static_cast<std::size_t>(b) * m + a];
                ab = std::min(ab, cost);
                ba = std::min(ba, cost);
            }
        }
    }
    return nearest;
}

// Lays the tour out in the pieces' new order; returns the nodes at the joins that changed.
std::vector<std::int32_t> SegmentReordering::layOut(const Pieces& pieces,
                                                    const std::vector<std::int32_t>& arrangement,
                                                    TwoLevelList& tour) const {
    const auto m = static_cast<std::int32_t>(arrangement.size());
    const auto size = static_cast<std::int32_t>(pieces.order.size());
    std::vector<std::int32_t> reordered;
    reordered.reserve(pieces.order.size());
    std::vector<std::int32_t> joined;
    for (std::int32_t p = 0; p < m; p++) {
        const std::int32_t entry = arrangement[p];
        const std::int32_t k = entry / 2;
        const std::int32_t first = pieces.firsts[k];
        const std::int32_t last = pieces.cuts[k];
        // The length holds for wrapped pieces too: with size 10, first 9 and last 2 it is (2 - 9 +
        // 10) % 10 + 1 = 4. A piece of one node gives 1.
        const std::int32_t length = (last - first + size) % size + 1;
        const bool turned = (entry & 1) == 1;
        for (std::int32_t step = 0; step < length; step++) {
            const std::int32_t at = turned ? last - step : first + step;
            // Adding size before the remainder keeps the index from going negative: the piece
            // above, turned round, reaches 2 - 3 = -1, which becomes 9.
            reordered.push_back(pieces.order[(at + size) % size]);
        }
        const std::int32_t nextEntry = arrangement[p + 1 < m ? p + 1 : 0];
        // The end left is the other end of the piece entered, and the last place is checked
        // against place 0 to close the tour. A node can be listed twice, as when both joins of a
        // one-node piece change.
        if (!wereJoined(entry ^ 1, nextEntry, m)) {
            joined.push_back(pieces.ends[entry ^ 1]);
            joined.push_back(pieces.ends[nextEntry]);
        }
    }
    tour = TwoLevelList(reordered);
    return joined;
}

} // namespace kestro::search
