#include "choice_rows.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace kestro {

namespace {
// store() brings the row maximum into [2^99, 2^100); any scale that brings it into
// [2^-20, 2^100) will do.
constexpr int scaledTopExponent = 99;
constexpr double smallestScaledMaximum = 0x1p-20;
constexpr double scaledMaximumLimit = 0x1p100;
constexpr double smallestCertifiedMaximum = 0x1p-800;
constexpr double largestCertifiedMaximum = 0x1p900;
// A block is light, and may be left unread by a weighted move, when its bound is at most this
// share of the row's total.
constexpr double lightShare = 0x1p-20;

// An upper bound of the exact scaled sum of a block from the kernel's sum of its floats: that sum
// is within 0.57 * 2^-20 of the exact scaled sum plus 64 times 2^-149 for values that underflowed
// (certified_selection.h); the factor and the term below cover both with room for their own
// rounding.
double blockBound(double floatSum) {
    return floatSum * (1.0 + 0x1p-19) + 0x1p-120;
}

} // namespace

std::size_t ChoiceRows::paddedLength(std::int32_t n) {
    const std::size_t length = static_cast<std::size_t>(n);
    return (length + blockSize - 1) / blockSize * blockSize;
}

ChoiceRows::ChoiceRows(std::int32_t n, KernelKind kind)
    : nodeCount(n), rowLength(paddedLength(n)), blocks(rowLength / blockSize),
      kernel(&selectionKernel(kind)), everyBlock(blocks),
      values(static_cast<std::size_t>(n) * rowLength), maxima(static_cast<std::size_t>(n) * blocks),
      bounds(static_cast<std::size_t>(n) * blocks), heavy(static_cast<std::size_t>(n) * blocks),
      summaries(static_cast<std::size_t>(n)) {
    std::iota(everyBlock.begin(), everyBlock.end(), 0u);
}

bool ChoiceRows::certifiableLargest(double largest) const {
    return largest >= smallestCertifiedMaximum && largest <= largestCertifiedMaximum &&
           nodeCount <= maxCertifiedNodes;
}

void ChoiceRows::store(std::int32_t i, const double* exact, RowShape shape, double largest) {
    const std::size_t diagonal = static_cast<std::size_t>(i);
    if (!shape.allNonNegative() || !certifiableLargest(largest)) {
        summaries[diagonal].scale = 0.0;
        return;
    }
    const double scale = std::ldexp(1.0, scaledTopExponent - std::ilogb(largest));
    float* scaled = rowToWrite(i);
    for (std::size_t j = 0; j < static_cast<std::size_t>(nodeCount); ++j) {
        scaled[j] = static_cast<float>(exact[j] * scale);
    }
    scaled[diagonal] = 0.0f;
    kernel->rowSummary(scaled, blocks, maximaToWrite(i), sumsToWrite(i));
    summaries[diagonal].scale = scale;
    summarize(i);
}

bool ChoiceRows::finish(std::int32_t i, bool signSet, double scale, double& largest) {
    Summary& rowSummary = summaries[static_cast<std::size_t>(i)];
    rowSummary.scale = 0.0;
    const float* blockMax = maxima.data() + offset(i, blocks);
    const double* blockSums = bounds.data() + offset(i, blocks);
    float top = 0.0f;
    bool finite = true;
    for (std::size_t b = 0; b < blocks; ++b) {
        top = std::max(top, blockMax[b]);
        finite = finite && std::isfinite(blockSums[b]);
    }
    const double unscaled = static_cast<double>(top) / scale;
    if (signSet || !finite || !(top >= smallestScaledMaximum && top < scaledMaximumLimit) ||
        !certifiableLargest(unscaled)) {
        return false;
    }
    largest = unscaled;
    rowSummary.scale = scale;
    summarize(i);
    return true;
}

// From the block sums to their bounds, the row's total, its top block and its heavy blocks.
void ChoiceRows::summarize(std::int32_t i) {
    float* blockMax = maxima.data() + offset(i, blocks);
    double* blockBounds = bounds.data() + offset(i, blocks);
    double total = 0.0;
    std::uint32_t top = 0;
    for (std::size_t b = 0; b < blocks; ++b) {
        blockBounds[b] = blockBound(blockBounds[b]);
        total = total + blockBounds[b];
        top = blockMax[b] > blockMax[top] ? static_cast<std::uint32_t>(b) : top;
    }
    std::uint32_t* heavyList = heavy.data() + offset(i, blocks);
    std::size_t count = 0;
    double light = 0.0;
    for (std::size_t b = 0; b < blocks; ++b) {
        if (blockBounds[b] > lightShare * total) {
            heavyList[count++] = static_cast<std::uint32_t>(b);
        } else {
            light = light + blockBounds[b];
        }
    }
    std::size_t lightCount = count;
    for (std::size_t b = 0; b < blocks; ++b) {
        if (!(blockBounds[b] > lightShare * total)) {
            heavyList[lightCount++] = static_cast<std::uint32_t>(b);
        }
    }
    Summary& rowSummary = summaries[static_cast<std::size_t>(i)];
    rowSummary.heavyCount = static_cast<std::uint32_t>(count);
    rowSummary.light = light;
    rowSummary.top = top;
}

} // namespace kestro
