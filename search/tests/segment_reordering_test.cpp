#include "distance_matrix.h"
#include "fixed_ends.h"
#include "lin_kernighan.h"
#include "move_journal.h"
#include "search_graph.h"
#include "search_space.h"
#include "segment_reordering.h"
#include "split_mix64.h"
#include "two_level_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <string>
#include <vector>

namespace kestro::search {
namespace {

using Path = std::vector<std::int32_t>;

constexpr std::int32_t clusters = 6;
constexpr std::int32_t clusterSize = 5;
constexpr std::int32_t n = clusters * clusterSize;
// Where the clusters lie on the line, far apart, and their nodes one apart inside them.
constexpr double clusterGap = 1000;

double positionOf(std::int32_t node) {
    return (node / clusterSize) * clusterGap + node % clusterSize;
}

// Nodes on a line, clusterSize to a cluster. A step costs its distance, and when asymmetric
// twice that leftwards: either way the shortest path runs left to right, at the cost of the span.
std::vector<double> lineOfClusters(bool symmetric) {
    std::vector<double> cells(static_cast<std::size_t>(n) * n);
    for (std::int32_t i = 0; i < n; i++) {
        for (std::int32_t j = 0; j < n; j++) {
            const double step = positionOf(j) - positionOf(i);
            cells[static_cast<std::size_t>(i) * n + j] = step >= 0 || symmetric ? std::fabs(step)
                                                                                : -2 * step;
        }
    }
    return cells;
}

const double span = positionOf(n - 1) - positionOf(0);

// The clusters visited in the order 0 3 1 4 2 5, each from left to right.
Path clustersOutOfOrder() {
    Path path;
    for (const std::int32_t cluster : {0, 3, 1, 4, 2, 5}) {
        for (std::int32_t k = 0; k < clusterSize; k++) {
            path.push_back(cluster * clusterSize + k);
        }
    }
    return path;
}

bool isPermutation(Path path) {
    std::sort(path.begin(), path.end());
    Path identity(path.size());
    std::iota(identity.begin(), identity.end(), 0);
    return path == identity;
}

// Reordering the clusters alone reaches the shortest path, in the direction of the steps of an
// asymmetric matrix, and leaves nothing to reorder after it.
TEST(SegmentReorderingTest, PutsClustersOnALineInOrder) {
    for (const bool symmetric : {true, false}) {
        SCOPED_TRACE(symmetric ? "symmetric" : "asymmetric");
        const std::vector<double> cells = lineOfClusters(symmetric);
        const DistanceMatrix matrix(cells.data(), n);
        const SearchSpace space(matrix);
        const SearchGraph& graph = space.graph();
        const SegmentReordering reordering(graph, space.candidates());
        const Path start = clustersOutOfOrder();
        TwoLevelList tour(graph.tourOf(start.data()));

        const std::vector<std::int32_t> joined = reordering.reorder(tour);
        Path path(n);
        graph.writePath(tour, path.data());
        ASSERT_TRUE(isPermutation(path));
        EXPECT_EQ(matrix.measure(path.data()), span);
        EXPECT_FALSE(joined.empty());
        EXPECT_TRUE(reordering.reorder(tour).empty());
    }
}

// Ten blobs of thirty nodes, at random in a square some thirty times as wide, and a path that
// visits the blobs in the order of their numbers, each from left to right. An asymmetric matrix
// charges 40 more for a step to a lower node.
struct Blobs {
    static constexpr std::int32_t count = 10;
    static constexpr std::int32_t size = 30;
    static constexpr std::int32_t nodes = count * size;
    std::vector<double> cells;
    Path start;

    explicit Blobs(bool symmetric) : cells(static_cast<std::size_t>(nodes) * nodes) {
        SplitMix64 random(7);
        std::vector<double> x(nodes);
        std::vector<double> y(nodes);
        for (std::int32_t b = 0; b < count; b++) {
            const double cx = random.nextInt(10000);
            const double cy = random.nextInt(10000);
            for (std::int32_t k = b * size; k < (b + 1) * size; k++) {
                x[k] = cx + random.nextInt(301) - 150;
                y[k] = cy + random.nextInt(301) - 150;
            }
        }
        for (std::int32_t i = 0; i < nodes; i++) {
            for (std::int32_t j = 0; j < nodes; j++) {
                cells[static_cast<std::size_t>(i) * nodes + j] =
                    std::nearbyint(std::hypot(x[i] - x[j], y[i] - y[j])) +
                    (!symmetric && j < i ? 40 : 0);
            }
        }
        for (std::int32_t b = 0; b < count; b++) {
            Path blob(size);
            std::iota(blob.begin(), blob.end(), b * size);
            std::sort(blob.begin(), blob.end(), [&](std::int32_t u, std::int32_t v) {
                return x[u] < x[v] || (x[u] == x[v] && u < v);
            });
            start.insert(start.end(), blob.begin(), blob.end());
        }
    }
};

struct BlobCase {
    std::string name;
    bool symmetric;
    FixedEnds ends;
};

// From a Lin–Kernighan local optimum that visits the blobs in a wrong order, the reordering and
// the search's repair take a twentieth off the path or more, keeping fixed ends: their fixed edges
// are never cut, and an asymmetric matrix's entries never leave their exits.
TEST(SegmentReorderingTest, ShortensALinKernighanOptimumOfBlobs) {
    const std::vector<BlobCase> cases{
        {"symmetric", true, {}},
        {"asymmetric", false, {}},
        {"symmetric, fixed ends", true, FixedEnds({5, 100}, Blobs::nodes)},
        {"asymmetric, fixed ends", false, FixedEnds({5, 100}, Blobs::nodes)},
    };
    for (const BlobCase& blobCase : cases) {
        SCOPED_TRACE(blobCase.name);
        Blobs blobs(blobCase.symmetric);
        const DistanceMatrix matrix(blobs.cells.data(), Blobs::nodes);
        const SearchSpace space(matrix, blobCase.ends);
        const SearchGraph& graph = space.graph();
        blobCase.ends.moveToEnds(blobs.start.data(), Blobs::nodes);
        TwoLevelList tour(graph.tourOf(blobs.start.data()));
        MoveJournal journal(tour);
        LinKernighan search(graph, space.candidates(), tour, journal);
        search.queueAll(graph.pathStart());
        search.optimise();
        Path path(Blobs::nodes);
        graph.writePath(tour, path.data());
        const double descended = matrix.measure(path.data());

        SegmentReordering(graph, space.candidates()).alternate(tour, journal, search);
        graph.writePath(tour, path.data());
        ASSERT_TRUE(isPermutation(path));
        EXPECT_LT(matrix.measure(path.data()), 0.95 * descended);
        if (blobCase.ends.any()) {
            EXPECT_EQ(path.front(), blobCase.ends.first());
            EXPECT_EQ(path.back(), blobCase.ends.last());
        }
    }
}

} // namespace
} // namespace kestro::search
