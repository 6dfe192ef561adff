#include "selection_kernel.h"

#include "choice_rows.h"
#include "float_bits.h"
#include "weighted_certificate.h"

#include <algorithm>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace kestro {

namespace {
constexpr std::size_t groupSize = 8;
constexpr std::size_t groupsPerBlock = ChoiceRows::blockSize / groupSize;
constexpr std::size_t lineSize = ChoiceRows::lineSize;
constexpr std::size_t linesPerBlock = ChoiceRows::linesPerBlock;
static_assert(ChoiceRows::blockSize == 64,
              "a block is eight groups of eight, and its matches fill one 64-bit word");
static_assert(lineSize == 2 * groupSize, "a line is two groups of eight");

float unvisitedValue(const float* values, const std::uint8_t* mask, std::size_t k) {
    return mask[k] != 0 ? values[k] : 0.0f;
}

std::uint32_t bitsOf(float value) {
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// The sum of sixteen floats as a tree: the pairs v[l] + v[l + 8], then the eight pairs in three
// levels, four float additions on any path, as the vector kernel adds a line.
float lineSum(const float* v) {
    float pairs[groupSize];
    for (std::size_t l = 0; l < groupSize; ++l) {
        pairs[l] = v[l] + v[l + groupSize];
    }
    return ((pairs[0] + pairs[1]) + (pairs[2] + pairs[3])) +
           ((pairs[4] + pairs[5]) + (pairs[6] + pairs[7]));
}

// The sum of eight values as a tree of depth three.
template <typename T> T groupSum(const T* v) {
    return ((v[0] + v[1]) + (v[2] + v[3])) + ((v[4] + v[5]) + (v[6] + v[7]));
}

// The first of the eight running totals start + values[0] + ... + values[k] that exceeds target,
// or 8; before and after receive the totals before and after it. The totals are added as a tree
// of depth three rather than a chain of eight, which the certificate allows (any order), and
// since every term is non-negative they still never decrease.
std::size_t firstOfEightAbove(const double* values, double start, double target, double& before,
                              double& after) {
    const double first2 = values[0] + values[1];
    const double first4 = first2 + (values[2] + values[3]);
    const double next2 = values[4] + values[5];
    const double half = start + first4;
    const double totals[8] = {start + values[0],
                              start + first2,
                              start + (first2 + values[2]),
                              half,
                              half + values[4],
                              half + next2,
                              half + (next2 + values[6]),
                              half + (next2 + (values[6] + values[7]))};
    unsigned above = 0;
    for (unsigned k = 0; k < 8; ++k) {
        above |= static_cast<unsigned>(totals[k] > target) << k;
    }
    if (above == 0) {
        return 8;
    }
    const auto k = static_cast<std::size_t>(__builtin_ctz(above));
    before = k == 0 ? start : totals[k - 1];
    after = totals[k];
    return k;
}

// The first of count entries whose running total from 0 exceeds target, or count; before
// receives the running total before that entry. Every entry is added, with selects in place of
// an early exit whose branch would be unpredictable.
std::size_t firstAbove(const double* values, std::size_t count, double target, double& before) {
    std::size_t found = count;
    double total = 0.0;
    before = 0.0;
    for (std::size_t k = 0; k < count; ++k) {
        const double next = total + values[k];
        const bool first = found == count && next > target;
        found = first ? k : found;
        before = first ? total : before;
        total = next;
    }
    return found;
}

// The node of a line of sixteen unvisited floats at which the running total from start exceeds
// target, or 16: its group of eight by the two groups' sums, then the node in the group.
template <typename NodesOfGroup>
__attribute__((always_inline)) inline std::size_t
firstAboveInLine(const double* groupSums, double start, double target, double& before,
                 double& after, const NodesOfGroup& nodesOfGroup) {
    std::size_t g = 2;
    if (start + groupSums[0] > target) {
        g = 0;
        before = start;
    } else if (start + groupSums[0] + groupSums[1] > target) {
        g = 1;
        before = start + groupSums[0];
    }
    if (g == 2) {
        return lineSize;
    }
    const std::size_t l = nodesOfGroup(g, before, target, before, after);
    return l == groupSize ? lineSize : g * groupSize + l;
}

// The weighted pick from the sums of the listed lines, given the kernel's search within a line;
// inlined into each kernel.
template <typename SearchLine>
__attribute__((always_inline)) inline std::int32_t
pickFromLineSums(const std::uint16_t* lineList, std::size_t count, double light, double roulette,
                 double margin, const double* sums, const SearchLine& searchLine) {
    double total = 0.0;
    for (std::size_t c = 0; c < count; ++c) {
        total = total + sums[c];
    }
    const double target = roulette * total;
    double before = 0.0;
    const std::size_t c = firstAbove(sums, count, target, before);
    if (c == count) {
        return -1;
    }
    double after = 0.0;
    const std::size_t k = searchLine(lineList[c], before, target, before, after);
    if (k == lineSize || !certifies(total, light, before, after, roulette, margin)) {
        return -1;
    }
    return static_cast<std::int32_t>(std::size_t{lineList[c]} * lineSize + k);
}

std::int32_t portableWeightedPick(const float* row, const std::uint8_t* mask,
                                  const std::uint16_t* list, std::size_t count, double light,
                                  double roulette, double margin, double* sums) {
    const auto unvisitedLine = [row, mask](std::size_t line, float* values) {
        for (std::size_t k = 0; k < lineSize; ++k) {
            values[k] = unvisitedValue(row, mask, line * lineSize + k);
        }
    };
    for (std::size_t c = 0; c < count; ++c) {
        float values[lineSize];
        unvisitedLine(list[c], values);
        sums[c] = static_cast<double>(lineSum(values));
    }
    return pickFromLineSums(
        list, count, light, roulette, margin, sums,
        [&](std::size_t line, double start, double target, double& before, double& after) {
            float values[lineSize];
            unvisitedLine(line, values);
            const double groupSums[2] = {static_cast<double>(groupSum(values)),
                                         static_cast<double>(groupSum(values + groupSize))};
            return firstAboveInLine(
                groupSums, start, target, before, after,
                [&](std::size_t g, double from, double bound, double& low, double& high) {
                    double weights[groupSize];
                    for (std::size_t l = 0; l < groupSize; ++l) {
                        weights[l] = static_cast<double>(values[g * groupSize + l]);
                    }
                    return firstOfEightAbove(weights, from, bound, low, high);
                });
        });
}

float portableLineMaximum(const float* line, const std::uint8_t* mask) {
    float max = 0.0f;
    for (std::size_t k = 0; k < lineSize; ++k) {
        max = std::max(max, unvisitedValue(line, mask, k));
    }
    return max;
}

std::uint32_t portableMatches(const float* line, const std::uint8_t* mask, float value) {
    std::uint32_t bits = 0;
    for (std::size_t k = 0; k < lineSize; ++k) {
        bits |= static_cast<std::uint32_t>(mask[k] != 0 && line[k] == value) << k;
    }
    return bits;
}

// Line l folded into the greedy candidate so far (choice, its float largest, and whether another
// node ties with it), given the kernel's largest unvisited float of a line and its matches. A
// line that raises the largest gives the first node matching it, a line that only equals it a
// tie.
template <typename LineMaximum, typename Matches>
__attribute__((always_inline)) inline void
foldGreedyLine(const float* row, const std::uint8_t* mask, std::size_t l, float& largest,
               bool& tie, std::int32_t& choice, const LineMaximum& lineMaximum,
               const Matches& matches) {
    const float* line = row + l * lineSize;
    const std::uint8_t* lineMask = mask + l * lineSize;
    const float lineLargest = lineMaximum(line, lineMask);
    if (lineLargest > largest) {
        largest = lineLargest;
        const std::uint32_t found = matches(line, lineMask, largest);
        choice = static_cast<std::int32_t>(l * lineSize) + __builtin_ctz(found);
        tie = (found & (found - 1)) != 0;
    } else if (lineLargest == largest && lineLargest > 0.0f) {
        tie = true;
    }
}

// The greedy candidate, given the kernel's largest unvisited float of a line and its matches;
// inlined into each kernel. The top line comes first, then every line whose max code reaches the
// code of the largest unvisited float found so far: codes follow the order of the floats, so no
// other line can hold a node whose float equals the final largest.
template <typename LineMaximum, typename Matches, typename NextLine>
__attribute__((always_inline)) inline std::int32_t
greedyCandidate(const float* row, const std::uint8_t* mask, const std::uint8_t* maxCodes,
                std::size_t lines, std::size_t top, float& largest, bool& tie,
                const LineMaximum& lineMaximum, const Matches& matches, const NextLine& nextLine) {
    largest = 0.0f;
    tie = false;
    std::int32_t choice = -1;
    std::size_t scan = 0;
    for (std::size_t l = top; l < lines;) {
        foldGreedyLine(row, mask, l, largest, tie, choice, lineMaximum, matches);
        do {
            l = nextLine(maxCodes, lines, scan, ChoiceRows::exponentCode(largest));
            scan = l + 1;
        } while (l == top);
    }
    return choice;
}

// The greedy candidate from the row's greedy lines alone, as greedyCandidate finds it over them,
// when their largest unvisited float is above zero and its code exceeds the max code of every
// line left out: every float of those lines is then below it. Otherwise -2.
template <typename LineMaximum, typename Matches>
__attribute__((always_inline)) inline std::int32_t
greedyFromList(const float* row, const std::uint8_t* mask, const GreedyLines& first,
               float& largest, bool& tie, const LineMaximum& lineMaximum, const Matches& matches) {
    largest = 0.0f;
    tie = false;
    std::int32_t choice = -1;
    for (std::size_t c = 0; c < first.count; ++c) {
        foldGreedyLine(row, mask, first.lines[c], largest, tie, choice, lineMaximum, matches);
    }
    return largest > 0.0f && ChoiceRows::exponentCode(largest) >= first.above ? choice : -2;
}

// The greedy candidate from the greedy lines when they decide it, otherwise over the lines whose
// codes can reach it; inlined into each kernel.
template <typename LineMaximum, typename Matches, typename NextLine>
__attribute__((always_inline)) inline std::int32_t
greedyPick(const float* row, const std::uint8_t* mask, const std::uint8_t* maxCodes,
           std::size_t lines, std::size_t top, const GreedyLines& first, float& largest, bool& tie,
           const LineMaximum& lineMaximum, const Matches& matches, const NextLine& nextLine) {
    const std::int32_t listed =
        greedyFromList(row, mask, first, largest, tie, lineMaximum, matches);
    if (listed != -2) {
        return listed;
    }
    return greedyCandidate(row, mask, maxCodes, lines, top, largest, tie, lineMaximum, matches,
                           nextLine);
}

// The first line from from on whose max code reaches reach, or lines.
std::size_t portableNextLine(const std::uint8_t* maxCodes, std::size_t lines, std::size_t from,
                             std::uint8_t reach) {
    while (from < lines && maxCodes[from] < reach) {
        ++from;
    }
    return from;
}

std::int32_t portableGreedyPick(const float* row, const std::uint8_t* mask,
                                const std::uint8_t* maxCodes, std::size_t lines, std::size_t top,
                                const GreedyLines& first, float& largest, bool& tie) {
    return greedyPick(row, mask, maxCodes, lines, top, first, largest, tie, portableLineMaximum,
                      portableMatches, portableNextLine);
}

// The largest of count codes.
std::uint8_t largestCode(const std::uint8_t* codes, std::size_t count) {
    std::uint8_t largest = 0;
    for (std::size_t l = 0; l < count; ++l) {
        largest = std::max(largest, codes[l]);
    }
    return largest;
}

// The largest distance below 8 from the largest code within which lie at most the capacity of
// the greedy lines, from the counts of lines within each distance; -1 when there is none.
std::int32_t greedyDistance(const std::size_t* within) {
    std::int32_t distance = -1;
    while (distance + 1 < 8 && within[distance + 1] <= GreedyLines::capacity) {
        ++distance;
    }
    return distance;
}

// The code that the greedy lines' largest float must reach once they list the lines whose codes
// reach floor: the codes left out are below floor; with none left out, any float will do.
std::uint8_t greedyLinesAbove(const GreedyLines& first, std::size_t lines, std::int32_t floor) {
    return first.count == lines ? 0 : static_cast<std::uint8_t>(floor);
}

// The greedy lines from the counts of lines within each distance below 8 of the largest code.
void greedyLinesWithin(const std::uint8_t* maxCodes, std::size_t lines, std::uint8_t largest,
                       const std::size_t* within, GreedyLines& first) {
    const std::int32_t distance = greedyDistance(within);
    first.count = 0;
    first.above = 0;
    if (distance < 0) {
        return;
    }
    const std::int32_t floor = largest - distance;
    for (std::size_t l = 0; l < lines; ++l) {
        if (maxCodes[l] >= floor) {
            first.lines[first.count++] = static_cast<std::uint16_t>(l);
        }
    }
    first.above = greedyLinesAbove(first, lines, floor);
}

void portableListGreedyLines(const std::uint8_t* maxCodes, std::size_t lines, GreedyLines& first) {
    const std::uint8_t largest = largestCode(maxCodes, lines);
    std::size_t within[8] = {};
    for (std::size_t l = 0; l < lines; ++l) {
        const std::int32_t distance = largest - maxCodes[l];
        for (std::int32_t d = distance; d < 8; ++d) {
            ++within[d];
        }
    }
    greedyLinesWithin(maxCodes, lines, largest, within, first);
}

// The line summaries from line from on, one line at a time, after count heavy lines and light
// bounds adding up to lightSum: a line whose sum code exceeds limit is heavy, the others add
// their bounds. Then the heavy count, the light sum and the first line of the largest max code.
__attribute__((always_inline)) inline void
summarizeLinesFrom(const std::uint8_t* sumCodes, const std::uint8_t* maxCodes, std::size_t lines,
                   std::size_t from, std::int32_t limit, std::size_t count, double lightSum,
                   std::uint16_t* heavy, std::size_t& heavyCount, double& light,
                   std::size_t& top) {
    for (std::size_t l = from; l < lines; ++l) {
        const bool isLight = sumCodes[l] <= limit;
        heavy[count] = static_cast<std::uint16_t>(l);
        count += isLight ? 0 : 1;
        lightSum = lightSum + (isLight ? ChoiceRows::lineBound(sumCodes[l]) : 0.0);
    }
    heavyCount = count;
    light = lightSum;
    top = static_cast<std::size_t>(
        std::find(maxCodes, maxCodes + lines, largestCode(maxCodes, lines)) - maxCodes);
}

void portableSummarizeLines(const std::uint8_t* sumCodes, const std::uint8_t* maxCodes,
                            std::size_t lines, std::int32_t distance, std::uint16_t* heavy,
                            std::size_t& heavyCount, double& light, std::size_t& top) {
    summarizeLinesFrom(sumCodes, maxCodes, lines, 0, largestCode(sumCodes, lines) - distance, 0,
                       0.0, heavy, heavyCount, light, top);
}

// The sum and max codes of one line.
void portableLineCodes(const float* line, std::uint8_t& sumCode, std::uint8_t& maxCode) {
    sumCode = ChoiceRows::exponentCode(lineSum(line));
    maxCode = ChoiceRows::exponentCode(*std::max_element(line, line + lineSize));
}

void portableRowSummary(const float* row, std::size_t lines, std::uint8_t* sumCodes,
                        std::uint8_t* maxCodes) {
    for (std::size_t l = 0; l < lines; ++l) {
        portableLineCodes(row + l * lineSize, sumCodes[l], maxCodes[l]);
    }
}

ProductRowScan portableProductRow(const double* trails, const double* heuristics, std::size_t n,
                                  bool trailIsFactor, double* row) {
    std::uint64_t nanTrail = 0;
    std::uint64_t nonFinite = 0;
    std::uint64_t negative = 0;
    double largest = 0.0;
    for (std::size_t j = 0; j < n; ++j) {
        const double v = (trailIsFactor ? trails[j] : 1.0) * heuristics[j];
        row[j] = v;
        nanTrail |= float_bits::nan(trails[j]);
        nonFinite |= float_bits::nonFinite(v);
        negative |= float_bits::negative(v);
        largest = v > largest ? v : largest;
    }
    return ProductRowScan{nanTrail != 0, nonFinite != 0, negative != 0, largest};
}

// One target row from the 64 values at values, values + step, ...: their floats, the codes of
// its lines, and the bits of its floats ORed into signs.
void portableTargetRow(const double* values, std::size_t step, double scale, float* out,
                       std::uint8_t* sumCodes, std::uint8_t* maxCodes, std::uint32_t& signs) {
    std::uint32_t bits = 0;
    for (std::size_t k = 0; k < ChoiceRows::blockSize; ++k) {
        const auto y = static_cast<float>(values[k * step] * scale);
        out[k] = y;
        bits |= bitsOf(y);
    }
    for (std::size_t l = 0; l < linesPerBlock; ++l) {
        portableLineCodes(out + l * lineSize, sumCodes[l], maxCodes[l]);
    }
    signs |= bits;
}

void portableTargetRows(const double* tile, std::size_t rowStep, std::size_t step,
                        const TileTarget& target) {
    for (std::size_t r = 0; r < target.count; ++r) {
        portableTargetRow(tile + r * rowStep, step, target.scales[r],
                          target.floats + r * target.floatStride,
                          target.sumCodes + r * target.codeStride,
                          target.maxCodes + r * target.codeStride, target.signs[r]);
    }
}

void portableTileRows(const double* tile, const TileTarget& target, bool) {
    portableTargetRows(tile, ChoiceRows::blockSize, 1, target);
}

void portableTileColumns(const double* tile, const TileTarget& target, bool) {
    portableTargetRows(tile, 1, ChoiceRows::blockSize, target);
}

// The products of a tile off the diagonal, 0 from columnCount on.
void trailProducts(const double* trails, const double* heuristics, std::size_t columnCount,
                   double* products) {
    for (std::size_t r = 0; r < ChoiceRows::blockSize; ++r) {
        for (std::size_t c = 0; c < ChoiceRows::blockSize; ++c) {
            const std::size_t k = r * ChoiceRows::blockSize + c;
            products[k] = c < columnCount ? trails[k] * heuristics[k] : 0.0;
        }
    }
}

void portableTrailTile(double* trails, const double* heuristics, const TileUpdate& update,
                       std::size_t columnCount, const TileTarget& rows, const TileTarget& columns,
                       bool stream) {
    double products[ChoiceRows::blockSize * ChoiceRows::blockSize];
    applyTileUpdate(trails, update);
    trailProducts(trails, heuristics, columnCount, products);
    portableTileRows(products, rows, stream);
    portableTileColumns(products, columns, stream);
}

void portableFinishStreaming() {}

constexpr SelectionKernel portableKernel{
    portableWeightedPick, portableGreedyPick,  portableListGreedyLines,
    portableSummarizeLines, portableRowSummary, portableProductRow,
    portableTileRows,     portableTileColumns, portableTrailTile,
    portableFinishStreaming};

#if defined(__x86_64__)
// The eight floats of a group with placed nodes cleared: the mask bytes 0xFF / 0 widen to all
// ones / all zeros.
__attribute__((target("avx2"))) inline __m256 unvisitedGroup(const float* values,
                                                             const std::uint8_t* mask) {
    const __m128i bytes = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(mask));
    const __m256 keep = _mm256_castsi256_ps(_mm256_cvtepi8_epi32(bytes));
    return _mm256_and_ps(_mm256_loadu_ps(values), keep);
}

__attribute__((target("avx2"))) inline float largestLane(__m256 v) {
    __m128 half = _mm_max_ps(_mm256_castps256_ps128(v), _mm256_extractf128_ps(v, 1));
    half = _mm_max_ps(half, _mm_movehl_ps(half, half));
    half = _mm_max_ss(half, _mm_shuffle_ps(half, half, 1));
    return _mm_cvtss_f32(half);
}

__attribute__((target("avx2"), always_inline)) inline float
avx2LineMaximum(const float* line, const std::uint8_t* mask) {
    return largestLane(_mm256_max_ps(unvisitedGroup(line, mask),
                                     unvisitedGroup(line + groupSize, mask + groupSize)));
}

// The running totals of four doubles, [a, a + b, (b + c) + a, (c + d) + (a + b)].
__attribute__((target("avx2"))) inline __m256d runningTotals(__m256d x) {
    const __m256d zero = _mm256_setzero_pd();
    x = _mm256_add_pd(
        x, _mm256_blend_pd(_mm256_permute4x64_pd(x, _MM_SHUFFLE(2, 1, 0, 0)), zero, 0x1));
    return _mm256_add_pd(
        x, _mm256_blend_pd(_mm256_permute4x64_pd(x, _MM_SHUFFLE(1, 0, 0, 0)), zero, 0x3));
}

// As firstOfEightAbove over the eight values low, high.
__attribute__((target("avx2"))) inline std::size_t firstOfEightAbove(__m256d low, __m256d high,
                                                                     double start, double target,
                                                                     double& before,
                                                                     double& after) {
    const __m256d lowTotals = _mm256_add_pd(runningTotals(low), _mm256_set1_pd(start));
    const __m256d highTotals = _mm256_add_pd(
        runningTotals(high), _mm256_permute4x64_pd(lowTotals, _MM_SHUFFLE(3, 3, 3, 3)));
    const __m256d bound = _mm256_set1_pd(target);
    const unsigned above =
        static_cast<unsigned>(_mm256_movemask_pd(_mm256_cmp_pd(lowTotals, bound, _CMP_GT_OQ))) |
        static_cast<unsigned>(_mm256_movemask_pd(_mm256_cmp_pd(highTotals, bound, _CMP_GT_OQ)))
            << 4;
    if (above == 0) {
        return 8;
    }
    double totals[9];
    totals[0] = start;
    _mm256_storeu_pd(totals + 1, lowTotals);
    _mm256_storeu_pd(totals + 5, highTotals);
    const auto k = static_cast<std::size_t>(__builtin_ctz(above));
    before = totals[k];
    after = totals[k + 1];
    return k;
}

// The sums of four lines, each given as the eight pair sums of its two groups, in a tree: each
// line's sixteen floats take at most five float additions on any path.
__attribute__((target("avx2"))) inline __m128 fourLineSums(__m256 first, __m256 second,
                                                           __m256 third, __m256 fourth) {
    const __m256 pairs =
        _mm256_hadd_ps(_mm256_hadd_ps(first, second), _mm256_hadd_ps(third, fourth));
    return _mm_add_ps(_mm256_castps256_ps128(pairs), _mm256_extractf128_ps(pairs, 1));
}

// The pair sums of a line of unvisited floats: lane l holds nodes l and l + 8.
__attribute__((target("avx2"))) inline __m256 unvisitedLinePairs(const float* line,
                                                                 const std::uint8_t* mask) {
    return _mm256_add_ps(unvisitedGroup(line, mask),
                         unvisitedGroup(line + groupSize, mask + groupSize));
}

// The codes of four lines from their float sums: the biased exponents, packed into four bytes.
__attribute__((target("avx2"))) inline std::uint32_t fourLineCodes(__m128 sums) {
    const __m128i exponents = _mm_srli_epi32(_mm_castps_si128(sums), 23);
    const __m128i words = _mm_and_si128(exponents, _mm_set1_epi32(0xff));
    return static_cast<std::uint32_t>(
        _mm_cvtsi128_si32(_mm_packus_epi16(_mm_packus_epi32(words, words), _mm_setzero_si128())));
}

__attribute__((target("avx2"), always_inline)) inline std::uint32_t
avx2Matches(const float* line, const std::uint8_t* mask, float value) {
    const __m256 target = _mm256_set1_ps(value);
    const auto low = static_cast<std::uint32_t>(
        _mm256_movemask_ps(_mm256_cmp_ps(unvisitedGroup(line, mask), target, _CMP_EQ_OQ)));
    const auto high = static_cast<std::uint32_t>(_mm256_movemask_ps(
        _mm256_cmp_ps(unvisitedGroup(line + groupSize, mask + groupSize), target, _CMP_EQ_OQ)));
    return low | high << groupSize;
}

// The node of a group of eight unvisited floats at which the running total exceeds target.
struct Avx2GroupSearch {
    __m256 low;
    __m256 high;
    __attribute__((target("avx2"))) std::size_t
    operator()(std::size_t g, double start, double target, double& before, double& after) const {
        const __m256 group = g == 0 ? low : high;
        return firstOfEightAbove(_mm256_cvtps_pd(_mm256_castps256_ps128(group)),
                                 _mm256_cvtps_pd(_mm256_extractf128_ps(group, 1)), start, target,
                                 before, after);
    }
};

// The node of a line at which the running total exceeds target: its groups' sums (of a group
// and zeros, fourLineSums gives the group's own sum as a tree), then the group.
struct Avx2LineSearch {
    const float* row;
    const std::uint8_t* mask;
    __attribute__((target("avx2"))) std::size_t
    operator()(std::size_t line, double start, double target, double& before, double& after) const {
        const float* values = row + line * lineSize;
        const std::uint8_t* lineMask = mask + line * lineSize;
        const Avx2GroupSearch groups{unvisitedGroup(values, lineMask),
                                     unvisitedGroup(values + groupSize, lineMask + groupSize)};
        const __m256 zero = _mm256_setzero_ps();
        float sums[4];
        _mm_storeu_ps(sums, fourLineSums(groups.low, zero, groups.high, zero));
        const double groupSums[2] = {static_cast<double>(sums[0]), static_cast<double>(sums[2])};
        return firstAboveInLine(groupSums, start, target, before, after, groups);
    }
};

// The sums of the lines list[0 ... 3] of unvisited floats, in double.
__attribute__((target("avx2"))) inline __m256d fourListedLineSums(const float* row,
                                                                  const std::uint8_t* mask,
                                                                  const std::uint16_t* list) {
    const std::size_t k[4] = {list[0] * lineSize, list[1] * lineSize, list[2] * lineSize,
                              list[3] * lineSize};
    return _mm256_cvtps_pd(fourLineSums(unvisitedLinePairs(row + k[0], mask + k[0]),
                                        unvisitedLinePairs(row + k[1], mask + k[1]),
                                        unvisitedLinePairs(row + k[2], mask + k[2]),
                                        unvisitedLinePairs(row + k[3], mask + k[3])));
}

// As pickFromLineSums, with the running totals of the line sums taken four lanes at a time
// (runningTotals, then the total before the four added to each lane) in place of one chain of
// additions, and the first total above the threshold found by four comparisons at a time. The
// totals are still computed sums of the lines before and up to each line, in another grouping,
// which the certificate allows, and they never decrease: each lane adds non-negative terms to
// the one before it.
__attribute__((target("avx2"))) std::int32_t
avx2WeightedPick(const float* row, const std::uint8_t* mask, const std::uint16_t* list,
                 std::size_t count, double light, double roulette, double margin, double* totals) {
    __m256d carry = _mm256_setzero_pd();
    std::size_t c = 0;
    for (; c + 4 <= count; c += 4) {
        const __m256d running =
            _mm256_add_pd(runningTotals(fourListedLineSums(row, mask, list + c)), carry);
        _mm256_storeu_pd(totals + c, running);
        carry = _mm256_permute4x64_pd(running, _MM_SHUFFLE(3, 3, 3, 3));
    }
    double total = _mm256_cvtsd_f64(carry);
    for (; c < count; ++c) {
        const std::size_t k = list[c] * lineSize;
        const __m256 pairs = unvisitedLinePairs(row + k, mask + k);
        total = total + static_cast<double>(_mm_cvtss_f32(fourLineSums(pairs, pairs, pairs, pairs)));
        totals[c] = total;
    }
    const double target = roulette * total;
    const __m256d bound = _mm256_set1_pd(target);
    std::size_t found = 0;
    for (; found + 4 <= count; found += 4) {
        const auto above = static_cast<unsigned>(
            _mm256_movemask_pd(_mm256_cmp_pd(_mm256_loadu_pd(totals + found), bound, _CMP_GT_OQ)));
        if (above != 0) {
            found += static_cast<std::size_t>(__builtin_ctz(above));
            break;
        }
    }
    while (found < count && !(totals[found] > target)) {
        ++found;
    }
    if (found == count) {
        return -1;
    }
    double before = found == 0 ? 0.0 : totals[found - 1];
    double after = 0.0;
    const std::size_t k = Avx2LineSearch{row, mask}(list[found], before, target, before, after);
    if (k == lineSize || !certifies(total, light, before, after, roulette, margin)) {
        return -1;
    }
    return static_cast<std::int32_t>(std::size_t{list[found]} * lineSize + k);
}

// As portableNextLine, thirty-two codes at a time: code >= reach exactly when
// max(code, reach) == code, as unsigned bytes.
__attribute__((target("avx2"), always_inline)) inline std::size_t
avx2NextLine(const std::uint8_t* maxCodes, std::size_t lines, std::size_t from,
             std::uint8_t reach) {
    const __m256i floor = _mm256_set1_epi8(static_cast<char>(reach));
    for (; from + 32 <= lines; from += 32) {
        const __m256i codes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(maxCodes + from));
        const auto reaching = static_cast<std::uint32_t>(
            _mm256_movemask_epi8(_mm256_cmpeq_epi8(_mm256_max_epu8(codes, floor), codes)));
        if (reaching != 0) {
            return from + static_cast<std::size_t>(__builtin_ctz(reaching));
        }
    }
    return portableNextLine(maxCodes, lines, from, reach);
}

