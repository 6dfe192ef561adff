#include "move_journal.h"
#include "sequential_move.h"
#include "split_mix64.h"
#include "two_level_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <set>
#include <utility>
#include <vector>

namespace kestro::search {
namespace {

using Edge = std::pair<std::int32_t, std::int32_t>;
using Edges = std::set<Edge>;

Edge edge(std::int32_t u, std::int32_t v) {
    return {std::min(u, v), std::max(u, v)};
}

Edges edgesOf(const TwoLevelList& tour) {
    Edges edges;
    for (std::int32_t node = 0; node < tour.size(); node++) {
        edges.insert(edge(node, tour.next(node)));
    }
    return edges;
}

// The closing edge of a move of k edges joins t(2k) to t1.
std::int32_t addedEnd(const SequentialMove& move, std::int32_t j, std::int32_t k) {
    return move.t[j == k ? 1 : 2 * j + 1];
}

// Draws t1 ... t(2k): each removed edge a tour edge not removed before, each added edge (the
// closing one included) neither a tour edge nor added before. False when the draw fails these.
bool drawMove(SequentialMove& move, std::int32_t k, const TwoLevelList& tour, SplitMix64& random) {
    Edges removed;
    Edges added;
    for (std::int32_t j = 1; j <= k; j++) {
        const std::int32_t a = random.nextInt(tour.size());
        const bool forwards = random.nextInt(2) == 0;
        const std::int32_t b = forwards ? tour.next(a) : tour.previous(a);
        if (!removed.insert(edge(a, b)).second) {
            return false;
        }
        move.set(2 * j - 1, a, tour);
        move.set(2 * j, b, tour);
        move.leftIsOdd[j] = forwards;
    }
    for (std::int32_t j = 1; j <= k; j++) {
        const std::int32_t a = move.t[2 * j];
        const std::int32_t b = addedEnd(move, j, k);
        if (a == b || tour.next(a) == b || tour.previous(a) == b ||
            !added.insert(edge(a, b)).second) {
            return false;
        }
    }
    return true;
}

Edges exchanged(const TwoLevelList& tour, const SequentialMove& move, std::int32_t k) {
    Edges edges = edgesOf(tour);
    for (std::int32_t j = 1; j <= k; j++) {
        edges.erase(edge(move.t[2 * j - 1], move.t[2 * j]));
    }
    for (std::int32_t j = 1; j <= k; j++) {
        edges.insert(edge(move.t[2 * j], addedEnd(move, j, k)));
    }
    return edges;
}

// Whether the edges give every node two neighbours and join all nodes in one cycle.
bool isOneTour(const Edges& edges, std::int32_t size) {
    std::vector<std::vector<std::int32_t>> neighbours(static_cast<std::size_t>(size));
    for (const auto& [u, v] : edges) {
        neighbours[u].push_back(v);
        neighbours[v].push_back(u);
    }
    if (std::any_of(neighbours.begin(), neighbours.end(),
                    [](const auto& around) { return around.size() != 2; })) {
        return false;
    }
    std::int32_t previous = -1;
    std::int32_t node = 0;
    std::int32_t steps = 0;
    do {
        const std::int32_t next =
            neighbours[node][0] == previous ? neighbours[node][1] : neighbours[node][0];
        previous = node;
        node = next;
        steps++;
    } while (node != 0 && steps <= size);
    return steps == size;
}

class SequentialMoveTest : public testing::TestWithParam<std::int32_t> {};

// Random sequential moves of 2 to 5 edges on tours from 6 to 500 nodes, every kind of
// reconnection among them: whether a move closes a single tour must agree with exchanging the
// edges of a plain edge set and following it round, and a move made must leave exactly the edges
// that exchange gives.
TEST_P(SequentialMoveTest, EveryMoveClosesAndMakesTheTourOfItsEdges) {
    const std::int32_t n = GetParam();
    SplitMix64 random(static_cast<std::uint64_t>(n));
    std::vector<std::int32_t> order(static_cast<std::size_t>(n));
    std::iota(order.begin(), order.end(), 0);
    TwoLevelList tour(order);
    MoveJournal journal(tour);
    SequentialMove move;
    std::int32_t closing = 0;
    for (std::int32_t attempt = 0; attempt < 20000; attempt++) {
        const std::int32_t k = 2 + random.nextInt(SequentialMove::mostEdges - 1);
        if (!drawMove(move, k, tour, random)) {
            continue;
        }
        const Edges expected = exchanged(tour, move, k);
        const bool closes = move.closesTour(k);
        ASSERT_EQ(isOneTour(expected, n), closes) << "k=" << k << " attempt " << attempt;
        if (closes) {
            closing++;
            move.make(journal);
            ASSERT_EQ(expected, edgesOf(tour)) << "k=" << k << " attempt " << attempt;
        }
    }
    EXPECT_GT(closing, 1000);
}

// Undoing the journal's moves in reverse order gives back the tour the moves started from.
TEST(MoveJournalTest, UndoRestoresTheTour) {
    std::vector<std::int32_t> order(40);
    std::iota(order.begin(), order.end(), 0);
    TwoLevelList tour(order);
    MoveJournal journal(tour);
    SequentialMove move;
    SplitMix64 random(7);
    const Edges start = edgesOf(tour);
    std::int32_t made = 0;
    while (made < 50) {
        const std::int32_t k = 2 + random.nextInt(SequentialMove::mostEdges - 1);
        if (drawMove(move, k, tour, random) && move.closesTour(k)) {
            move.make(journal);
            made++;
        }
    }
    ASSERT_NE(start, edgesOf(tour));
    journal.undoTo(0);
    EXPECT_EQ(start, edgesOf(tour));
}

INSTANTIATE_TEST_SUITE_P(Sizes, SequentialMoveTest, testing::Values(6, 8, 13, 40, 500));

} // namespace
} // namespace kestro::search
