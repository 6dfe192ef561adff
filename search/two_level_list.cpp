#include "two_level_list.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace kestro::search {

namespace {

std::int32_t floorMod(std::int32_t x, std::int32_t m) {
    const std::int32_t r = x % m;
    return r < 0 ? r + m : r;
}

// Where part k of `parts` equal parts of `total` begins.
std::int32_t partStart(std::int32_t total, std::int32_t k, std::int32_t parts) {
    return static_cast<std::int32_t>(static_cast<std::int64_t>(total) * k / parts);
}

} // namespace

std::vector<std::int32_t> TwoLevelList::orderFrom(std::int32_t start) const {
    std::vector<std::int32_t> order(static_cast<std::size_t>(count));
    std::int32_t node = start;
    for (std::int32_t& at : order) {
        at = node;
        node = next(node);
    }
    return order;
}

TwoLevelList::TwoLevelList(const std::vector<std::int32_t>& order)
    : count(static_cast<std::int32_t>(order.size())) {
    const std::int32_t groupSize =
        std::max(8, static_cast<std::int32_t>(std::sqrt(static_cast<double>(count))));
    segmentCount = (count + groupSize - 1) / groupSize;
    longestSegment = 3 * groupSize;
    balancedLength = groupSize + groupSize / 2;
    const auto nodes = static_cast<std::size_t>(count);
    const auto segments = static_cast<std::size_t>(segmentCount);
    segmentOf.resize(nodes);
    rank.resize(nodes);
    rawNext.resize(nodes);
    rawPrevious.resize(nodes);
    rawFirst.resize(segments);
    rawLast.resize(segments);
    length.resize(segments);
    reversed.resize(segments);
    place.resize(segments);
    nextSegment.resize(segments);
    previousSegment.resize(segments);
    buffer.resize(nodes);
    layOut(order);
}

void TwoLevelList::reverse(std::int32_t from, std::int32_t to) {
    if (from == to || next(to) == from) {
        return;
    }
    while (true) {
        if (segmentOf[from] == segmentOf[to]) {
            if (index(from) <= index(to)) {
                reverseInside(from, to);
            } else {
                reverseInside(next(to), previous(from));
            }
            return;
        }
        if (index(from) != 0) {
            splitBefore(from);
        } else if (index(to) != length[segmentOf[to]] - 1) {
            splitAfter(to, segmentOf[from]);
        } else {
            reverseSegments(segmentOf[from], segmentOf[to]);
            return;
        }
    }
}

// Reverses the stretch from `from` to `to`, both in one segment, in order: in one pass, as each
// node's raw neighbours swap and its rank mirrors within the stretch's ranks, which run on.
void TwoLevelList::reverseInside(std::int32_t from, std::int32_t to) {
    const std::int32_t s = segmentOf[from];
    const std::int32_t first = reversed[s] ? to : from;
    const std::int32_t last = reversed[s] ? from : to;
    const std::int32_t before = rawPrevious[first];
    const std::int32_t after = rawNext[last];
    const std::int32_t rankSum = rank[first] + rank[last];
    for (std::int32_t node = first; node != after;) {
        const std::int32_t following = rawNext[node];
        rawNext[node] = rawPrevious[node];
        rawPrevious[node] = following;
        rank[node] = rankSum - rank[node];
        node = following;
    }
    rawPrevious[last] = before;
    rawNext[first] = after;
    if (before == none) {
        rawFirst[s] = last;
    } else {
        rawNext[before] = last;
    }
    if (after == none) {
        rawLast[s] = first;
    } else {
        rawPrevious[after] = first;
    }
}

// Makes `node` the first of its segment, moving the shorter of the two parts of the segment into
// the segment beside it.
void TwoLevelList::splitBefore(std::int32_t node) {
    const std::int32_t s = segmentOf[node];
    const std::int32_t at = index(node);
    if (at == 0) {
        return;
    }
    if (at <= length[s] - at) {
        moveHeadToPrevious(s, at);
    } else {
        moveTailToNext(s, length[s] - at);
    }
}

