#pragma once

#include <cstdint>
#include <vector>

namespace kestro::search {

// A tour held as a two-level doubly-linked list: the nodes are grouped into about sqrt(N)
// segments, each a linked list of its own with a bit that says whether it is read backwards, and
// the segments form a cycle. Reversing a stretch of the tour splits the segments at its two ends
// and then reverses the order of the whole segments between them and their bits, or reverses the
// nodes themselves when the stretch lies inside one segment: O(sqrt(N)) either way.
//
// A tour has no preferred direction: a reversal may reverse the rest of the cycle instead, which
// gives the same cycle read the other way round, so after a reversal next() may read the tour in
// the opposite sense.
class TwoLevelList {
  public:
    // A list of the tour that visits order's nodes in turn, each of 0 ... N-1 once.
    explicit TwoLevelList(const std::vector<std::int32_t>& order);

    std::int32_t size() const { return count; }

    std::int32_t next(std::int32_t node) const {
        const std::int32_t s = segmentOf[node];
        const std::int32_t neighbour = reversed[s] ? rawPrevious[node] : rawNext[node];
        return neighbour != none ? neighbour : firstOf(nextSegment[s]);
    }

    std::int32_t previous(std::int32_t node) const {
        const std::int32_t s = segmentOf[node];
        const std::int32_t neighbour = reversed[s] ? rawNext[node] : rawPrevious[node];
        return neighbour != none ? neighbour : lastOf(previousSegment[s]);
    }

    // The 2-opt move that replaces the edges a-b and c-d by a-c and b-d, where b follows a and d
    // follows c in one direction of the tour, whichever it is.
    void twoOptMove(std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d) {
        if (next(a) == b) {
            reverse(b, c);
        } else {
            reverse(a, d);
        }
    }

    // Reverses the stretch from `from` to `to` in the direction of next.
    void reverse(std::int32_t from, std::int32_t to);

    // The tour's nodes in the direction of next, from start.
    std::vector<std::int32_t> orderFrom(std::int32_t start) const;

    // A key that orders the nodes along the tour in the direction of next, from the first node of
    // the segment at place 0; valid until the next reversal.
    std::int64_t sequenceKey(std::int32_t node) const {
        return (static_cast<std::int64_t>(place[segmentOf[node]]) << 32) | index(node);
    }

  private:
    static constexpr std::int32_t none = -1;
    // Ranks beyond this magnitude are numbered anew.
    static constexpr std::int32_t rankRange = 1 << 30;

    // The node's index in its segment in the direction of next.
    std::int32_t index(std::int32_t node) const {
        const std::int32_t s = segmentOf[node];
        return reversed[s] ? rank[rawLast[s]] - rank[node] : rank[node] - rank[rawFirst[s]];
    }

    std::int32_t firstOf(std::int32_t s) const { return reversed[s] ? rawLast[s] : rawFirst[s]; }
    std::int32_t lastOf(std::int32_t s) const { return reversed[s] ? rawFirst[s] : rawLast[s]; }

    void reverseInside(std::int32_t from, std::int32_t to);
    void splitBefore(std::int32_t node);
    void splitAfter(std::int32_t node, std::int32_t keep);
    void moveHeadToPrevious(std::int32_t s, std::int32_t moved);
    void moveTailToNext(std::int32_t s, std::int32_t moved);
    void detach(std::int32_t s, std::int32_t moved, bool rawFront);
    void attachAtRawFront(std::int32_t s, std::int32_t moved, bool backwards);
    void attachAtRawBack(std::int32_t s, std::int32_t moved, bool backwards);
    void renumberIfFar(std::int32_t s);
    void balanceIfLong(std::int32_t s);
    void reverseSegments(std::int32_t first, std::int32_t last);
    void layOut(const std::vector<std::int32_t>& order);
    void fill(std::int32_t s, const std::int32_t* order, std::int32_t from, std::int32_t to);

    std::int32_t count;
    std::int32_t segmentCount;
    // A segment longer than this after a split has the lengths around it evened out.
    std::int32_t longestSegment;
    // The mean length that evening out reaches.
    std::int32_t balancedLength;

    // Per node: its segment, its index in the segment's raw order, its raw neighbours there.
    std::vector<std::int32_t> segmentOf;
    std::vector<std::int32_t> rank;
    std::vector<std::int32_t> rawNext;
    std::vector<std::int32_t> rawPrevious;

    // Per segment, in raw order: ends and length; reading direction; place and neighbours in the
    // cycle of segments, whose places run 0 ... segmentCount - 1 round the cycle.
    std::vector<std::int32_t> rawFirst;
    std::vector<std::int32_t> rawLast;
    std::vector<std::int32_t> length;
    std::vector<char> reversed;
    std::vector<std::int32_t> place;
    std::vector<std::int32_t> nextSegment;
    std::vector<std::int32_t> previousSegment;

    std::vector<std::int32_t> buffer;
};

} // namespace kestro::search
