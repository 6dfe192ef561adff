#include "choice_rows.h"

#include <algorithm>
#include <cmath>

namespace kestro {

namespace {
// store() brings the row maximum into [2^99, 2^100); any scale that brings it into
// [2^-20, 2^100) will do: a largest float whose biased exponent lies in [107, 226].
constexpr int scaledTopExponent = 99;
constexpr std::uint8_t smallestTopCode = 127 - 20;
constexpr std::uint8_t largestTopCode = 126 + 100;
constexpr double smallestCertifiedMaximum = 0x1p-800;
constexpr double largestCertifiedMaximum = 0x1p900;
// A line is light, and may be left unread by a weighted move, when its bound is at most 2^-20 of
// the largest bound of the row, and so of the row's total: when its code is at most the largest
// code less this.
constexpr int lightCodeDistance = 20;
} // namespace

std::size_t ChoiceRows::paddedLength(std::int32_t n) {
    const std::size_t length = static_cast<std::size_t>(n);
    return (length + blockSize - 1) / blockSize * blockSize;
}

ChoiceRows::ChoiceRows(std::int32_t n, KernelKind kind)
    : nodeCount(n), rowLength(paddedLength(n)), blocks(rowLength / blockSize),
      lines(rowLength / lineSize), kernel(&selectionKernel(kind)),
      values(static_cast<std::size_t>(n) * rowLength),
      sumCodes(static_cast<std::size_t>(n) * lines), maxCodes(static_cast<std::size_t>(n) * lines),
      heavy(static_cast<std::size_t>(n) * lines), summaries(static_cast<std::size_t>(n)) {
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
    kernel->rowSummary(scaled, lines, sumCodesToWrite(i), maxCodesToWrite(i));
    summaries[diagonal].scale = scale;
    summarize(i);
}

bool ChoiceRows::finish(std::int32_t i, bool signSet, double scale, double& largest) {
    Summary& rowSummary = summaries[static_cast<std::size_t>(i)];
    rowSummary.scale = 0.0;
    const std::uint8_t* rowSums = lineSumCodes(i);
    const std::uint8_t* rowMaxima = lineMaxCodes(i);
    const std::uint8_t top = *std::max_element(rowMaxima, rowMaxima + lines);
    const bool finite = std::find(rowSums, rowSums + lines, nonFiniteLine) == rowSums + lines;
    const double unscaled = std::ldexp(1.0, top - 127) / scale;
    if (signSet || !finite || top < smallestTopCode || top > largestTopCode ||
        !certifiableLargest(unscaled)) {
        return false;
    }
    largest = unscaled;
    rowSummary.scale = scale;
    summarize(i);
    return true;
}

void ChoiceRows::summarize(std::int32_t i) {
    Summary& rowSummary = summaries[static_cast<std::size_t>(i)];
    std::size_t count = 0;
    std::size_t top = 0;
    kernel->summarizeLines(lineSumCodes(i), lineMaxCodes(i), lines, lightCodeDistance,
                           heavy.data() + offset(i, lines), count, rowSummary.light, top);
    rowSummary.heavyCount = static_cast<std::uint32_t>(count);
    rowSummary.top = static_cast<std::uint16_t>(top);
    kernel->listGreedyLines(lineMaxCodes(i), lines, rowSummary.greedy);
}

} // namespace kestro