// Makes `node` the last of its segment, like splitBefore, but never moving nodes to the front of
// segment `keep`.
void TwoLevelList::splitAfter(std::int32_t node, std::int32_t keep) {
    const std::int32_t s = segmentOf[node];
    const std::int32_t at = index(node) + 1;
    const std::int32_t tail = length[s] - at;
    if (tail < at && nextSegment[s] != keep) {
        moveTailToNext(s, tail);
    } else {
        moveHeadToPrevious(s, at);
    }
}

// Moves the first `moved` nodes of segment s to the end of the segment before it, and evens out
// the lengths around that segment when it grows too long.
void TwoLevelList::moveHeadToPrevious(std::int32_t s, std::int32_t moved) {
    const std::int32_t target = previousSegment[s];
    std::int32_t node = firstOf(s);
    for (std::int32_t k = 0; k < moved; k++) {
        buffer[k] = node;
        node = next(node);
    }
    detach(s, moved, !reversed[s]);
    if (reversed[target]) {
        attachAtRawFront(target, moved, true);
    } else {
        attachAtRawBack(target, moved, false);
    }
    balanceIfLong(target);
}

// Moves the last `moved` nodes of segment s to the front of the segment after it.
void TwoLevelList::moveTailToNext(std::int32_t s, std::int32_t moved) {
    const std::int32_t target = nextSegment[s];
    std::int32_t node = lastOf(s);
    for (std::int32_t k = moved - 1; k >= 0; k--) {
        buffer[k] = node;
        node = previous(node);
    }
    detach(s, moved, reversed[s]);
    if (reversed[target]) {
        attachAtRawBack(target, moved, true);
    } else {
        attachAtRawFront(target, moved, false);
    }
    balanceIfLong(target);
}

// Cuts the first (or last) `moved` nodes in raw order off segment s.
void TwoLevelList::detach(std::int32_t s, std::int32_t moved, bool rawFront) {
    length[s] -= moved;
    if (rawFront) {
        std::int32_t node = rawFirst[s];
        for (std::int32_t k = 0; k < moved; k++) {
            node = rawNext[node];
        }
        rawFirst[s] = node;
        rawPrevious[node] = none;
    } else {
        std::int32_t node = rawLast[s];
        for (std::int32_t k = 0; k < moved; k++) {
            node = rawPrevious[node];
        }
        rawLast[s] = node;
        rawNext[node] = none;
    }
}

// Puts the first `moved` nodes of the buffer before the raw first node of segment s, so that they
// precede it in raw order as listed (backwards: in the opposite order).
void TwoLevelList::attachAtRawFront(std::int32_t s, std::int32_t moved, bool backwards) {
    std::int32_t after = rawFirst[s];
    std::int32_t afterRank = rank[after];
    for (std::int32_t k = moved - 1; k >= 0; k--) {
        const std::int32_t node = buffer[backwards ? moved - 1 - k : k];
        segmentOf[node] = s;
        rank[node] = --afterRank;
        rawNext[node] = after;
        rawPrevious[after] = node;
        after = node;
    }
    rawPrevious[after] = none;
    rawFirst[s] = after;
    length[s] += moved;
    renumberIfFar(s);
}

// Puts the first `moved` nodes of the buffer after the raw last node of segment s, so that they
// follow it in raw order as listed (backwards: in the opposite order).
void TwoLevelList::attachAtRawBack(std::int32_t s, std::int32_t moved, bool backwards) {
    std::int32_t before = rawLast[s];
    std::int32_t beforeRank = rank[before];
    for (std::int32_t k = 0; k < moved; k++) {
        const std::int32_t node = buffer[backwards ? moved - 1 - k : k];
        segmentOf[node] = s;
        rank[node] = ++beforeRank;
        rawPrevious[node] = before;
        rawNext[before] = node;
        before = node;
    }
    rawNext[before] = none;
    rawLast[s] = before;
    length[s] += moved;
    renumberIfFar(s);
}