__attribute__((target("avx2"))) std::int32_t
avx2GreedyPick(const float* row, const std::uint8_t* mask, const std::uint8_t* maxCodes,
               std::size_t lines, std::size_t top, const GreedyLines& first, float& largest,
               bool& tie) {
    return greedyPick(row, mask, maxCodes, lines, top, first, largest, tie, avx2LineMaximum,
                      avx2Matches, avx2NextLine);
}

// The distances of thirty-two codes from the largest, from the codes from `from` on (those past
// lines read as 0 and masked out by the caller).
__attribute__((target("avx2"))) inline __m256i codeDistances(const std::uint8_t* maxCodes,
                                                            std::size_t lines, std::size_t from,
                                                            __m256i top) {
    if (from + 32 <= lines) {
        return _mm256_subs_epu8(
            top, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(maxCodes + from)));
    }
    std::uint8_t tail[32] = {};
    std::memcpy(tail, maxCodes + from, lines - from);
    return _mm256_subs_epu8(top, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(tail)));
}

// The codes among thirty-two distances that are at most d.
__attribute__((target("avx2"))) inline std::uint32_t within(__m256i distances, std::int32_t d) {
    const __m256i limit = _mm256_set1_epi8(static_cast<char>(d));
    return static_cast<std::uint32_t>(
        _mm256_movemask_epi8(_mm256_cmpeq_epi8(_mm256_min_epu8(distances, limit), distances)));
}

