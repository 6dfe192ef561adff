// The certified weighted and greedy picks against the reference ant, on rows built so that the
// order of the additions decides the pick: any order other than the literal one (pairwise, four
// lanes, reversed, compensated) picks differently on each of them, and the certified pick must
// either equal the reference's or refuse.
#include "certified_selection.h"
#include "choice_rows.h"
#include "oracle/ant.h"
#include "row_shape.h"
#include "scripted_random.h"
#include "selection_kernel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace kestro {
namespace {

using Row = std::vector<double>;

// The roulette draw of every case: an exact draw (2^31 * 2^-32), so the threshold is S / 2.
constexpr double roulette = 0.5;

double literalSum(const Row& row) {
    double sum = 0.0;
    for (double value : row) {
        sum = sum + value;
    }
    return sum;
}

double pairwiseSum(const double* values, std::size_t count) {
    if (count == 1) {
        return values[0];
    }
    const std::size_t half = count / 2;
    return pairwiseSum(values, half) + pairwiseSum(values + half, count - half);
}

double fourLaneSum(const Row& row) {
    double lanes[4] = {};
    for (std::size_t k = 0; k < row.size(); ++k) {
        lanes[k % 4] = lanes[k % 4] + row[k];
    }
    return (lanes[0] + lanes[1]) + (lanes[2] + lanes[3]);
}

double reversedSum(const Row& row) {
    double sum = 0.0;
    for (auto value = row.rbegin(); value != row.rend(); ++value) {
        sum = sum + *value;
    }
    return sum;
}

double compensatedSum(const Row& row) {
    double sum = 0.0;
    double carry = 0.0;
    for (double value : row) {
        const double corrected = value - carry;
        const double next = sum + corrected;
        carry = (next - sum) - corrected;
        sum = next;
    }
    return sum;
}

// The first node whose literal running total exceeds roulette * sum, or -1.
std::int32_t pickFor(const Row& row, double sum) {
    const double threshold = roulette * sum;
    double total = 0.0;
    for (std::size_t k = 0; k < row.size(); ++k) {
        total = total + row[k];
        if (total > threshold) {
            return static_cast<std::int32_t>(k);
        }
    }
    return -1;
}

bool anotherOrderPicksDifferently(const Row& row) {
    const std::int32_t literal = pickFor(row, literalSum(row));
    const double others[] = {pairwiseSum(row.data(), row.size()), fourLaneSum(row),
                             reversedSum(row), compensatedSum(row)};
    for (double other : others) {
        if (pickFor(row, other) != literal) {
            return true;
        }
    }
    return false;
}

// Node 0 is where the ant stands; the case's weights are those of nodes 1 ... n-1.
Row choiceRow(const Row& weights) {
    Row row{0.0};
    row.insert(row.end(), weights.begin(), weights.end());
    return row;
}

// The reference ant's move from node 0 over the given choice row, with the given first draw (a
// weighted move for 0.5, a greedy one for 0.1) and the roulette draw.
std::int32_t referenceMove(const Row& row, double firstDraw) {
    const auto n = static_cast<std::int32_t>(row.size());
    ColonyParameters parameters;
    parameters.setNodeCount(n);
    parameters.setRandomMoveRate(0.0);
    std::vector<double> choices(row.size() * row.size(), 0.0);
    for (std::size_t j = 0; j < row.size(); ++j) {
        choices[j] = j == 0 ? 1.0 : row[j];
    }
    std::unique_ptr<Random> random = testing::scriptedRandom(
        {0u, testing::outputForReal(firstDraw), testing::outputForReal(roulette)});
    oracle::Ant ant(&parameters, random.get());
    ant.reset();
    ant.placeAtStart(choices.data());
    ant.moveToNext(choices.data());
    return ant.getPath()[1];
}

double largestAfterNodeZero(const Row& row) {
    return *std::max_element(row.begin() + 1, row.end());
}

std::vector<std::uint8_t> maskWithoutNodeZero(std::int32_t n) {
    std::vector<std::uint8_t> mask(ChoiceRows::paddedLength(n), 0);
    std::fill(mask.begin() + 1, mask.begin() + n, std::uint8_t{0xFF});
    return mask;
}

std::vector<KernelKind> availableKernels() {
    std::vector<KernelKind> kinds{KernelKind::portable};
    if (kernelAvailable(KernelKind::avx2)) {
        kinds.push_back(KernelKind::avx2);
    }
    return kinds;
}

std::string kernelName(KernelKind kind) {
    return kind == KernelKind::avx2 ? "avx2" : "portable";
}

// Rows of the form A, e, A: the running total after the first A lies within a few ulps of half
// the sum, and the nudge e moves the threshold by half ulps around it. A mixes one large value
// with many values near half an ulp of the running total, in several arrangements.
std::vector<Row> adversarialRows() {
    const double halfUlp = 0x1p-53;
    std::vector<Row> halves;
    for (double f : {0.9, 1.0, 1.1, 1.5}) {
        Row largeFirst{1.0};
        largeFirst.insert(largeFirst.end(), 150, f * halfUlp);
        halves.push_back(largeFirst);
        Row largeLast(150, f * halfUlp);
        largeLast.push_back(1.0);
        halves.push_back(largeLast);
        Row alternating;
        for (int k = 0; k < 40; ++k) {
            alternating.push_back(k % 8 == 0 ? 1.0 : f * halfUlp * (1 << (k % 3)));
        }
        halves.push_back(alternating);
    }
    std::vector<Row> rows;
    for (const Row& half : halves) {
        const double total = literalSum(half);
        const double ulp = std::nextafter(total, 2.0 * total) - total;
        for (int m = 0; m <= 6; ++m) {
            Row row = half;
            row.push_back(m * ulp / 2.0);
            row.insert(row.end(), half.begin(), half.end());
            rows.push_back(row);
        }
    }
    return rows;
}

TEST(CertifiedSelectionTest, WeightedPicksOnOrderSensitiveRowsMatchTheReference) {
    std::size_t adversarial = 0;
    for (const Row& weights : adversarialRows()) {
        if (!anotherOrderPicksDifferently(weights)) {
            continue;
        }
        ++adversarial;
        const Row row = choiceRow(weights);
        const auto n = static_cast<std::int32_t>(row.size());
        const std::int32_t expected = referenceMove(row, 0.5);
        const std::vector<std::uint8_t> mask = maskWithoutNodeZero(n);
        for (KernelKind kind : availableKernels()) {
            ChoiceRows rows(n, kind);
            rows.store(0, row.data(), RowShape::of(row.data(), n), largestAfterNodeZero(row));
            const CertifiedSelection selection(&rows, kind);
            const std::int32_t pick = selection.weighted(0, mask.data(), roulette);
            EXPECT_TRUE(pick == CertifiedSelection::uncertain || pick == expected)
                << kernelName(kind) << " n=" << n << " picked " << pick << ", reference "
                << expected;
        }
    }
    // The construction must keep producing rows on which the order matters.
    EXPECT_GE(adversarial, 40u);
}

// Rows whose largest values round to the same float: the first largest exact value must win.
TEST(CertifiedSelectionTest, GreedyPicksAmongEqualFloatsMatchTheReference) {
    const double one = 1.0;
    const double above = std::nextafter(one, 2.0);
    const double below = std::nextafter(one, 0.0);
    const std::vector<Row> cases = {
        {0.5, one, above, 0.25},
        {below, above, one, above},
        {above, one},
        {one, one, one},
        {0.5, 0.25, 0.75, below},
    };
    for (const Row& weights : cases) {
        for (std::size_t position : {std::size_t{0}, std::size_t{70}, std::size_t{130}}) {
            Row padded(position, 0.001);
            padded.insert(padded.end(), weights.begin(), weights.end());
            padded.insert(padded.end(), 10, 0.002);
            const Row row = choiceRow(padded);
            const auto n = static_cast<std::int32_t>(row.size());
            const std::int32_t expected = referenceMove(row, 0.1);
            const std::vector<std::uint8_t> mask = maskWithoutNodeZero(n);
            for (KernelKind kind : availableKernels()) {
                ChoiceRows rows(n, kind);
                rows.store(0, row.data(), RowShape::of(row.data(), n), largestAfterNodeZero(row));
                const CertifiedSelection selection(&rows, kind);
                const std::int32_t pick = selection.greedy(
                    0, mask.data(), [&row](std::int32_t j) { return row[static_cast<std::size_t>(j)]; });
                EXPECT_EQ(pick, expected) << kernelName(kind) << " n=" << n;
            }
        }
    }
}

// The products of the choice values are IEEE products in every kernel: bit for bit those of the
// reference's loop, with the same report of NaN trails, non-finite or negative values and maximum.
TEST(SelectionKernelTest, ProductRowsEqualTheScalarProductsInEveryKernel) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Row trails{1e-8, 0.5, 2.0, 1e-310, 1e-300, 3.0, -0.0, 7.0, 0.25, 1e-8, 4.0};
    const Row heuristics{1e40, 3.0, 0.0, 1e10, 1e10, 5e-324, 2.0, 1e-320, 8.0, 1e-16, 0.5};
    const struct {
        std::size_t cell;
        double trail;
        bool nonFinite;
        bool negative;
    } oddities[] = {{100, 0.0, false, false}, {3, inf, true, false}, {5, nan, true, false},
                    {8, -2.0, false, true},   {4, 1e300, true, false}};
    for (const auto& odd : oddities) {
        Row t = trails;
        if (odd.cell < t.size()) {
            t[odd.cell] = odd.trail;
        }
        for (bool trailIsFactor : {true, false}) {
            Row expected(t.size());
            for (std::size_t j = 0; j < t.size(); ++j) {
                expected[j] = (trailIsFactor ? t[j] : 1.0) * heuristics[j];
            }
            for (KernelKind kind : availableKernels()) {
                Row row(t.size());
                const ProductRowScan scan = selectionKernel(kind).productRow(
                    t.data(), heuristics.data(), t.size(), trailIsFactor, row.data());
                SCOPED_TRACE(kernelName(kind) + " cell " + std::to_string(odd.cell));
                for (std::size_t j = 0; j < t.size(); ++j) {
                    EXPECT_TRUE(std::memcmp(&row[j], &expected[j], sizeof(double)) == 0 ||
                                (std::isnan(row[j]) && std::isnan(expected[j])))
                        << j;
                }
                EXPECT_EQ(scan.nanTrail, std::isnan(odd.trail) && odd.cell < t.size());
                if (trailIsFactor) {
                    EXPECT_EQ(scan.nonFinite, odd.nonFinite);
                    EXPECT_EQ(scan.negative, odd.negative);
                }
                if (!scan.nonFinite && !scan.negative) {
                    EXPECT_EQ(scan.largest, *std::max_element(expected.begin(), expected.end()));
                }
            }
        }
    }
}

