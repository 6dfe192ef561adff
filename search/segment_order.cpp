#include "segment_order.h"

#include "lin_kernighan.h"
#include "search_graph.h"
#include "split_mix64.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kestro::search {

namespace {

constexpr double unjoinable = std::numeric_limits<double>::infinity();

} // namespace

SegmentOrder::SegmentOrder(const SearchGraph& graph, const std::vector<std::int32_t>& endNodes,
                           std::vector<double> nearest)
    : count(static_cast<std::int32_t>(endNodes.size() / 2)),
      ends(static_cast<std::int32_t>(endNodes.size())),
      joins(static_cast<std::size_t>(ends) * ends, unjoinable), nearest(std::move(nearest)),
      entries(count), scratch(count), placeOf(count), changed(ends), changing(ends) {
    for (std::int32_t a = 0; a < ends; a++) {
        for (std::int32_t b = 0; b < ends; b++) {
            const std::int32_t u = endNodes[a];
            const std::int32_t v = endNodes[b];
            if (a >> 1 != b >> 1 && graph.mayJoin(u, v)) {
                const double cost = graph.cost(u, v);
                joins[static_cast<std::size_t>(a) * ends + b] =
                    std::isfinite(cost) ? cost : unjoinable;
            }
        }
    }
    for (std::int32_t p = 0; p < count; p++) {
        entries[p] = 2 * p;
        placeOf[p] = p;
    }
    findNearEnds();
}

// The near ends by the estimated costs where there are estimates, unjoinable ones last.
void SegmentOrder::findNearEnds() {
    const std::int32_t width = std::min(nearEnds, ends - 2);
    near.resize(static_cast<std::size_t>(ends) * width);
    std::vector<std::int32_t> others;
    std::vector<double> costs(static_cast<std::size_t>(ends));
    for (std::int32_t e = 0; e < ends; e++) {
        others.clear();
        for (std::int32_t f = 0; f < ends; f++) {
            if (f >> 1 != e >> 1) {
                others.push_back(f);
                costs[f] = nearest.empty() ? join(e, f) : estimated(e, f);
            }
        }
        std::partial_sort(others.begin(), others.begin() + width, others.end(),
                          [&](std::int32_t a, std::int32_t b) {
                              return costs[a] < costs[b] || (costs[a] == costs[b] && a < b);
                          });
        std::copy(others.begin(), others.begin() + width,
                  near.begin() + static_cast<std::ptrdiff_t>(e) * width);
    }
}

bool SegmentOrder::improve() {
    std::fill(changing.begin(), changing.end(), 1);
    return descend();
}

SegmentOrder::Reordering SegmentOrder::estimatedOptimum(std::int32_t kicks) {
    const std::vector<std::int32_t> start = entries;
    mode = Mode::estimating;
    std::fill(changing.begin(), changing.end(), 1);
    descend();
    SplitMix64 random(static_cast<std::uint64_t>(count));
    for (std::int32_t k = 0; k < kicks && count >= 5; k++) {
        kick(random);
    }
    mode = Mode::certain;
    Reordering reached = reorderingFrom(start);
    entries = start;
    placePieces();
    return reached;
}

// Makes passes until one makes no move; returns whether any did.
bool SegmentOrder::descend() {
    bool improved = false;
    while (true) {
        changed.swap(changing);
        std::fill(changing.begin(), changing.end(), 0);
        if (!improvePass()) {
            return improved;
        }
        improved = true;
    }
}

// Makes, for every run of places i ... j that leaves place 0 out and lies beside a changed join,
// the move of that run that gains most, if there is one.
bool SegmentOrder::improvePass() {
    bool improved = false;
    for (std::int32_t i = 1; i < count; i++) {
        for (std::int32_t j = i; j < count; j++) {
            if (!isBesideChange(i, j)) {
                continue;
            }
            hasBest = false;
            weighMovesOf(i, j);
            if (hasBest) {
                make(best);
                madeEstimate += bestGain;
                improved = true;
            }
        }
    }
    return improved;
}

// A double bridge of the runs between four cuts drawn at random, the moves after it, and a return
// to the order before it unless the estimate gained.
void SegmentOrder::kick(SplitMix64& random) {
    std::array<std::int32_t, 4> cuts{};
    do {
        for (std::int32_t& c : cuts) {
            c = 1 + random.nextInt(count);
        }
        std::sort(cuts.begin(), cuts.end());
    } while (cuts[0] == cuts[1] || cuts[1] == cuts[2] || cuts[2] == cuts[3]);
    const auto [a, b, c, d] = cuts;
    Gain gain;
    remove(gain, a - 1);
    remove(gain, b - 1);
    remove(gain, c - 1);
    remove(gain, d - 1);
    add(gain, out(a - 1), in(c));
    add(gain, out(d - 1), in(b));
    add(gain, out(c - 1), in(a));
    add(gain, out(b - 1), in(d));
    if (!std::isfinite(gain.value)) {
        return;
    }
    const std::vector<std::int32_t> before = entries;
    Move bridge;
    bridge.runs = {{{a, b - 1}, {b, c - 1}, {c, d - 1}}};
    bridge.runCount = 3;
    bridge.order = {2, 1, 0};
    make(bridge);
    madeEstimate = gain.estimate;
    rearranging = false;
    descend();
    rearranging = true;
    if (!(madeEstimate > 0)) {
        entries = before;
        placePieces();
    }
}