// As portableListGreedyLines, thirty-two codes at a time: for each distance d below 8 the count
// of codes within d of the largest, then the lines within the chosen distance.
__attribute__((target("avx2"))) void avx2ListGreedyLines(const std::uint8_t* maxCodes,
                                                         std::size_t lines, GreedyLines& first) {
    const std::uint8_t largest = largestCode(maxCodes, lines);
    const __m256i top = _mm256_set1_epi8(static_cast<char>(largest));
    std::size_t counts[8] = {};
    for (std::size_t l = 0; l < lines; l += 32) {
        const __m256i distances = codeDistances(maxCodes, lines, l, top);
        const std::uint32_t present =
            lines - l >= 32 ? ~0u : (std::uint32_t{1} << (lines - l)) - 1;
        for (std::int32_t d = 0; d < 8; ++d) {
            counts[d] += static_cast<std::size_t>(__builtin_popcount(within(distances, d) & present));
        }
    }
    const std::int32_t distance = greedyDistance(counts);
    first.count = 0;
    first.above = 0;
    if (distance < 0) {
        return;
    }
    for (std::size_t l = 0; l < lines; l += 32) {
        const std::uint32_t present =
            lines - l >= 32 ? ~0u : (std::uint32_t{1} << (lines - l)) - 1;
        for (std::uint32_t near = within(codeDistances(maxCodes, lines, l, top), distance) &
                                  present;
             near != 0; near &= near - 1) {
            first.lines[first.count++] =
                static_cast<std::uint16_t>(l + static_cast<std::size_t>(__builtin_ctz(near)));
        }
    }
    first.above = greedyLinesAbove(first, lines, largest - distance);
}

