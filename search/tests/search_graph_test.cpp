/*
 * These tests check how a search graph turns open paths over a distance matrix into closed tours
 * and back. An added joint closes the path at no cost, so a tour must weigh exactly what its path
 * measures. For an asymmetric matrix the graph is doubled: node i becomes entry 2i and exit 2i +
 * 1, held together by a fixed edge, and two joints follow. The later tests hold the tree costs and
 * joint edges to this same numbering.
 */
#include "search_graph.h"

#include "small_matrices.h"
#include "two_level_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <vector>

namespace kestro::search {
namespace {

using Path = std::vector<std::int32_t>;

constexpr double inf = std::numeric_limits<double>::infinity();
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

// The closed tour's cost in the graph, wrapping from its last node to its first.
double tourCost(const SearchGraph& graph, const Path& tour) {
    double sum = 0.0;
    for (std::size_t k = 0; k < tour.size(); k++) {
        sum += graph.cost(tour[k], tour[(k + 1) % tour.size()]);
    }
    return sum;
}

// n must be the matrix's node count, not the tour's size, because writePath receives only a bare
// pointer to fill.
Path pathOf(const SearchGraph& graph, const Path& tour, std::int32_t n) {
    Path path(static_cast<std::size_t>(n));
    graph.writePath(TwoLevelList(tour), path.data());
    return path;
}

TEST(SearchGraph, ToursWeighPathsStepByStepInTheirDirection) {
    // Each step costs 1 forwards along 0 1 2 3 and 10 backwards, so a reversed reading shows.
    SmallMatrix oneWay{4, std::vector<double>(16, 10.0)};
    for (std::int32_t k = 0; k < 4; k++) {
        // Cell k * 5 is (k, k) of the 4 x 4 matrix, and k * 4 + k + 1 below is (k, k + 1). Path 0
        // 1 2 3 thus measures 3 and 3 2 1 0 measures 30.
        oneWay.cells[static_cast<std::size_t>(k) * 5] = 0.0;
        if (k < 3) {
            oneWay.cells[static_cast<std::size_t>(k) * 4 + k + 1] = 1.0;
        }
    }
    const std::vector<SmallMatrix> matrices{oneWay, randomMatrix(7, 3, 1, 9, false),
                                            randomMatrix(7, 4, -5, 9, true)};
    const std::vector<Path> paths{{0, 1, 2, 3}, {3, 2, 1, 0}, {2, 0, 3, 1}, {6, 0, 5, 1, 4, 2, 3}};
    for (const SmallMatrix& m : matrices) {
        const DistanceMatrix matrix = m.matrix();
        const SearchGraph graph(matrix, matrix.isSymmetric());
        EXPECT_EQ(graph.isDoubled(), !matrix.isSymmetric());
        for (const Path& path : paths) {
            if (static_cast<std::int32_t>(path.size()) != m.n) {
                continue;
            }
            const Path tour = graph.tourOf(path.data());
            ASSERT_EQ(static_cast<std::int32_t>(tour.size()), graph.size());
            // Exact equality is fair here: all costs are small whole numbers, so their sums don't
            // depend on the order of adding.
            EXPECT_EQ(tourCost(graph, tour), matrix.measure(path.data()));
            for (std::size_t k = 0; k < tour.size(); k++) {
                EXPECT_TRUE(graph.mayJoin(tour[k], tour[(k + 1) % tour.size()]));
            }
            // A symmetric graph's tour read backwards is the reversed path, of the same length;
            // a doubled one's is read in the direction of its steps.
            const Path backwards(tour.rbegin(), tour.rend());
            const Path reversed(path.rbegin(), path.rend());
            EXPECT_EQ(pathOf(graph, tour, m.n), path);
            EXPECT_EQ(pathOf(graph, backwards, m.n), graph.isDoubled() ? path : reversed);
        }
    }
}

TEST(SearchGraph, DoubledGraphJoinsOnlyExitsToEntries) {
    const SmallMatrix m = randomMatrix(3, 5, 1, 9, false);
    const SearchGraph graph(m.matrix(), false);
    ASSERT_EQ(graph.size(), 8);
    EXPECT_EQ(graph.treeSize(), 6);
    EXPECT_EQ(graph.pathStart(), 7);
    for (std::int32_t u = 0; u < graph.size(); u++) {
        EXPECT_EQ(graph.isJoint(u), u >= 6);
        // With three matrix nodes the joints are 6 and 7. Exit 3 goes to joint 6, entry 4 to joint
        // 7, and a joint stands for itself.
        EXPECT_EQ(graph.jointFor(u), u >= 6 ? u : (u & 1) == 1 ? 6 : 7);
        for (std::int32_t v = 0; v < graph.size(); v++) {
            // Halving pairs 0 with 1, 2 with 3 and 4 with 5, but also 6 with 7, so the edge
            // between the joints is fixed too.
            EXPECT_EQ(graph.isFixed(u, v), u / 2 == v / 2 && u != v);
            EXPECT_EQ(graph.mayJoin(u, v), (u + v) % 2 == 1);
        }
    }
    // The exit of 2 to the entry of 0 is the step from 2 to 0, whichever end is named first.
    EXPECT_EQ(graph.cost(5, 0), m.cells[6]);
    EXPECT_EQ(graph.cost(0, 5), m.cells[6]);
    EXPECT_EQ(graph.cost(6, 3), 0.0);
    EXPECT_EQ(graph.treeCost(2, 3), SearchGraph::fixedCost);
}

// A tree row is what treeCost says of every edge a tour may take, forbidden elsewhere; only a
// cost below -costLimit counts as raised.
TEST(SearchGraph, TreeRowsLimitCostsAndMarkFixedAndForbiddenEdges) {
    const double over = 0x1p901;
    const std::vector<double> cells{0,   over,  nan, -1.5, //
                                    inf, 0,     2,   -inf, //
                                    3,   -over, 0,   -0.0, //
                                    1,   4,     5,   0};
    const SmallMatrix m{4, cells};
    for (const bool symmetric : {true, false}) {
        SCOPED_TRACE(symmetric);
        const SearchGraph graph(m.matrix(), symmetric);
        std::vector<double> row(static_cast<std::size_t>(graph.size()));
        // Scratch needs one place for each matrix node, even when the graph is doubled and the row
        // has ten.
        std::vector<double> scratch(4);
        for (std::int32_t u = 0; u < graph.size(); u++) {
            SCOPED_TRACE(u);
            const bool raised = graph.fillTreeRow(u, row.data(), scratch.data());
            bool below = false;
            for (std::int32_t v = 0; v < graph.size(); v++) {
                if (v == u || !graph.mayJoin(u, v)) {
                    EXPECT_EQ(row[v], SearchGraph::forbiddenCost);
                    continue;
                }
                const double c = graph.treeCost(u, v);
                // A NaN equals nothing, itself included, so this also fails if the NaN cell
                // reaches the tree costs unchanged.
                EXPECT_EQ(row[v], c);
                // Infinite tree costs are let through as 0; a finite one must lie within the limit
                // on either side.
                EXPECT_LE(std::fabs(c) == inf ? 0.0 : std::fabs(c), SearchGraph::costLimit);
                // This reads the unlimited cost: -inf counts as below, while a NaN compares false
                // and doesn't.
                below |= graph.cost(u, v) < -SearchGraph::costLimit && !graph.isFixed(u, v);
            }
            EXPECT_EQ(raised, below);
        }
    }
}

TEST(SearchGraph, JointEdgesGoToTheLeastPenaltiesLowerNodeFirst) {
    const SmallMatrix m = randomMatrix(4, 6, 1, 9, false);
    const SearchGraph symmetric(m.matrix(), true);
    const std::vector<double> pi{3.0, 1.0, 2.0, 1.0, -7.0};
    // Nodes 1 and 3 tie at the least penalty, 1.0, so 1 comes first; the joint's own -7.0 plays no
    // part.
    EXPECT_EQ(symmetric.jointEdges(pi.data()), (std::array<std::int32_t, 4>{4, 1, 4, 3}));
    const SearchGraph doubled(m.matrix(), false);
    const std::vector<double> doubledPi{0.0, 2.0, -1.0, 5.0, -1.0, 2.0, 0.5, 3.0, -9.0, -9.0};
    // Joint 8 takes the least exit: 1 and 5 tie at 2.0, giving 1. Joint 9 takes the least entry: 2
    // and 4 tie at -1.0, giving 2.
    EXPECT_EQ(doubled.jointEdges(doubledPi.data()), (std::array<std::int32_t, 4>{8, 1, 9, 2}));
}

} // namespace
} // namespace kestro::search
