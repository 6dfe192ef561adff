#include "choice_rows.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace kestro {

namespace {
// The scaled row maximum lies in [2^99, 2^100).
constexpr int scaledTopExponent = 99;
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

void ChoiceRows::store(std::int32_t i, const double* exact, RowShape shape, double largest) {
    const std::size_t diagonal = static_cast<std::size_t>(i);
    const bool inRange = shape.allNonNegative() && largest >= smallestCertifiedMaximum &&
                         largest <= largestCertifiedMaximum;
    if (!inRange || nodeCount > maxCertifiedNodes) {
        summaries[diagonal].scale = 0.0;
        return;
    }
    const double scale = std::ldexp(1.0, scaledTopExponent - std::ilogb(largest));
    summaries[diagonal].scale = scale;
    float* scaled = values.data() + offset(i, rowLength);
    for (std::size_t j = 0; j < static_cast<std::size_t>(nodeCount); ++j) {
        scaled[j] = static_cast<float>(exact[j] * scale);
    }
    scaled[diagonal] = 0.0f;
    summarize(i);
}

void ChoiceRows::summarize(std::int32_t i) {
    const float* scaled = row(i);
    float* blockMax = maxima.data() + offset(i, blocks);
    double* blockBounds = bounds.data() + offset(i, blocks);
    kernel->rowSummary(scaled, blocks, blockMax, blockBounds);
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
