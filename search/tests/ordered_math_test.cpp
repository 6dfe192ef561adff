/*
 * Pins down how maximum, minimum and compareTotal treat NaN and the two zeros, where the built-in
 * comparisons give no usable order.
 */
#include "ordered_math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace kestro::search {
namespace {

constexpr double nan = std::numeric_limits<double>::quiet_NaN();

TEST(OrderedMath, NanWinsAndZerosAreOrdered) {
    EXPECT_TRUE(std::isnan(maximum(nan, 1.0)));
    EXPECT_TRUE(std::isnan(maximum(1.0, nan)));
    EXPECT_TRUE(std::isnan(minimum(1.0, nan)));
    // -0.0 == 0.0 holds, so only the sign bit can tell which zero came back.
    EXPECT_FALSE(std::signbit(maximum(-0.0, 0.0)));
    EXPECT_FALSE(std::signbit(maximum(0.0, -0.0)));
    EXPECT_TRUE(std::signbit(minimum(0.0, -0.0)));
    EXPECT_TRUE(std::signbit(minimum(-0.0, 0.0)));
    EXPECT_EQ(maximum(2.0, 3.0), 3.0);
    EXPECT_EQ(minimum(2.0, 3.0), 2.0);
}

TEST(OrderedMath, TotalOrderPutsNanLast) {
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_LT(compareTotal(-0.0, 0.0), 0);
    EXPECT_GT(compareTotal(0.0, -0.0), 0);
    EXPECT_LT(compareTotal(inf, nan), 0);
    // The built-in == calls NaN unequal to itself; a total order has to return 0 here.
    EXPECT_EQ(compareTotal(nan, nan), 0);
    EXPECT_LT(compareTotal(-inf, 1.0), 0);
    EXPECT_EQ(compareTotal(1.0, 1.0), 0);
}

} // namespace
} // namespace kestro::search