// Thirty-two codes at a time: the heavy ones by a comparison and their bits, the bounds of the
// light ones (2^(code - 125), built in the exponent field of a double) in four double lanes.
__attribute__((target("avx2"))) void
avx2SummarizeLines(const std::uint8_t* sumCodes, const std::uint8_t* maxCodes, std::size_t lines,
                   std::int32_t distance, std::uint16_t* heavy, std::size_t& heavyCount,
                   double& light, std::size_t& top) {
    const std::int32_t limit = largestCode(sumCodes, lines) - distance;
    std::size_t count = 0;
    __m256d lightLanes = _mm256_setzero_pd();
    std::size_t l = 0;
    if (limit >= 0) {
        const __m256i floor = _mm256_set1_epi8(static_cast<char>(limit + 1));
        const __m256i bias = _mm256_set1_epi64x(898);
        const __m128i floor32 = _mm_set1_epi32(limit + 1);
        for (; l + 32 <= lines; l += 32) {
            const __m256i codes =
                _mm256_loadu_si256(reinterpret_cast<const __m256i*>(sumCodes + l));
            auto heavyBits = static_cast<std::uint32_t>(
                _mm256_movemask_epi8(_mm256_cmpeq_epi8(_mm256_max_epu8(codes, floor), codes)));
            for (std::size_t q = 0; q < 32; q += 4) {
                std::uint32_t four;
                std::memcpy(&four, sumCodes + l + q, sizeof four);
                const __m128i words = _mm_cvtepu8_epi32(_mm_cvtsi32_si128(static_cast<int>(four)));
                const __m256d bounds = _mm256_castsi256_pd(
                    _mm256_slli_epi64(_mm256_add_epi64(_mm256_cvtepu32_epi64(words), bias), 52));
                const __m128i isLight = _mm_cmplt_epi32(words, floor32);
                lightLanes = _mm256_add_pd(
                    lightLanes,
                    _mm256_and_pd(bounds, _mm256_castsi256_pd(_mm256_cvtepi32_epi64(isLight))));
            }
            for (; heavyBits != 0; heavyBits &= heavyBits - 1) {
                heavy[count++] = static_cast<std::uint16_t>(
                    l + static_cast<std::size_t>(__builtin_ctz(heavyBits)));
            }
        }
    }
    double lanes[4];
    _mm256_storeu_pd(lanes, lightLanes);
    summarizeLinesFrom(sumCodes, maxCodes, lines, l, limit, count,
                       (lanes[0] + lanes[1]) + (lanes[2] + lanes[3]), heavy, heavyCount, light,
                       top);
}

