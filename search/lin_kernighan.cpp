#include "lin_kernighan.h"

#include "candidate_set.h"
#include "search_graph.h"

#include <algorithm>

namespace kestro::search {

namespace {

bool sameEdge(std::int32_t a, std::int32_t b, std::int32_t u, std::int32_t v) {
    return (a == u && b == v) || (a == v && b == u);
}

} // namespace

LinKernighan::LinKernighan(const SearchGraph& graph, const CandidateSet& candidates,
                           TwoLevelList& tour, MoveJournal& journal)
    : graph(graph), candidates(candidates), tour(tour), journal(journal), work(graph.size()),
      marks(static_cast<std::size_t>(graph.size())), touched(2 * mostEdges * depthLimit + 2),
      inMove(marks.size()) {}

void LinKernighan::queueAll(std::int32_t start) {
    std::int32_t node = start;
    for (std::int32_t k = 0; k < tour.size(); k++) {
        work.add(node);
        node = tour.next(node);
    }
}

void LinKernighan::optimise() {
    while (!work.isEmpty()) {
        const std::int32_t t1 = work.poll();
        if (improveFrom(t1)) {
            work.add(t1);
            for (std::int32_t k = 0; k < touchedCount; k++) {
                work.add(touched[k]);
            }
        }
    }
}

// Tries chains from t1 through either tour neighbour, which a failed chain leaves as is.
bool LinKernighan::improveFrom(std::int32_t t1) {
    const std::int32_t after = tour.next(t1);
    const std::int32_t before = tour.previous(t1);
    return (!graph.isFixed(t1, after) && chainFrom(t1, after)) ||
           (!graph.isFixed(t1, before) && chainFrom(t1, before));
}

bool LinKernighan::chainFrom(std::int32_t t1, std::int32_t t2) {
    const std::size_t mark = journal.size();
    chain++;
    touchedCount = 0;
    touch(t1);
    touch(t2);
    markRemoved(t1, t2);
    double gain = graph.cost(t1, t2);
    double scale = std::fabs(gain);
    chainInfinite = std::isinf(gain);
    for (std::int32_t depth = 0; depth < depthLimit; depth++) {
        if (searchLevel(t1, t2, gain, scale)) {
            return true;
        }
        if (!hasBest) {
            break;
        }
        makeTentative();
        t2 = bestT[2 * moveSize];
        gain = bestGain;
        scale = bestScale;
    }
    journal.undoTo(mark);
    return false;
}

// Makes the best full move, its closing edge included, and marks its edges for the chain.
void LinKernighan::makeTentative() {
    std::copy(bestT.begin() + 1, bestT.begin() + 1 + 2 * moveSize, move.t.begin() + 1);
    if (!chainInfinite && !std::isfinite(bestScale)) {
        chainInfinite = levelHasInfiniteTerm(moveSize);
    }
    move.read(moveSize, tour);
    move.closesTour(moveSize);
    make(moveSize);
    for (std::int32_t i = 1; i < moveSize; i++) {
        markAdded(move.t[2 * i], move.t[2 * i + 1]);
        markRemoved(move.t[2 * i + 1], move.t[2 * i + 2]);
    }
}

// Searches the moves of one level from the free end t2, with `gain` the partial gain so far.
// Makes the first that closes a shorter tour and returns true; otherwise notes the full move of
// largest partial gain that closes a tour, if there is one.
bool LinKernighan::searchLevel(std::int32_t t1, std::int32_t t2, double gain, double scale) {
    hasBest = false;
    move.set(1, t1, tour);
    move.set(2, t2, tour);
    t1Next = tour.next(t1);
    t1Previous = tour.previous(t1);
    move.leftIsOdd[1] = t1Next == t2;
    inMove[t1]++;
    inMove[t2]++;
    const bool improved = extend(1, gain, scale);
    if (improved) {
        for (std::int32_t j = 1; j <= 2 * madeEdges; j++) {
            inMove[move.t[j]] = 0;
        }
    } else {
        inMove[t1]--;
        inMove[t2]--;
    }
    return improved;
}

// Adds the i-th edge from t(2i) and removes the (i+1)-th, trying to close the tour after each,
// and goes on to the next edge while the move has fewer than the move size.
bool LinKernighan::extend(std::int32_t i, double gain, double scale) {
    const std::int32_t end = move.t[2 * i];
    const std::int32_t before = tour.previous(end);
    const std::int32_t after = tour.next(end);
    const std::int32_t count = candidates.count(end);
    std::int32_t tried = 0;
    for (std::int32_t k = 0; k < count && tried < breadth; k++) {
        const std::int32_t next = candidates.node(end, k);
        const double added = candidates.cost(end, k);
        const double g1 = gain - added;
        if (!(g1 > 0) || next == before || next == after || isRemoved(end, next) ||
            (inMove[next] > 0 && isAddedInMove(end, next, i))) {
            continue;
        }
        tried++;
        move.set(2 * i + 1, next, tour);
        inMove[next]++;
        for (std::int32_t side = 0; side < 2; side++) {
            const std::int32_t far = side == 0 ? tour.next(next) : tour.previous(next);
            if (graph.isFixed(next, far) || isAdded(next, far) ||
                (inMove[far] > 0 && isRemovedInMove(next, far, i))) {
                continue;
            }
            // Its place along the tour is read only when a move through it is checked.
            move.t[2 * i + 2] = far;
            move.leftIsOdd[i + 1] = side == 0;
            inMove[far]++;
            const double removed = graph.cost(next, far);
            const double g2 = g1 + removed;
            const double s2 = scale + std::fabs(added) + std::fabs(removed);
            if (tryClosing(i + 1, g2, s2)) {
                return true;
            }
            if (i + 1 < moveSize) {
                move.readKey(2 * i + 2, tour);
                if (extend(i + 1, g2, s2)) {
                    return true;
                }
            } else if (mayKeep(g2) && readKeyAndCloses(moveSize)) {
                keep(g2, s2);
            }
            inMove[far]--;
        }
        inMove[next]--;
    }
    return false;
}

// Closes the move of k removed edges by joining t(2k) to t1, when that pays.
bool LinKernighan::tryClosing(std::int32_t k, double gain, double scale) {
    const std::int32_t last = move.t[2 * k];
    const std::int32_t t1 = move.t[1];
    if (!graph.mayJoin(last, t1) || last == t1Next || last == t1Previous) {
        return false;
    }
    // The graph's costs are the same both ways round; from t1's side every closing of a chain
    // reads one row of the matrix.
    const double closing = graph.cost(t1, last);
    const double total = gain - closing;
    const double totalScale = scale + std::fabs(closing);
    const bool infiniteTerm = !std::isfinite(totalScale) &&
                              (chainInfinite || std::isinf(closing) || levelHasInfiniteTerm(k));
    if (!isTaken(total, totalScale, infiniteTerm) || !readKeyAndCloses(k)) {
        return false;
    }
    make(k);
    gains += total;
    scales += totalScale;
    gainsInfinite = gainsInfinite || infiniteTerm;
    return true;
}

// Whether an edge the level's move of k removed edges adds or removes after t1-t2, its closing
// edge left out, costs an infinite amount.
bool LinKernighan::levelHasInfiniteTerm(std::int32_t k) const {
    for (std::int32_t j = 1; j < k; j++) {
        if (std::isinf(graph.cost(move.t[2 * j], move.t[2 * j + 1])) ||
            std::isinf(graph.cost(move.t[2 * j + 1], move.t[2 * j + 2]))) {
            return true;
        }
    }
    return false;
}

// Whether the move of k removed edges closes a tour, t(2k)'s place read first.
bool LinKernighan::readKeyAndCloses(std::int32_t k) {
    move.readKey(2 * k, tour);
    return move.closesTour(k);
}

void LinKernighan::keep(double gain, double scale) {
    hasBest = true;
    bestGain = gain;
    bestScale = scale;
    std::copy(move.t.begin() + 1, move.t.begin() + 1 + 2 * moveSize, bestT.begin() + 1);
}

// Makes the move that closesTour(k) has just accepted, and notes its nodes.
void LinKernighan::make(std::int32_t k) {
    move.make(journal);
    madeEdges = k;
    for (std::int32_t j = 1; j <= 2 * k; j++) {
        touch(move.t[j]);
    }
}

void LinKernighan::markRemoved(std::int32_t u, std::int32_t v) {
    Marks& atU = marksOf(u);
    (atU.removed1 < 0 ? atU.removed1 : atU.removed2) = v;
    Marks& atV = marksOf(v);
    (atV.removed1 < 0 ? atV.removed1 : atV.removed2) = u;
}

void LinKernighan::markAdded(std::int32_t u, std::int32_t v) {
    Marks& atU = marksOf(u);
    (atU.added1 < 0 ? atU.added1 : atU.added2) = v;
    Marks& atV = marksOf(v);
    (atV.added1 < 0 ? atV.added1 : atV.added2) = u;
}

// The node's marks, cleared when they belong to an earlier chain.
LinKernighan::Marks& LinKernighan::marksOf(std::int32_t u) {
    Marks& at = marks[u];
    if (at.stamp != chain) {
        at = {chain, -1, -1, -1, -1};
    }
    return at;
}

// Whether the edge u-v is among the first i - 1 edges the move in t adds.
bool LinKernighan::isAddedInMove(std::int32_t u, std::int32_t v, std::int32_t i) const {
    for (std::int32_t j = 1; j < i; j++) {
        if (sameEdge(move.t[2 * j], move.t[2 * j + 1], u, v)) {
            return true;
        }
    }
    return false;
}

// Whether the edge u-v is among the first i edges the move in t removes.
bool LinKernighan::isRemovedInMove(std::int32_t u, std::int32_t v, std::int32_t i) const {
    for (std::int32_t j = 1; j <= i; j++) {
        if (sameEdge(move.t[2 * j - 1], move.t[2 * j], u, v)) {
            return true;
        }
    }
    return false;
}

} // namespace kestro::search
