#include "certified_selection.h"

#include <algorithm>
#include <numeric>


namespace kestro {

namespace {
// The absolute part of the certificate's margin (see the header).
constexpr double absoluteMargin = 0x1p-90;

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
    double after = 0.0;
    const std::size_t k =
        kernel->firstAboveInBlock(values + first, mask + first, before, target, before, after);
    if (k == ChoiceRows::blockSize) {
        return uncertain;
    }
    const double bound = total + light;
    const double delta = margin * bound + absoluteMargin;
    const double thresholdLow = roulette * (total - delta) - delta;
    const double thresholdHigh = roulette * (bound + delta) + delta;
    const bool certain = before + light + delta <= thresholdLow && after - delta > thresholdHigh;
    return certain ? static_cast<std::int32_t>(first + k) : uncertain;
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