// The max codes of four lines, each given as the lane maxima of its two groups.
__attribute__((target("avx2"))) inline std::uint32_t fourLineMaxCodes(__m256 first, __m256 second,
                                                                      __m256 third, __m256 fourth) {
    return fourLineCodes(_mm_setr_ps(largestLane(first), largestLane(second), largestLane(third),
                                     largestLane(fourth)));
}

// The sum and max codes of the four lines of a block of eight groups.
__attribute__((target("avx2"))) inline void
blockLineCodes(const __m256* groups, std::uint8_t* sumCodes, std::uint8_t* maxCodes) {
    const std::uint32_t sums = fourLineCodes(
        fourLineSums(_mm256_add_ps(groups[0], groups[1]), _mm256_add_ps(groups[2], groups[3]),
                     _mm256_add_ps(groups[4], groups[5]), _mm256_add_ps(groups[6], groups[7])));
    const std::uint32_t maxima =
        fourLineMaxCodes(_mm256_max_ps(groups[0], groups[1]), _mm256_max_ps(groups[2], groups[3]),
                         _mm256_max_ps(groups[4], groups[5]), _mm256_max_ps(groups[6], groups[7]));
    std::memcpy(sumCodes, &sums, sizeof sums);
    std::memcpy(maxCodes, &maxima, sizeof maxima);
}