bool SegmentOrder::isBesideChange(std::int32_t i, std::int32_t j) const {
    return changed[out(i - 1)] || changed[in(i)] || changed[out(j)] || changed[in(j + 1)];
}

void SegmentOrder::weighMovesOf(std::int32_t i, std::int32_t j) {
    weighReversal(i, j);
    weighShifts(i, j);
    if (rearranging && i > 1 && j + 1 < count) {
        weighRearrangements(i, j);
    }
}

void SegmentOrder::weighReversal(std::int32_t i, std::int32_t j) {
    Gain gain;
    remove(gain, i - 1);
    remove(gain, j);
    add(gain, out(i - 1), out(j));
    add(gain, in(i), in(j + 1));
    Move move;
    move.runs[0] = {i, j};
    move.runCount = 1;
    move.turns = 1;
    weigh(gain, move);
}

// The run i ... j moved into a gap beside a near end of its ends, outside the run and not beside
// it, read as it is or turned round.
void SegmentOrder::weighShifts(std::int32_t i, std::int32_t j) {
    Gain closing;
    remove(closing, i - 1);
    remove(closing, j);
    add(closing, out(i - 1), in(j + 1));
    if (!std::isfinite(closing.value)) {
        return;
    }
    const auto width = static_cast<std::int32_t>(near.size()) / ends;
    std::array<std::int32_t, 4 * nearEnds> gaps{};
    std::int32_t gapCount = 0;
    for (const std::int32_t end : {in(i), out(j)}) {
        for (std::int32_t n = 0; n < width; n++) {
            const std::int32_t f = near[static_cast<std::size_t>(end) * width + n];
            const std::int32_t place = placeOf[f >> 1];
            // A gap beside the end: before the place it enters, after the place it leaves.
            for (const std::int32_t k : {place > 0 ? place - 1 : count - 1, place}) {
                const auto known = gaps.begin() + gapCount;
                if ((k < i - 1 || k > j) && std::find(gaps.begin(), known, k) == known) {
                    gaps[gapCount++] = k;
                }
            }
        }
    }
    std::sort(gaps.begin(), gaps.begin() + gapCount);
    for (std::int32_t g = 0; g < gapCount; g++) {
        weighShift(i, j, gaps[g], closing);
    }
}

void SegmentOrder::weighShift(std::int32_t i, std::int32_t j, std::int32_t k, const Gain& closing) {
    const bool after = k > j;
    Move move;
    move.runCount = 2;
    move.order = {1, 0, 2};
    move.runs[0] = after ? std::array<std::int32_t, 2>{i, j} : std::array{k + 1, i - 1};
    move.runs[1] = after ? std::array<std::int32_t, 2>{j + 1, k} : std::array{i, j};
    for (const bool turned : {false, true}) {
        Gain gain = closing;
        remove(gain, k);
        add(gain, out(k), turned ? out(j) : in(i));
        add(gain, turned ? in(i) : out(j), in(k + 1));
        move.turns = !turned ? 0 : after ? 1 : 2;
        weigh(gain, move);
    }
}

// The three runs between place 0 and the cuts before places i and j + 1 (1 < i <= j <
// count - 1), in every other order and orientation.
void SegmentOrder::weighRearrangements(std::int32_t i, std::int32_t j) {
    Gain removed;
    remove(removed, 0);
    remove(removed, i - 1);
    remove(removed, j);
    remove(removed, count - 1);
    Move move;
    move.runs = {{{1, i - 1}, {i, j}, {j + 1, count - 1}}};
    move.runCount = 3;
    do {
        for (move.turns = 0; move.turns < 8; move.turns++) {
            if (move.turns == 0 && move.order == std::array<std::int32_t, 3>{0, 1, 2}) {
                continue;
            }
            Gain gain = removed;
            std::int32_t from = out(0);
            for (const std::int32_t r : move.order) {
                const std::int32_t first = move.runs[r][0];
                const std::int32_t last = move.runs[r][1];
                add(gain, from, move.isTurned(r) ? out(last) : in(first));
                from = move.isTurned(r) ? in(first) : out(last);
            }
            add(gain, from, in(0));
            weigh(gain, move);
        }
    } while (std::next_permutation(move.order.begin(), move.order.end()));
}

