#include "certified_selection.h"

#include <algorithm>
#include <cstring>
#include <numeric>


namespace kestro {

namespace {
constexpr std::size_t groupSize = 8;
constexpr std::size_t groupsPerBlock = ChoiceRows::blockSize / groupSize;
static_assert(groupsPerBlock == 8, "the search within a block takes eight groups of eight");
// The absolute part of the certificate's margin (see the header).
constexpr double absoluteMargin = 0x1p-90;

// The float of node k, or +0 when it is placed, by clearing its bits with the mask byte
// sign-extended: no branch to mispredict.
float unvisitedValue(const float* values, const std::uint8_t* mask, std::size_t k) {
    std::uint32_t bits;
    std::memcpy(&bits, values + k, sizeof bits);
    bits &= static_cast<std::uint32_t>(static_cast<std::int32_t>(static_cast<std::int8_t>(mask[k])));
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// The first of count entries whose running total from start exceeds target, or count; before
// receives the running total before that entry. Every entry is added, with selects in place of
// an early exit whose branch would be unpredictable.
std::size_t firstAbove(const double* values, std::size_t count, double start, double target,
                       double& before) {
    std::size_t found = count;
    double total = start;
    before = start;
    for (std::size_t k = 0; k < count; ++k) {
        const double next = total + values[k];
        const bool first = found == count && next > target;
        found = first ? k : found;
        before = first ? total : before;
        total = next;
    }
    return found;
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
    const double totals[8] = {start + values[0],       start + first2,
                              start + (first2 + values[2]), half,
                              half + values[4],        half + next2,
                              half + (next2 + values[6]),  half + (next2 + (values[6] + values[7]))};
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
} // namespace

CertifiedSelection::CertifiedSelection(const ChoiceRows* rows, KernelKind kind, double margin)
    : rows(rows), kernel(&selectionKernel(kind)), margin(margin), sums(rows->blockCount()),
      orderedSums(rows->blockCount()) {}

// The heavy blocks first; when the light ones spoil the certificate, their sums are added and
// the search is repeated over every block.
std::int32_t CertifiedSelection::weighted(std::int32_t row, const std::uint8_t* mask,
                                          double roulette) const {
    const float* values = rows->row(row);
    const std::uint32_t* blockList = rows->heavyBlocks(row);
    const std::size_t heavyCount = rows->heavyCount(row);
    const double light = rows->lightBound(row);
    kernel->blockSums(values, mask, blockList, heavyCount, sums.data());
    const std::int32_t pick = weightedOver(row, mask, roulette, blockList, sums.data(),
                                           heavyCount, light);
    if (pick != uncertain || light == 0.0) {
        return pick;
    }
    const std::size_t blocks = rows->blockCount();
    kernel->blockSums(values, mask, blockList + heavyCount, blocks - heavyCount,
                      sums.data() + heavyCount);
    for (std::size_t c = 0; c < blocks; ++c) {
        orderedSums[blockList[c]] = sums[c];
    }
    return weightedOver(row, mask, roulette, rows->allBlocks(), orderedSums.data(), blocks, 0.0);
}

// The search and the certificate over the listed blocks, whose sums are given.
std::int32_t CertifiedSelection::weightedOver(std::int32_t row, const std::uint8_t* mask,
                                              double roulette, const std::uint32_t* blockList,
                                              const double* blockSums, std::size_t count,
                                              double light) const {
    const float* values = rows->row(row);
    const double total = std::accumulate(blockSums, blockSums + count, 0.0);
    const double target = roulette * total;
    double before = 0.0;
    const std::size_t c = firstAbove(blockSums, count, 0.0, target, before);
    if (c == count) {
        return uncertain;
    }
    const std::size_t first = blockList[c] * ChoiceRows::blockSize;
    double groups[groupsPerBlock];
    kernel->groupSums(values + first, mask + first, groups);
    double after = 0.0;
    const std::size_t g = firstOfEightAbove(groups, before, target, before, after);
    if (g == groupsPerBlock) {
        return uncertain;
    }
    const std::size_t groupStart = first + g * groupSize;
    double weights[groupSize];
    for (std::size_t l = 0; l < groupSize; ++l) {
        weights[l] = static_cast<double>(unvisitedValue(values, mask, groupStart + l));
    }
    const std::size_t l = firstOfEightAbove(weights, before, target, before, after);
    if (l == groupSize) {
        return uncertain;
    }
    const double bound = total + light;
    const double delta = margin * bound + absoluteMargin;
    const double thresholdLow = roulette * (total - delta) - delta;
    const double thresholdHigh = roulette * (bound + delta) + delta;
    const bool certain = before + light + delta <= thresholdLow && after - delta > thresholdHigh;
    return certain ? static_cast<std::int32_t>(groupStart + l) : uncertain;
}

float CertifiedSelection::largestUnvisited(std::int32_t row, const std::uint8_t* mask) const {
    const float* values = rows->row(row);
    const float* maxima = rows->blockMaxima(row);
    const std::size_t top = rows->topBlock(row);
    float largest = kernel->blockMaximum(values + top * ChoiceRows::blockSize,
                                         mask + top * ChoiceRows::blockSize);
    for (std::size_t b = 0; b < rows->blockCount(); ++b) {
        if (b != top && maxima[b] > largest) {
            largest = std::max(largest, kernel->blockMaximum(values + b * ChoiceRows::blockSize,
                                                             mask + b * ChoiceRows::blockSize));
        }
    }
    return largest;
}

} // namespace kestro