__attribute__((target("avx2"))) void avx2RowSummary(const float* row, std::size_t lines,
                                                    std::uint8_t* sumCodes,
                                                    std::uint8_t* maxCodes) {
    for (std::size_t l = 0; l < lines; l += linesPerBlock) {
        __m256 groups[groupsPerBlock];
        for (std::size_t g = 0; g < groupsPerBlock; ++g) {
            groups[g] = _mm256_loadu_ps(row + l * lineSize + g * groupSize);
        }
        blockLineCodes(groups, sumCodes + l, maxCodes + l);
    }
}

__attribute__((target("avx2"))) ProductRowScan avx2ProductRow(const double* trails,
                                                              const double* heuristics,
                                                              std::size_t n, bool trailIsFactor,
                                                              double* row) {
    const __m256d one = _mm256_set1_pd(1.0);
    const __m256d magnitude = _mm256_castsi256_pd(_mm256_set1_epi64x(0x7fffffffffffffffll));
    const __m256d infinity = _mm256_set1_pd(__builtin_inf());
    const __m256d zero = _mm256_setzero_pd();
    __m256d nanTrail = zero;
    __m256d nonFinite = zero;
    __m256d negative = zero;
    __m256d largest = zero;
    std::size_t j = 0;
    for (; j + 4 <= n; j += 4) {
        const __m256d trail = _mm256_loadu_pd(trails + j);
        const __m256d v =
            _mm256_mul_pd(trailIsFactor ? trail : one, _mm256_loadu_pd(heuristics + j));
        _mm256_storeu_pd(row + j, v);
        nanTrail = _mm256_or_pd(nanTrail, _mm256_cmp_pd(trail, trail, _CMP_UNORD_Q));
        nonFinite = _mm256_or_pd(nonFinite,
                                 _mm256_cmp_pd(_mm256_and_pd(v, magnitude), infinity, _CMP_NLT_UQ));
        negative = _mm256_or_pd(negative, _mm256_cmp_pd(v, zero, _CMP_LT_OQ));
        largest = _mm256_max_pd(v, largest);
    }
    const ProductRowScan tail =
        portableProductRow(trails + j, heuristics + j, n - j, trailIsFactor, row + j);
    double lanes[4];
    _mm256_storeu_pd(lanes, largest);
    double max = tail.largest;
    for (double lane : lanes) {
        max = lane > max ? lane : max;
    }
    return ProductRowScan{tail.nanTrail || _mm256_movemask_pd(nanTrail) != 0,
                          tail.nonFinite || _mm256_movemask_pd(nonFinite) != 0,
                          tail.negative || _mm256_movemask_pd(negative) != 0, max};
}

// Eight doubles times their scales, as eight floats.
__attribute__((target("avx2"))) inline __m256 scaledFloats(__m256d low, __m256d high,
                                                           __m256d lowScale, __m256d highScale) {
    return _mm256_insertf128_ps(
        _mm256_castps128_ps256(_mm256_cvtpd_ps(_mm256_mul_pd(low, lowScale))),
        _mm256_cvtpd_ps(_mm256_mul_pd(high, highScale)), 1);
}

__attribute__((target("avx2"))) inline void storeFloats(float* out, __m256 v, bool stream) {
    if (stream) {
        _mm256_stream_ps(out, v);
    } else {
        _mm256_storeu_ps(out, v);
    }
}

__attribute__((target("avx2"))) inline std::uint32_t orOfLanes(__m256 v) {
    __m128i half = _mm_or_si128(_mm256_castsi256_si128(_mm256_castps_si256(v)),
                                _mm256_extractf128_si256(_mm256_castps_si256(v), 1));
    half = _mm_or_si128(half, _mm_unpackhi_epi64(half, half));
    half = _mm_or_si128(half, _mm_srli_epi64(half, 32));
    return static_cast<std::uint32_t>(_mm_cvtsi128_si32(half));
}

