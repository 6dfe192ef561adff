#include "choice_rows.h"

#include <algorithm>
#include <cmath>

namespace kestro {

namespace {
// store() brings the row maximum into [2^99, 2^100); any scale that brings it into
// [2^-20, 2^100) will do.
constexpr int scaledTopExponent = 99;
constexpr double smallestScaledMaximum = 0x1p-20;
constexpr double scaledMaximumLimit = 0x1p100;
constexpr double smallestCertifiedMaximum = 0x1p-800;
constexpr double largestCertifiedMaximum = 0x1p900;
// A line is light, and may be left unread by a weighted move, when its bound is at most 2^-20
// of the total of the row's bounds: when its code is at most the binary exponent of that total
// plus this offset (2^(code - 125) <= 2^-20 total).
constexpr int lightCodeOffset = 125 - 20;
} // namespace

std::size_t ChoiceRows::paddedLength(std::int32_t n) {
    const std::size_t length = static_cast<std::size_t>(n);
    return (length + blockSize - 1) / blockSize * blockSize;
}

ChoiceRows::ChoiceRows(std::int32_t n, KernelKind kind)
    : nodeCount(n), rowLength(paddedLength(n)), blocks(rowLength / blockSize),
      lines(rowLength / lineSize), kernel(&selectionKernel(kind)),
      values(static_cast<std::size_t>(n) * rowLength), maxima(static_cast<std::size_t>(n) * blocks),
      codes(static_cast<std::size_t>(n) * lines), heavy(static_cast<std::size_t>(n) * lines),
      summaries(static_cast<std::size_t>(n)) {
    static_assert(std::size_t{maxCertifiedNodes} / lineSize <= std::size_t{1} << 16,
                  "a line of a certified row has a 16-bit index");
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
    kernel->rowSummary(scaled, blocks, maximaToWrite(i), codesToWrite(i));
    summaries[diagonal].scale = scale;
    summarize(i);
}

bool ChoiceRows::finish(std::int32_t i, bool signSet, double scale, double& largest) {
    Summary& rowSummary = summaries[static_cast<std::size_t>(i)];
    rowSummary.scale = 0.0;
    const float* blockMax = blockMaxima(i);
    const std::uint8_t* rowCodes = lineCodes(i);
    const float top = *std::max_element(blockMax, blockMax + blocks);
    const bool finite = std::find(rowCodes, rowCodes + lines, nonFiniteLine) == rowCodes + lines;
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

// From the codes to the total of the bounds, the heavy lines and the bound of the light ones,
// and from the maxima to the top block.
void ChoiceRows::summarize(std::int32_t i) {
    const float* blockMax = blockMaxima(i);
    const std::uint8_t* rowCodes = lineCodes(i);
    double total = 0.0;
    for (std::size_t l = 0; l < lines; ++l) {
        total = total + lineBound(rowCodes[l]);
    }
    const std::int32_t limit = std::ilogb(total) + lightCodeOffset;
    std::uint16_t* heavyList = heavy.data() + offset(i, lines);
    std::size_t count = 0;
    double light = 0.0;
    for (std::size_t l = 0; l < lines; ++l) {
        const bool isLight = rowCodes[l] <= limit;
        heavyList[count] = static_cast<std::uint16_t>(l);
        count += isLight ? 0 : 1;
        light = light + (isLight ? lineBound(rowCodes[l]) : 0.0);
    }
    Summary& rowSummary = summaries[static_cast<std::size_t>(i)];
    rowSummary.heavyCount = static_cast<std::uint32_t>(count);
    rowSummary.light = light;
    rowSummary.top =
        static_cast<std::uint32_t>(std::max_element(blockMax, blockMax + blocks) - blockMax);
}

} // namespace kestro
