/*
 * Checks the tour record's initial values and that its nodes and length are held by value, through
 * reads, replacements and copies.
 */
#include <kestro/tour_info.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace kestro {
namespace {

using Nodes = std::vector<std::int32_t>;

TEST(TourInfoTest, FreshRecordMeansNoPathYet) {
    const TourInfo tour;
    // The largest finite double, so an ordinary path length compares as shorter.
    EXPECT_EQ(tour.getLength(), 1.7976931348623157e308);
    EXPECT_EQ(tour.getNodes(), Nodes{0});
}

TEST(TourInfoTest, NodesAreReplacedWholeAndNeverShared) {
    TourInfo tour;
    tour.setNodes({2, 0, 1});
    Nodes copy = tour.getNodes();
    copy[0] = 9;
    EXPECT_EQ(tour.getNodes(), (Nodes{2, 0, 1}));
    // Growing to five nodes and then shrinking to one would reveal leftover elements.
    tour.setNodes({4, 3, 2, 1, 0});
    EXPECT_EQ(tour.getNodes(), (Nodes{4, 3, 2, 1, 0}));
    tour.setNodes({1});
    EXPECT_EQ(tour.getNodes(), Nodes{1});
}

TEST(TourInfoTest, CopiesAreIndependent) {
    TourInfo b;
    b.setNodes({1, 2});
    b.setLength(3.5);
    TourInfo a;
    a = b;
    const TourInfo c(b);
    b.setNodes({0});
    b.setLength(1.0);
    EXPECT_EQ(a.getNodes(), (Nodes{1, 2}));
    EXPECT_EQ(a.getLength(), 3.5);
    EXPECT_EQ(c.getNodes(), (Nodes{1, 2}));
    const TourInfo& self = a;
    // Self-assignment through a reference must not lose the nodes.
    a = self;
    EXPECT_EQ(a.getNodes(), (Nodes{1, 2}));
}

} // namespace
} // namespace kestro