// Target rows from count tile rows of 64 doubles rowStep apart, as portableTargetRows.
__attribute__((target("avx2"))) void avx2TargetRows(const double* tile, std::size_t rowStep,
                                                    const TileTarget& target, bool stream) {
    for (std::size_t r = 0; r < target.count; ++r) {
        const double* values = tile + r * rowStep;
        float* out = target.floats + r * target.floatStride;
        const __m256d scale = _mm256_set1_pd(target.scales[r]);
        __m256 groups[groupsPerBlock];
        __m256 bits = _mm256_setzero_ps();
        for (std::size_t g = 0; g < groupsPerBlock; ++g) {
            groups[g] = scaledFloats(_mm256_loadu_pd(values + g * groupSize),
                                     _mm256_loadu_pd(values + g * groupSize + 4), scale, scale);
            storeFloats(out + g * groupSize, groups[g], stream);
            bits = _mm256_or_ps(bits, groups[g]);
        }
        blockLineCodes(groups, target.sumCodes + r * target.codeStride,
                       target.maxCodes + r * target.codeStride);
        target.signs[r] |= orOfLanes(bits);
    }
}

__attribute__((target("avx2"))) void avx2TileRows(const double* tile, const TileTarget& target,
                                                  bool stream) {
    avx2TargetRows(tile, ChoiceRows::blockSize, target, stream);
}

// Transposes the 8 x 8 floats of rows[0 ... 7] in place.
__attribute__((target("avx2"))) inline void transpose8(__m256* rows) {
    const __m256 t0 = _mm256_unpacklo_ps(rows[0], rows[1]);
    const __m256 t1 = _mm256_unpackhi_ps(rows[0], rows[1]);
    const __m256 t2 = _mm256_unpacklo_ps(rows[2], rows[3]);
    const __m256 t3 = _mm256_unpackhi_ps(rows[2], rows[3]);
    const __m256 t4 = _mm256_unpacklo_ps(rows[4], rows[5]);
    const __m256 t5 = _mm256_unpackhi_ps(rows[4], rows[5]);
    const __m256 t6 = _mm256_unpacklo_ps(rows[6], rows[7]);
    const __m256 t7 = _mm256_unpackhi_ps(rows[6], rows[7]);
    const __m256 u0 = _mm256_shuffle_ps(t0, t2, _MM_SHUFFLE(1, 0, 1, 0));
    const __m256 u1 = _mm256_shuffle_ps(t0, t2, _MM_SHUFFLE(3, 2, 3, 2));
    const __m256 u2 = _mm256_shuffle_ps(t1, t3, _MM_SHUFFLE(1, 0, 1, 0));
    const __m256 u3 = _mm256_shuffle_ps(t1, t3, _MM_SHUFFLE(3, 2, 3, 2));
    const __m256 u4 = _mm256_shuffle_ps(t4, t6, _MM_SHUFFLE(1, 0, 1, 0));
    const __m256 u5 = _mm256_shuffle_ps(t4, t6, _MM_SHUFFLE(3, 2, 3, 2));
    const __m256 u6 = _mm256_shuffle_ps(t5, t7, _MM_SHUFFLE(1, 0, 1, 0));
    const __m256 u7 = _mm256_shuffle_ps(t5, t7, _MM_SHUFFLE(3, 2, 3, 2));
    rows[0] = _mm256_permute2f128_ps(u0, u4, 0x20);
    rows[1] = _mm256_permute2f128_ps(u1, u5, 0x20);
    rows[2] = _mm256_permute2f128_ps(u2, u6, 0x20);
    rows[3] = _mm256_permute2f128_ps(u3, u7, 0x20);
    rows[4] = _mm256_permute2f128_ps(u0, u4, 0x31);
    rows[5] = _mm256_permute2f128_ps(u1, u5, 0x31);
    rows[6] = _mm256_permute2f128_ps(u2, u6, 0x31);
    rows[7] = _mm256_permute2f128_ps(u3, u7, 0x31);
}

// The running summaries of eight target rows built eight floats at a time from the columns of a
// tile: lane k belongs to target row k. A line's sum adds the floats of each group of eight
// tile rows in float (seven additions) and the two groups of the line (one more); its max code
// is the code of the larger of the two groups' maxima.
struct ColumnSummaries {
    __m256 bits;
    __m256 lineSum;
    __m256 lineMax;
    std::uint8_t sumCodes[linesPerBlock][groupSize];
    std::uint8_t maxCodes[linesPerBlock][groupSize];
};

__attribute__((target("avx2"))) inline ColumnSummaries noColumnSummaries() {
    return ColumnSummaries{_mm256_setzero_ps(), _mm256_setzero_ps(), _mm256_setzero_ps(), {}, {}};
}

// The codes of eight lanes, one per target row, into codes[0 ... 7].
__attribute__((target("avx2"))) inline void eightCodes(__m256 values, std::uint8_t* codes) {
    const __m256i exponents = _mm256_and_si256(_mm256_srli_epi32(_mm256_castps_si256(values), 23),
                                               _mm256_set1_epi32(0xff));
    alignas(32) std::uint32_t words[groupSize];
    _mm256_store_si256(reinterpret_cast<__m256i*>(words), exponents);
    for (std::size_t k = 0; k < groupSize; ++k) {
        codes[k] = static_cast<std::uint8_t>(words[k]);
    }
}

// The eight tile rows first[0], first[rowStep], ... (group g of the tile's rows) of eight
// columns, scaled by the columns' scales: written transposed as eight floats of each of the eight
// target rows, at out, out + floatStride, ..., and added to the summaries.
__attribute__((target("avx2"))) inline void
eightColumnsOfEightRows(const double* first, std::size_t rowStep, std::size_t g, __m256d lowScale,
                        __m256d highScale, float* out, std::size_t floatStride,
                        ColumnSummaries& summaries, bool stream) {
    __m256 rows[groupSize];
    for (std::size_t k = 0; k < groupSize; ++k) {
        rows[k] = scaledFloats(_mm256_loadu_pd(first + k * rowStep),
                               _mm256_loadu_pd(first + k * rowStep + 4), lowScale, highScale);
    }
    __m256 partial = rows[0];
    __m256 bits = rows[0];
    __m256 max = rows[0];
    for (std::size_t k = 1; k < groupSize; ++k) {
        partial = _mm256_add_ps(partial, rows[k]);
        bits = _mm256_or_ps(bits, rows[k]);
        max = _mm256_max_ps(max, rows[k]);
    }
    summaries.bits = _mm256_or_ps(summaries.bits, bits);
    if (g % 2 == 0) {
        summaries.lineSum = partial;
        summaries.lineMax = max;
    } else {
        eightCodes(_mm256_add_ps(summaries.lineSum, partial), summaries.sumCodes[g / 2]);
        eightCodes(_mm256_max_ps(summaries.lineMax, max), summaries.maxCodes[g / 2]);
    }
    transpose8(rows);
    for (std::size_t k = 0; k < groupSize; ++k) {
        storeFloats(out + k * floatStride, rows[k], stream);
    }
}