// The block summaries of every kernel: the exact largest float and a sum within the bound that
// the certificate assumes (a 0.57 * 2^-20 share, plus underflow).
TEST(SelectionKernelTest, RowSummariesStayWithinTheirBoundsInEveryKernel) {
    const std::size_t blocks = 3;
    std::vector<float> row(blocks * ChoiceRows::blockSize);
    for (std::size_t k = 0; k < row.size(); ++k) {
        const float mantissa = 1.0f + static_cast<float>((k * 7919) % 1000) / 997.0f;
        row[k] = k % 64 == 0 ? 0x1p99f : std::ldexp(mantissa, -static_cast<int>(k % 40));
    }
    for (KernelKind kind : availableKernels()) {
        std::vector<float> maxima(blocks);
        std::vector<double> sums(blocks);
        selectionKernel(kind).rowSummary(row.data(), blocks, maxima.data(), sums.data());
        for (std::size_t b = 0; b < blocks; ++b) {
            const auto first = row.begin() + static_cast<std::ptrdiff_t>(b * ChoiceRows::blockSize);
            const auto last = first + static_cast<std::ptrdiff_t>(ChoiceRows::blockSize);
            long double exact = 0.0L;
            for (auto value = first; value != last; ++value) {
                exact += *value;
            }
            EXPECT_EQ(maxima[b], *std::max_element(first, last)) << kernelName(kind);
            EXPECT_LE(std::fabs(static_cast<long double>(sums[b]) - exact),
                      0.57L * 0x1p-20L * exact + 0x1p-140L)
                << kernelName(kind);
        }
    }
}

} // namespace
} // namespace kestro
