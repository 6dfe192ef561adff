#include "sequential_move.h"

#include "move_journal.h"

#include <array>
#include <utility>

namespace kestro::search {

namespace {

// The place after p among k places in a cycle.
std::int32_t cyclicNext(std::int32_t p, std::int32_t k) {
    return p + 1 == k ? 0 : p + 1;
}

} // namespace

void SequentialMove::read(std::int32_t k, const TwoLevelList& tour) {
    for (std::int32_t j = 1; j <= 2 * k; j++) {
        tKey[j] = tour.sequenceKey(t[j]);
    }
    for (std::int32_t j = 1; j <= k; j++) {
        leftIsOdd[j] = tour.next(t[2 * j - 1]) == t[2 * j];
    }
}

bool SequentialMove::closesTour(std::int32_t k) {
    edges = k;
    // Each left end's distance round the tour from the first edge's, wrapped keys coming last.
    const std::int64_t base = leftKey(1);
    std::array<std::uint64_t, mostEdges + 1> ahead{};
    for (std::int32_t j = 2; j <= k; j++) {
        ahead[j] = static_cast<std::uint64_t>(leftKey(j)) - static_cast<std::uint64_t>(base);
    }
    edgeAt[0] = 1;
    for (std::int32_t j = 2; j <= k; j++) {
        std::int32_t at = j - 1;
        while (at > 1 && ahead[j] < ahead[edgeAt[at - 1]]) {
            edgeAt[at] = edgeAt[at - 1];
            at--;
        }
        edgeAt[at] = j;
    }
    for (std::int32_t p = 0; p < k; p++) {
        placeOf[edgeAt[p]] = p;
    }
    // Segment p runs from the right end of edge edgeAt[p] to the left end of edgeAt[p + 1].
    std::int32_t segment = 0;
    bool forwards = true;
    for (std::int32_t visited = 0; visited < k; visited++) {
        newOrder[visited] = forwards ? segment : ~segment;
        const std::int32_t exitEdge = edgeAt[forwards ? cyclicNext(segment, k) : segment];
        // The added edge at the exit: from t(2j) to t(2j+1), or from t(2j-1) to t(2j-2).
        const bool exitIsOdd = forwards == leftIsOdd[exitEdge];
        const std::int32_t enterEdge =
            exitIsOdd ? (exitEdge == 1 ? k : exitEdge - 1) : (exitEdge == k ? 1 : exitEdge + 1);
        const bool enterLeft = !exitIsOdd == leftIsOdd[enterEdge];
        const std::int32_t place = placeOf[enterEdge];
        segment = enterLeft ? (place == 0 ? k - 1 : place - 1) : place;
        forwards = !enterLeft;
        if (segment == 0) {
            return visited == k - 1 && forwards;
        }
    }
    return false;
}

void SequentialMove::make(MoveJournal& journal) {
    const std::int32_t k = edges;
    for (std::int32_t p = 1; p < k; p++) {
        signedOrder[p - 1] = newOrder[p] >= 0 ? newOrder[p] : -~newOrder[p];
    }
    const std::vector<std::int32_t>& plan = ReversalPlans::plan(signedOrder.data(), k);
    for (std::int32_t p = 0; p < k; p++) {
        arrangement[p] = p;
    }
    for (std::size_t r = 0; r < plan.size(); r += 2) {
        const std::int32_t first = plan[r];
        const std::int32_t last = plan[r + 1];
        journal.move(segmentEnd(arrangement[first - 1], false),
                     segmentEnd(arrangement[first], true), segmentEnd(arrangement[last], false),
                     segmentEnd(arrangement[cyclicNext(last, k)], true));
        for (std::int32_t a = first, b = last; a < b; a++, b--) {
            std::swap(arrangement[a], arrangement[b]);
        }
        for (std::int32_t a = first; a <= last; a++) {
            arrangement[a] = ~arrangement[a];
        }
    }
}

// The first (or last) node of a segment as it lies now; a segment written ~s is segment s read
// backwards.
std::int32_t SequentialMove::segmentEnd(std::int32_t signedSegment, bool first) const {
    const std::int32_t segment = signedSegment >= 0 ? signedSegment : ~signedSegment;
    const bool backwards = signedSegment < 0;
    const std::int32_t start = rightNode(edgeAt[segment]);
    const std::int32_t end = leftNode(edgeAt[cyclicNext(segment, edges)]);
    return first != backwards ? start : end;
}

} // namespace kestro::search
