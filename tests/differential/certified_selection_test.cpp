// The certified weighted and greedy picks against the reference ant, on rows built so that the
// order of the additions decides the pick: any order other than the literal one (pairwise, four
// lanes, reversed, compensated) picks differently on each of them, and the certified pick must
// either equal the reference's or refuse.
#include "certified_selection.h"
#include "choice_rows.h"
#include "huge_page_array.h"
#include "oracle/ant.h"
#include "row_shape.h"
#include "scripted_random.h"
#include "selection_kernel.h"
#include "trail_update.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <utility>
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

// A row of choice values on which another order of the additions picks another node, with
// the reference's pick from node 0 and the mask of every other node.
struct OrderSensitiveRow {
    Row row;
    std::int32_t n;
    std::int32_t expected;
    std::vector<std::uint8_t> mask;
};

std::vector<OrderSensitiveRow> orderSensitiveRows() {
    std::vector<OrderSensitiveRow> cases;
    for (const Row& weights : adversarialRows()) {
        if (!anotherOrderPicksDifferently(weights)) {
            continue;
        }
        Row row = choiceRow(weights);
        const auto n = static_cast<std::int32_t>(row.size());
        const std::int32_t expected = referenceMove(row, 0.5);
        cases.push_back({std::move(row), n, expected, maskWithoutNodeZero(n)});
    }
    return cases;
}

TEST(CertifiedSelectionTest, WeightedPicksOnOrderSensitiveRowsMatchTheReference) {
    const std::vector<OrderSensitiveRow> cases = orderSensitiveRows();
    for (const OrderSensitiveRow& c : cases) {
        for (KernelKind kind : availableKernels()) {
            ChoiceRows rows(c.n, kind);
            rows.store(0, c.row.data(), RowShape::of(c.row.data(), c.n),
                       largestAfterNodeZero(c.row));
            const CertifiedSelection selection(&rows, kind);
            const std::int32_t pick = selection.weighted(0, c.mask.data(), roulette);
            EXPECT_TRUE(pick == CertifiedSelection::uncertain || pick == c.expected)
                << kernelName(kind) << " n=" << c.n << " picked " << pick << ", reference "
                << c.expected;
        }
    }
    // The construction must keep producing rows on which the order matters.
    EXPECT_GE(cases.size(), 40u);
}

constexpr std::size_t side = ChoiceRows::blockSize;

// Writes row 0 of rows from its exact values as a pass over the tiles does, block by block: as
// row 0 of each tile, or transposed from column 0; and finishes it with the given scale.
bool writeRowThroughTiles(ChoiceRows& rows, const Row& row, double scale, bool transposed,
                          const SelectionKernel& kernel) {
    std::uint32_t signs = 0;
    std::vector<double> tile(side * side);
    for (std::size_t block = 0; block < rows.blockCount(); ++block) {
        std::fill(tile.begin(), tile.end(), 0.0);
        for (std::size_t c = 0; c < side; ++c) {
            const std::size_t j = block * side + c;
            tile[transposed ? c * side : c] = j == 0 || j >= row.size() ? 0.0 : row[j];
        }
        const std::size_t line = block * ChoiceRows::linesPerBlock;
        const TileTarget target{rows.rowToWrite(0) + block * side,
                                rows.stride(),
                                rows.sumCodesToWrite(0) + line,
                                rows.maxCodesToWrite(0) + line,
                                rows.lineCount(),
                                &scale,
                                &signs,
                                1};
        (transposed ? kernel.tileColumns : kernel.tileRows)(tile.data(), target, false);
    }
    double largest = 0.0;
    return rows.finish(0, (signs & 0x80000000u) != 0, scale, largest);
}

// The same rows through the tiles of a pass, with scales across the range it accepts.
TEST(CertifiedSelectionTest, WeightedPicksOverRowsWrittenByTilesMatchTheReference) {
    const std::vector<OrderSensitiveRow> cases = orderSensitiveRows();
    for (const OrderSensitiveRow& c : cases) {
        for (KernelKind kind : availableKernels()) {
            for (double scale : {0x1p-19, 0x1p40, 0x1p99}) {
                for (bool transposed : {false, true}) {
                    ChoiceRows rows(c.n, kind);
                    ASSERT_TRUE(writeRowThroughTiles(rows, c.row, scale, transposed,
                                                     selectionKernel(kind)));
                    const CertifiedSelection selection(&rows, kind);
                    const std::int32_t pick = selection.weighted(0, c.mask.data(), roulette);
                    EXPECT_TRUE(pick == CertifiedSelection::uncertain || pick == c.expected)
                        << kernelName(kind) << " n=" << c.n << " scale " << scale
                        << (transposed ? " by columns" : " by rows") << " picked " << pick
                        << ", reference " << c.expected;
                }
            }
        }
    }
    EXPECT_GE(cases.size(), 40u);
}

