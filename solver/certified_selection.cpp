#include "certified_selection.h"

#include <algorithm>
#include <cstring>
#include <numeric>


namespace kestro {

namespace {
constexpr std::size_t groupSize = 8;
constexpr std::size_t groupsPerBlock = ChoiceRows::blockSize / groupSize;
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
} // namespace

CertifiedSelection::CertifiedSelection(const ChoiceRows* rows, KernelKind kind, double margin)
    : rows(rows), kernel(&selectionKernel(kind)), margin(margin), sums(rows->blockCount()) {}

std::int32_t CertifiedSelection::weighted(std::int32_t row, const std::uint8_t* mask,
                                          double roulette) const {
    const double light = rows->lightBound(row);
    const std::int32_t pick =
        weightedOver(row, mask, roulette, rows->heavyBlocks(row), rows->heavyCount(row), light);
    if (pick != uncertain || light == 0.0) {
        return pick;
    }
    return weightedOver(row, mask, roulette, rows->allBlocks(), rows->blockCount(), 0.0);
}

std::int32_t CertifiedSelection::weightedOver(std::int32_t row, const std::uint8_t* mask,
                                              double roulette, const std::uint32_t* blockList,
                                              std::size_t count, double light) const {
    const float* values = rows->row(row);
    kernel->blockSums(values, mask, blockList, count, sums.data());
    const double total = std::accumulate(sums.begin(), sums.begin() + count, 0.0);
    const double target = roulette * total;
    double before = 0.0;
    const std::size_t c = firstAbove(sums.data(), count, 0.0, target, before);
    if (c == count) {
        return uncertain;
    }
    const std::size_t first = blockList[c] * ChoiceRows::blockSize;
    double groups[groupsPerBlock];
    kernel->groupSums(values + first, mask + first, groups);
    const std::size_t g = firstAbove(groups, groupsPerBlock, before, target, before);
    if (g == groupsPerBlock) {
        return uncertain;
    }
    const std::size_t groupStart = first + g * groupSize;
    double weights[groupSize];
    for (std::size_t l = 0; l < groupSize; ++l) {
        weights[l] = static_cast<double>(unvisitedValue(values, mask, groupStart + l));
    }
    const std::size_t l = firstAbove(weights, groupSize, before, target, before);
    if (l == groupSize) {
        return uncertain;
    }
    const double after = before + weights[l];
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