// Numbers the segment's ranks from 0 again before they can run out of range.
void TwoLevelList::renumberIfFar(std::int32_t s) {
    if (std::abs(rank[rawFirst[s]]) > rankRange || std::abs(rank[rawLast[s]]) > rankRange) {
        std::int32_t r = 0;
        for (std::int32_t node = rawFirst[s]; node != none; node = rawNext[node]) {
            rank[node] = r++;
        }
    }
}

// Shares the nodes of a run of segments around s evenly among them when s has grown too long:
// the run grows on both sides until its mean length is near the group size.
void TwoLevelList::balanceIfLong(std::int32_t s) {
    if (length[s] <= longestSegment) {
        return;
    }
    std::int32_t first = s;
    std::int32_t last = s;
    std::int32_t runLength = 1;
    std::int32_t total = length[s];
    while (runLength < segmentCount && total > runLength * balancedLength) {
        if (runLength % 2 == 0) {
            first = previousSegment[first];
            total += length[first];
        } else {
            last = nextSegment[last];
            total += length[last];
        }
        runLength++;
    }
    std::int32_t node = firstOf(first);
    for (std::int32_t k = 0; k < total; k++) {
        buffer[k] = node;
        node = next(node);
    }
    std::int32_t segment = first;
    for (std::int32_t k = 0; k < runLength; k++) {
        fill(segment, buffer.data(), partStart(total, k, runLength),
             partStart(total, k + 1, runLength));
        segment = nextSegment[segment];
    }
}

// Reverses the run of whole segments from `first` to `last` in the cycle of segments, or the run
// of the others when that one is shorter.
void TwoLevelList::reverseSegments(std::int32_t first, std::int32_t last) {
    std::int32_t run = floorMod(place[last] - place[first], segmentCount) + 1;
    if (2 * run > segmentCount) {
        const std::int32_t otherFirst = nextSegment[last];
        last = previousSegment[first];
        first = otherFirst;
        run = segmentCount - run;
    }
    const std::int32_t before = previousSegment[first];
    const std::int32_t after = nextSegment[last];
    const std::int32_t firstPlace = place[first];
    std::int32_t s = first;
    for (std::int32_t k = 0; k < run; k++) {
        buffer[k] = s;
        s = nextSegment[s];
    }
    for (std::int32_t k = 0; k < run; k++) {
        const std::int32_t segment = buffer[run - 1 - k];
        reversed[segment] = !reversed[segment];
        place[segment] = (firstPlace + k) % segmentCount;
        previousSegment[segment] = k == 0 ? before : buffer[run - k];
        nextSegment[segment] = k == run - 1 ? after : buffer[run - 2 - k];
    }
    nextSegment[before] = buffer[run - 1];
    previousSegment[after] = buffer[0];
}

// Lays the tour out into segments of equal length, all read forwards.
void TwoLevelList::layOut(const std::vector<std::int32_t>& order) {
    for (std::int32_t s = 0; s < segmentCount; s++) {
        fill(s, order.data(), partStart(count, s, segmentCount),
             partStart(count, s + 1, segmentCount));
        place[s] = s;
        nextSegment[s] = (s + 1) % segmentCount;
        previousSegment[s] = (s + segmentCount - 1) % segmentCount;
    }
}

// Makes segment s hold the nodes order[from] ... order[to - 1], read forwards.
void TwoLevelList::fill(std::int32_t s, const std::int32_t* order, std::int32_t from,
                        std::int32_t to) {
    for (std::int32_t k = from; k < to; k++) {
        const std::int32_t node = order[k];
        segmentOf[node] = s;
        rank[node] = k - from;
        rawPrevious[node] = k == from ? none : order[k - 1];
        rawNext[node] = k == to - 1 ? none : order[k + 1];
    }
    rawFirst[s] = order[from];
    rawLast[s] = order[to - 1];
    length[s] = to - from;
    reversed[s] = false;
}

} // namespace kestro::search