// Rows whose largest values round to the same float: the first largest exact value must win.
TEST(CertifiedSelectionTest, GreedyPicksAmongEqualFloatsMatchTheReference) {
    const double one = 1.0;
    const double above = std::nextafter(one, 2.0);
    const double below = std::nextafter(one, 0.0);
    const std::vector<Row> cases = {
        {0.5, one, above, 0.25}, {below, above, one, above}, {above, one},
        {one, one, one},         {0.5, 0.25, 0.75, below},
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
                const std::int32_t pick = selection.greedy(0, mask.data(), [&row](std::int32_t j) {
                    return row[static_cast<std::size_t>(j)];
                });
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
    } oddities[] = {{100, 0.0, false, false},
                    {3, inf, true, false},
                    {5, nan, true, false},
                    {8, -2.0, false, true},
                    {4, 1e300, true, false}};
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

// The bound a line's sum code stands for must hold the exact sum of the line's floats, and be no
// more than four times it (the two binades of slack the code leaves, beyond its float sum's
// error); a line with a non-finite float has the code of a non-finite sum; the max code is the
// biased exponent of the line's largest float. (A line with a negative float has codes too, but
// its row is refused for the float's sign.)
void expectLineCodes(std::uint8_t code, std::uint8_t maxCode, const float* line) {
    long double exact = 0.0L;
    bool finite = true;
    for (std::size_t k = 0; k < ChoiceRows::lineSize; ++k) {
        exact += line[k];
        finite = finite && std::isfinite(line[k]);
        if (std::signbit(line[k])) {
            return;
        }
    }
    if (!finite) {
        EXPECT_EQ(code, ChoiceRows::nonFiniteLine);
        return;
    }
    EXPECT_EQ(maxCode,
              ChoiceRows::exponentCode(*std::max_element(line, line + ChoiceRows::lineSize)));
    const long double bound = ChoiceRows::lineBound(code);
    EXPECT_GE(bound, exact);
    EXPECT_LE(bound, 4.0L * exact * (1.0L + 0x1p-20L) + 0x1p-124L);
}

// The row summaries of every kernel: the codes of each line.
TEST(SelectionKernelTest, RowSummariesStayWithinTheirBoundsInEveryKernel) {
    const std::size_t blocks = 3;
    std::vector<float> row(blocks * ChoiceRows::blockSize);
    for (std::size_t k = 0; k < row.size(); ++k) {
        const float mantissa = 1.0f + static_cast<float>((k * 7919) % 1000) / 997.0f;
        const int binade = -static_cast<int>(k % 40) - (k >= 150 ? 110 : 0);
        row[k] = k % 64 == 0 ? 0x1p99f : std::ldexp(mantissa, binade);
    }
    row[130] = std::numeric_limits<float>::infinity();
    const std::size_t lines = blocks * ChoiceRows::linesPerBlock;
    for (KernelKind kind : availableKernels()) {
        std::vector<std::uint8_t> sumCodes(lines);
        std::vector<std::uint8_t> maxCodes(lines);
        selectionKernel(kind).rowSummary(row.data(), lines, sumCodes.data(), maxCodes.data());
        SCOPED_TRACE(kernelName(kind));
        for (std::size_t l = 0; l < lines; ++l) {
            expectLineCodes(sumCodes[l], maxCodes[l], row.data() + l * ChoiceRows::lineSize);
        }
    }
}

// A row's summary from its codes in every kernel: the heavy lines and the top line as counted
// here, and the light bound the sum of the light lines' bounds, in whatever order it is added.
TEST(SelectionKernelTest, LineSummariesListTheHeavyLinesInEveryKernel) {
    const std::size_t lines = 77;
    std::vector<std::uint8_t> sumCodes(lines);
    std::vector<std::uint8_t> maxCodes(lines);
    for (std::size_t l = 0; l < lines; ++l) {
        sumCodes[l] = static_cast<std::uint8_t>(l % 13 == 5 ? 200 - l % 7 : 150 + (l * 37) % 40);
        maxCodes[l] = static_cast<std::uint8_t>((l * 53) % 90 + (l == 40 || l == 60 ? 120 : 0));
    }
    const std::int32_t distance = 20;
    const std::int32_t limit = *std::max_element(sumCodes.begin(), sumCodes.end()) - distance;
    std::vector<std::uint16_t> expected;
    long double light = 0.0L;
    for (std::size_t l = 0; l < lines; ++l) {
        if (sumCodes[l] > limit) {
            expected.push_back(static_cast<std::uint16_t>(l));
        } else {
            light += ChoiceRows::lineBound(sumCodes[l]);
        }
    }
    for (KernelKind kind : availableKernels()) {
        SCOPED_TRACE(kernelName(kind));
        std::vector<std::uint16_t> heavy(lines);
        std::size_t count = 0;
        double lightBound = 0.0;
        std::size_t top = 0;
        selectionKernel(kind).summarizeLines(sumCodes.data(), maxCodes.data(), lines, distance,
                                             heavy.data(), count, lightBound, top);
        heavy.resize(count);
        EXPECT_EQ(heavy, expected);
        EXPECT_LE(std::fabs(static_cast<long double>(lightBound) - light), 0x1p-45L * light);
        EXPECT_EQ(top, 40u);
    }
}

// The greedy lines of a row from its max codes in every kernel: the lines within the largest
// distance below 8 of the largest code that holds at most four of them, and the code a float
// must reach for no line left out to hold one as large; none when the largest code alone has
// more than four lines. Rows across one and several groups of 32 codes.
TEST(SelectionKernelTest, GreedyLinesAreTheLinesOfTheLargestMaxCodesInEveryKernel) {
    const struct {
        std::size_t lines;
        std::vector<std::pair<std::size_t, std::uint8_t>> high;
        std::vector<std::uint16_t> expected;
        std::uint8_t above;
    } cases[] = {
        {77, {{3, 200}, {10, 199}, {40, 195}}, {3, 10, 40}, 193},
        {77, {{3, 200}, {10, 199}, {40, 195}, {41, 194}, {76, 193}}, {3, 10, 40, 41}, 194},
        {77, {{1, 200}, {2, 200}, {33, 200}, {64, 200}, {70, 200}}, {}, 0},
        {3, {{0, 120}, {1, 121}, {2, 119}}, {0, 1, 2}, 0},
        {20, {{19, 160}, {0, 152}}, {19}, 153},
        {40, {{5, 3}, {39, 3}}, {5, 39}, 1},
    };
    for (const auto& c : cases) {
        std::vector<std::uint8_t> maxCodes(c.lines);
        for (std::size_t l = 0; l < c.lines; ++l) {
            maxCodes[l] = static_cast<std::uint8_t>(c.high.front().second > 150 ? 100 + l % 50 : 0);
        }
        for (const auto& [line, code] : c.high) {
            maxCodes[line] = code;
        }
        for (KernelKind kind : availableKernels()) {
            SCOPED_TRACE(kernelName(kind) + " lines " + std::to_string(c.lines) + " first high " +
                         std::to_string(c.high.front().first));
            GreedyLines first{};
            selectionKernel(kind).listGreedyLines(maxCodes.data(), c.lines, first);
            EXPECT_EQ(std::vector<std::uint16_t>(first.lines, first.lines + first.count),
                      c.expected);
            EXPECT_EQ(first.above, c.above);
        }
    }
}

std::uint32_t floatBits(float value) {
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// A tile of values over many binades, zeros, and values that underflow once scaled.
std::vector<double> sampleTile() {
    std::vector<double> tile(side * side);
    for (std::size_t k = 0; k < tile.size(); ++k) {
        const double mantissa = 1.0 + static_cast<double>((k * 7919) % 1000) / 997.0;
        const int exponent = -static_cast<int>(k % 50) - (k % 7 == 0 ? 200 : 0);
        tile[k] = k % 97 == 0 ? 0.0 : std::ldexp(mantissa, exponent);
    }
    return tile;
}

// Where one kernel call writes count target rows of one block, with one scale per row; the
// floats aligned as the float rows are, for streamed stores.
struct TileSink {
    explicit TileSink(std::size_t count)
        : floats(count * side), sumCodes(count * ChoiceRows::linesPerBlock),
          maxCodes(count * ChoiceRows::linesPerBlock), scales(count), signs(count) {
        for (std::size_t r = 0; r < count; ++r) {
            scales[r] = std::ldexp(1.0, static_cast<int>(r % 4) * 25 - 10);
        }
    }
    TileTarget target() {
        return TileTarget{floats.data(),
                          side,
                          sumCodes.data(),
                          maxCodes.data(),
                          ChoiceRows::linesPerBlock,
                          scales.data(),
                          signs.data(),
                          scales.size()};
    }
    HugePageArray<float> floats;
    std::vector<std::uint8_t> sumCodes;
    std::vector<std::uint8_t> maxCodes;
    std::vector<double> scales;
    std::vector<std::uint32_t> signs;
};

// Target row r of the sink must be float(values[c * step] * scale) for its 64 values, with the
// codes of its lines and the ORed bits.
void expectTargetRow(const TileSink& sink, std::size_t r, const double* values, std::size_t step) {
    std::uint32_t bits = 0;
    const float* floats = sink.floats.data() + r * side;
    for (std::size_t c = 0; c < side; ++c) {
        const auto expected = static_cast<float>(values[c * step] * sink.scales[r]);
        ASSERT_EQ(floatBits(floats[c]), floatBits(expected)) << "row " << r << " column " << c;
        bits |= floatBits(expected);
    }
    for (std::size_t l = 0; l < ChoiceRows::linesPerBlock; ++l) {
        SCOPED_TRACE("row " + std::to_string(r) + " line " + std::to_string(l));
        const std::size_t code = r * ChoiceRows::linesPerBlock + l;
        expectLineCodes(sink.sumCodes[code], sink.maxCodes[code],
                        floats + l * ChoiceRows::lineSize);
    }
    EXPECT_EQ(sink.signs[r], bits) << r;
}

// The float copy of a tile by rows and, transposed, by columns, whole or in part, and with values
// whose sign must show: IEEE conversions, equal in every kernel.
TEST(SelectionKernelTest, TileCopiesAreTheScaledValuesRoundedInEveryKernel) {
    std::vector<double> tile = sampleTile();
    tile[5 * side + 3] = -2.0;
    tile[9 * side + 9] = -0x1p-300;
    for (KernelKind kind : availableKernels()) {
        SCOPED_TRACE(kernelName(kind));
        for (std::size_t count : {side, std::size_t{37}}) {
            TileSink byRows(count);
            TileSink byColumns(count);
            selectionKernel(kind).tileRows(tile.data(), byRows.target(), false);
            selectionKernel(kind).tileColumns(tile.data(), byColumns.target(), true);
            for (std::size_t r = 0; r < count; ++r) {
                expectTargetRow(byRows, r, tile.data() + r * side, 1);
                expectTargetRow(byColumns, r, tile.data() + r, side);
            }
        }
    }
}

// A tile of trails through its update and into its float copy in one call: the trails as the
// update leaves them, cell for cell, and the copy of trail times heuristic, 0 past the last
// column, by rows and by columns.
TEST(SelectionKernelTest, TrailTilesEqualTheirUpdateThenTheirCopiesInEveryKernel) {
    const std::vector<double> heuristics = sampleTile();
    std::vector<double> trails(side * side);
    for (std::size_t k = 0; k < trails.size(); ++k) {
        trails[k] = 1e-8 * static_cast<double>(1 + (k * 31) % 17);
    }
    // Cells of the first and last groups of rows, one of them twice, in the order laid.
    const double amounts[] = {0.25, 1e-3, 1.0 / 3.0, 2e-4, 0.5};
    const std::vector<TileDeposit> deposits = {{3, 0}, {70, 1}, {3, 2}, {4000, 3}, {4095, 4}};
    TileUpdate update{true, 0.5, amounts, {}};
    const std::size_t groupCells = TileUpdate::rowsPerGroup * side;
    for (std::size_t g = 0; g <= TileUpdate::rowGroups; ++g) {
        update.groups[g] = deposits.data() + std::count_if(deposits.begin(), deposits.end(),
                                                           [&](const TileDeposit& d) {
                                                               return d.cell / groupCells < g;
                                                           });
    }
    std::vector<double> updated = trails;
    applyTileUpdate(updated.data(), update);
    for (KernelKind kind : availableKernels()) {
        for (std::size_t columnCount : {side, std::size_t{37}}) {
            SCOPED_TRACE(kernelName(kind) + " columns " + std::to_string(columnCount));
            std::vector<double> products(side * side);
            for (std::size_t k = 0; k < products.size(); ++k) {
                products[k] = k % side < columnCount ? updated[k] * heuristics[k] : 0.0;
            }
            std::vector<double> tileTrails = trails;
            TileSink byRows(side);
            TileSink byColumns(columnCount);
            selectionKernel(kind).trailTile(tileTrails.data(), heuristics.data(), update,
                                            columnCount, byRows.target(), byColumns.target(), true);
            for (std::size_t k = 0; k < trails.size(); ++k) {
                ASSERT_EQ(tileTrails[k], updated[k]) << k;
            }
            for (std::size_t r = 0; r < side; ++r) {
                expectTargetRow(byRows, r, products.data() + r * side, 1);
            }
            for (std::size_t c = 0; c < columnCount; ++c) {
                expectTargetRow(byColumns, c, products.data() + c, side);
            }
        }
    }
}

} // namespace
} // namespace kestro
