/*
 * Checks the candidate lists from two sources: those a SearchSpace builds from a matrix, and those
 * CandidateSet::ofTours gathers from given tours. expectValidLists() holds the rules common to
 * both, and the tests add what is particular to each, such as full width, the order among ties, or
 * an exact match with the tours' edges. Costs are compared by compareTotal, because one matrix has
 * NaN cells.
 */
#include "candidate_set.h"

#include "ordered_math.h"
#include "search_space.h"
#include "small_matrices.h"

#include <gtest/gtest.h>

#include <limits>
#include <set>
#include <vector>

namespace kestro::search {
namespace {

using Path = std::vector<std::int32_t>;

// Every list holds distinct nodes the node may be joined to, across no fixed edge, each with the
// edge's cost.
void expectValidLists(const SearchGraph& graph, const CandidateSet& set, std::int32_t width) {
    for (std::int32_t u = 0; u < graph.size(); u++) {
        SCOPED_TRACE(u);
        EXPECT_LE(set.count(u), width);
        std::set<std::int32_t> seen;
        for (std::int32_t k = 0; k < set.count(u); k++) {
            const std::int32_t v = set.node(u, k);
            EXPECT_NE(v, u);
            // insert() reports false for a node already seen, which catches duplicates within a
            // list.
            EXPECT_TRUE(seen.insert(v).second);
            EXPECT_TRUE(graph.mayJoin(u, v));
            EXPECT_FALSE(graph.isFixed(u, v));
            // Under == a NaN cost would differ even from itself, and the edge between nodes 0 and
            // 3 below has one.
            EXPECT_EQ(compareTotal(set.cost(u, k), graph.cost(u, v)), 0);
        }
    }
}

TEST(CandidateSet, SearchSpaceListsAreValidAndFull) {
    const std::vector<SmallMatrix> matrices{
        euclideanMatrix(40, 1, 1000, true), euclideanMatrix(30, 2, 10, false),
        randomMatrix(30, 3, 1, 100, false), randomMatrix(25, 4, -3, 3, false),
        randomMatrix(25, 5, 0, 1, true)};
    for (const SmallMatrix& m : matrices) {
        const SearchSpace space(m.matrix());
        const SearchGraph& graph = space.graph();
        const std::int32_t width = graph.isDoubled() ? SearchSpace::asymmetricCandidates
                                                     : SearchSpace::symmetricCandidates;
        expectValidLists(graph, space.candidates(), width);
        for (std::int32_t u = 0; u < graph.size(); u++) {
            // The matrices have at least 25 nodes, and each list is expected to reach the full
            // width, not just to stay within it.
            EXPECT_EQ(space.candidates().count(u), width);
        }
    }
}

// Where every edge costs the same, every nearness is 0 and the lists run by node.
TEST(CandidateSet, EqualNearnessAndCostGoToTheLowerNode) {
    const SmallMatrix zeros{10, std::vector<double>(100, 0.0)};
    const SearchSpace space(zeros.matrix());
    const CandidateSet& set = space.candidates();
    for (std::int32_t u = 0; u < space.graph().size(); u++) {
        Path expected;
        // Collects the five lowest nodes other than u: for node 2 these are 0, 1, 3, 4, 5, and for
        // node 7 they are 0 to 4.
        for (std::int32_t v = 0; expected.size() < 5; v++) {
            if (v != u) {
                expected.push_back(v);
            }
        }
        Path listed;
        for (std::int32_t k = 0; k < set.count(u); k++) {
            listed.push_back(set.node(u, k));
        }
        EXPECT_EQ(listed, expected) << "node " << u;
    }
}

// With one node there is no other to travel to, so building the space must still succeed and leave
// every list empty.
TEST(CandidateSet, SingleNodeHasNoCandidates) {
    const std::vector<double> one{0.0};
    const SearchSpace space(DistanceMatrix(one.data(), 1));
    for (std::int32_t u = 0; u < space.graph().size(); u++) {
        EXPECT_EQ(space.candidates().count(u), 0);
    }
}

TEST(CandidateSet, TourListsAreDistinctCheapestFirstAndSkipFixedEdges) {
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    // Node 0 is 4 from nodes 1 and 2 and NaN from node 3; the others are 1 apart.
    const std::vector<double> cells{0,   4, 4, nan, //
                                    4,   0, 1, 1,   //
                                    4,   1, 0, 1,   //
                                    nan, 1, 1, 0};
    const SmallMatrix m{4, cells};
    // The cells are symmetric, so the same matrix can be run through both forms of the graph.
    for (const bool symmetric : {true, false}) {
        SCOPED_TRACE(symmetric);
        const SearchGraph graph(m.matrix(), symmetric);
        // The third path repeats the first, and the step from 0 to 1 occurs in the last one too,
        // so repeated edges must be merged in the lists.
        const std::vector<Path> paths{{0, 1, 2, 3}, {0, 3, 2, 1}, {0, 1, 2, 3}, {2, 0, 1, 3}};
        std::vector<Path> tours;
        for (const Path& path : paths) {
            tours.push_back(graph.tourOf(path.data()));
        }
        const CandidateSet set = CandidateSet::ofTours(graph, tours);
        // Each tour gives a node at most two neighbours, so four tours give at most eight.
        expectValidLists(graph, set, 2 * static_cast<std::int32_t>(tours.size()));
        std::set<std::pair<std::int32_t, std::int32_t>> edges;
        for (const Path& tour : tours) {
            for (std::size_t k = 0; k < tour.size(); k++) {
                const std::int32_t u = tour[k];
                // The remainder closes the tour, pairing its last node with its first.
                const std::int32_t v = tour[(k + 1) % tour.size()];
                if (!graph.isFixed(u, v)) {
                    // Stored both ways round, since each end of an edge must list the other.
                    edges.insert({u, v});
                    edges.insert({v, u});
                }
            }
        }
        std::size_t listed = 0;
        for (std::int32_t u = 0; u < graph.size(); u++) {
            for (std::int32_t k = 0; k < set.count(u); k++) {
                EXPECT_EQ(edges.count({u, set.node(u, k)}), 1u);
                listed++;
                if (k > 0) {
                    const int order = compareTotal(set.cost(u, k - 1), set.cost(u, k));
                    // Costs may not fall along a list, and equal costs must run by rising node.
                    EXPECT_TRUE(order < 0 || (order == 0 && set.node(u, k - 1) < set.node(u, k)));
                }
            }
        }
        // Every listed entry is a tour edge and none occurs twice in a list, so equal counts mean
        // that no edge is left out.
        EXPECT_EQ(listed, edges.size());
    }
    // Node 0's list: the joint at 0, then 1 and 2 at 4 by node, then 3 at NaN.
    const SearchGraph graph(m.matrix(), true);
    // Here node 0 starts the path, so its neighbours are the joint, node 4, and node 3. The other
    // path puts it between 1 and 2, which makes four candidates in all.
    const Path path{0, 3, 2, 1};
    const Path other{1, 0, 2, 3};
    const CandidateSet set =
        CandidateSet::ofTours(graph, {graph.tourOf(path.data()), graph.tourOf(other.data())});
    // An ASSERT, because the next check reads all four entries.
    ASSERT_EQ(set.count(0), 4);
    EXPECT_EQ((Path{set.node(0, 0), set.node(0, 1), set.node(0, 2), set.node(0, 3)}),
              (Path{4, 1, 2, 3}));
}

} // namespace
} // namespace kestro::search