// Keeps the move as the run's best if it gains more than the best so far: for certain, or by
// the estimate with every join it adds joinable. An unjoinable term makes the scale infinite,
// which no move passes with, and the gain not finite. The estimate's gain must clear the same
// rounding margin as a certain one: a gain of a rounding error may be one again the other way
// round, and moves back and forth would never end.
void SegmentOrder::weigh(const Gain& gain, const Move& move) {
    const bool estimating = mode == Mode::estimating;
    const double value = estimating ? gain.estimate : gain.value;
    const bool gains = estimating
                           ? std::isfinite(gain.value) &&
                                 LinKernighan::isTaken(gain.estimate, gain.estimateScale, false)
                           : LinKernighan::isTaken(gain.value, gain.scale, false);
    if (gains && (!hasBest || value > bestGain)) {
        hasBest = true;
        best = move;
        bestGain = value;
    }
}

// Makes the move and marks the ends at the joins it changed.
void SegmentOrder::make(const Move& move) {
    writeMoved(move, scratch);
    entries.swap(scratch);
    placePieces();
    std::int32_t p = move.runs[0][0] - 1;
    markJoinAfter(p);
    for (std::int32_t k = 0; k < move.runCount; k++) {
        const std::int32_t r = move.order[k];
        p += move.runs[r][1] - move.runs[r][0] + 1;
        markJoinAfter(p);
    }
}

void SegmentOrder::markJoinAfter(std::int32_t p) {
    changing[out(p)] = 1;
    changing[in(p + 1)] = 1;
}

void SegmentOrder::writeMoved(const Move& move, std::vector<std::int32_t>& out) const {
    const auto at = [&](std::int32_t p) { return entries.begin() + p; };
    auto to = std::copy(at(0), at(move.runs[0][0]), out.begin());
    for (std::int32_t k = 0; k < move.runCount; k++) {
        const std::int32_t r = move.order[k];
        const std::int32_t first = move.runs[r][0];
        const std::int32_t last = move.runs[r][1];
        if (move.isTurned(r)) {
            to = std::transform(entries.rbegin() + (count - 1 - last),
                                entries.rbegin() + (count - first), to,
                                [](std::int32_t e) { return e ^ 1; });
        } else {
            to = std::copy(at(first), at(last + 1), to);
        }
    }
    std::copy(at(move.runs[move.runCount - 1][1] + 1), entries.end(), to);
}

void SegmentOrder::placePieces() {
    for (std::int32_t p = 0; p < count; p++) {
        placeOf[entries[p] >> 1] = p;
    }
}

// The present order as reached from start: the joins of start that are gone less those added.
SegmentOrder::Reordering
SegmentOrder::reorderingFrom(const std::vector<std::int32_t>& start) const {
    const std::vector<std::int32_t> before = partnersIn(start);
    const std::vector<std::int32_t> after = partnersIn(entries);
    Reordering reached{entries, 0.0, 0.0};
    for (std::int32_t p = 0; p < count; p++) {
        const std::int32_t gone = start[p] ^ 1;
        if (after[gone] != before[gone]) {
            const double cost = join(gone, before[gone]);
            reached.gain += cost;
            reached.scale += std::fabs(cost);
        }
        const std::int32_t made = out(p);
        if (before[made] != after[made]) {
            const double cost = join(made, after[made]);
            reached.gain -= cost;
            reached.scale += std::fabs(cost);
        }
    }
    return reached;
}

// The end joined to every end in the order at.
std::vector<std::int32_t> SegmentOrder::partnersIn(const std::vector<std::int32_t>& at) const {
    std::vector<std::int32_t> partner(static_cast<std::size_t>(ends));
    for (std::int32_t p = 0; p < count; p++) {
        const std::int32_t left = at[p] ^ 1;
        const std::int32_t entered = at[p + 1 < count ? p + 1 : 0];
        partner[left] = entered;
        partner[entered] = left;
    }
    return partner;
}

void SegmentOrder::remove(Gain& gain, std::int32_t p) const {
    const double cost = join(out(p), in(p + 1));
    gain.value += cost;
    gain.scale += std::fabs(cost);
    const double estimate = mode == Mode::estimating ? estimated(out(p), in(p + 1)) : cost;
    gain.estimate += estimate;
    gain.estimateScale += std::fabs(estimate);
}

void SegmentOrder::add(Gain& gain, std::int32_t from, std::int32_t to) const {
    const double cost = join(from, to);
    gain.value -= cost;
    gain.scale += std::fabs(cost);
    if (mode == Mode::estimating) {
        const double estimate = estimated(from, to);
        gain.estimate -= estimate;
        gain.estimateScale += std::fabs(estimate);
    }
}

double SegmentOrder::estimated(std::int32_t from, std::int32_t to) const {
    return std::min(join(from, to),
                    nearest[static_cast<std::size_t>(from >> 1) * count + (to >> 1)]);
}

} // namespace kestro::search