// The summaries of eight target rows into the target, from its row first on.
__attribute__((target("avx2"))) inline void storeColumnSummaries(const ColumnSummaries& summaries,
                                                                 const TileTarget& target,
                                                                 std::size_t first) {
    std::uint32_t bits[groupSize];
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(bits), _mm256_castps_si256(summaries.bits));
    for (std::size_t k = 0; k < groupSize; ++k) {
        for (std::size_t l = 0; l < linesPerBlock; ++l) {
            target.sumCodes[(first + k) * target.codeStride + l] = summaries.sumCodes[l][k];
            target.maxCodes[(first + k) * target.codeStride + l] = summaries.maxCodes[l][k];
        }
        target.signs[first + k] |= bits[k];
    }
}

// The target rows of whole groups of eight columns; the rest as portableTargetRows does.
__attribute__((target("avx2"))) void avx2TileColumns(const double* tile, const TileTarget& target,
                                                     bool stream) {
    const std::size_t whole = target.count / groupSize * groupSize;
    for (std::size_t c = 0; c < whole; c += groupSize) {
        const __m256d lowScale = _mm256_loadu_pd(target.scales + c);
        const __m256d highScale = _mm256_loadu_pd(target.scales + c + 4);
        ColumnSummaries summaries = noColumnSummaries();
        for (std::size_t g = 0; g < groupsPerBlock; ++g) {
            eightColumnsOfEightRows(tile + g * groupSize * ChoiceRows::blockSize + c,
                                    ChoiceRows::blockSize, g, lowScale, highScale,
                                    target.floats + c * target.floatStride + g * groupSize,
                                    target.floatStride, summaries, stream);
        }
        storeColumnSummaries(summaries, target, c);
    }
    TileTarget rest = target;
    rest.floats += whole * target.floatStride;
    rest.sumCodes += whole * target.codeStride;
    rest.maxCodes += whole * target.codeStride;
    rest.scales += whole;
    rest.signs += whole;
    rest.count = target.count - whole;
    portableTargetRows(tile + whole, 1, ChoiceRows::blockSize, rest);
}

// Eight tile rows at a time: their update and products, their own float rows, and the next
// eight floats of every column's target row, so that the tile is read once and each group's
// rows stay in the first-level cache. Equal, float for float and code for code, to applying the
// update, then avx2TileRows and avx2TileColumns, which a tile with fewer columns (the last
// block) takes.
__attribute__((target("avx2"))) void avx2TrailTile(double* trails, const double* heuristics,
                                                   const TileUpdate& update,
                                                   std::size_t columnCount, const TileTarget& rows,
                                                   const TileTarget& columns, bool stream) {
    constexpr std::size_t side = ChoiceRows::blockSize;
    constexpr std::size_t groupRows = TileUpdate::rowsPerGroup;
    static_assert(groupRows == groupSize, "a group of tile rows gives eight floats per column");
    if (columnCount != side) {
        double products[side * side];
        applyTileUpdate(trails, update);
        trailProducts(trails, heuristics, columnCount, products);
        avx2TileRows(products, rows, stream);
        avx2TileColumns(products, columns, stream);
        return;
    }
    double products[groupRows * side];
    ColumnSummaries summaries[side / groupSize];
    for (ColumnSummaries& s : summaries) {
        s = noColumnSummaries();
    }
    const __m256d persistence = _mm256_set1_pd(update.persistence);
    for (std::size_t g = 0; g < TileUpdate::rowGroups; ++g) {
        double* groupTrails = trails + g * groupRows * side;
        const double* groupHeuristics = heuristics + g * groupRows * side;
        if (update.scales) {
            for (std::size_t k = 0; k < groupRows * side; k += 4) {
                _mm256_storeu_pd(groupTrails + k,
                                 _mm256_mul_pd(_mm256_loadu_pd(groupTrails + k), persistence));
            }
        }
        for (const TileDeposit* d = update.groups[g]; d != update.groups[g + 1]; ++d) {
            trails[d->cell] += update.amounts[d->path];
        }
        for (std::size_t k = 0; k < groupRows * side; k += 4) {
            _mm256_storeu_pd(products + k, _mm256_mul_pd(_mm256_loadu_pd(groupTrails + k),
                                                         _mm256_loadu_pd(groupHeuristics + k)));
        }
        TileTarget groupTarget = rows;
        groupTarget.floats += g * groupRows * rows.floatStride;
        groupTarget.sumCodes += g * groupRows * rows.codeStride;
        groupTarget.maxCodes += g * groupRows * rows.codeStride;
        groupTarget.scales += g * groupRows;
        groupTarget.signs += g * groupRows;
        groupTarget.count = groupRows;
        avx2TargetRows(products, side, groupTarget, stream);
        for (std::size_t c = 0; c < side; c += groupSize) {
            eightColumnsOfEightRows(products + c, side, g, _mm256_loadu_pd(columns.scales + c),
                                    _mm256_loadu_pd(columns.scales + c + 4),
                                    columns.floats + c * columns.floatStride + g * groupSize,
                                    columns.floatStride, summaries[c / groupSize], stream);
        }
    }
    for (std::size_t c = 0; c < side; c += groupSize) {
        storeColumnSummaries(summaries[c / groupSize], columns, c);
    }
}

__attribute__((target("avx2"))) void avx2FinishStreaming() {
    _mm_sfence();
}

constexpr SelectionKernel avx2Kernel{
    avx2WeightedPick, avx2GreedyPick,  avx2ListGreedyLines, avx2SummarizeLines,
    avx2RowSummary,   avx2ProductRow,  avx2TileRows,        avx2TileColumns,
    avx2TrailTile,    avx2FinishStreaming};
#endif

} // namespace

void lineCodes(const float* line, std::uint8_t& sumCode, std::uint8_t& maxCode) {
    portableLineCodes(line, sumCode, maxCode);
}

bool kernelAvailable(KernelKind kind) {
#if defined(__x86_64__)
    if (kind == KernelKind::avx2) {
        return __builtin_cpu_supports("avx2");
    }
#endif
    return kind == KernelKind::portable;
}

// A kernel that this machine cannot run is never returned: the portable one stands in for it.
const SelectionKernel& selectionKernel(KernelKind kind) {
#if defined(__x86_64__)
    if (kind == KernelKind::avx2 && kernelAvailable(kind)) {
        return avx2Kernel;
    }
#else
    static_cast<void>(kind);
#endif
    return portableKernel;
}

KernelKind fastestKernel() {
    return kernelAvailable(KernelKind::avx2) ? KernelKind::avx2 : KernelKind::portable;
}

} // namespace kestro
