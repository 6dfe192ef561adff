#pragma once

#include "huge_page_array.h"
#include "row_shape.h"
#include "selection_kernel.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace kestro {

// A scaled float copy of the choice matrix with a summary of each row, rebuilt
// with the choice values at the start of each iteration and shared by all ants. The weighted and
// greedy selections read it instead of the exact doubles, and prove their picks exact (see
// certified_selection.h).
//
// Row i holds y_j = float(x_j * 2^s_i) for its exact choice values x_j, 0 in the diagonal cell
// (the node an ant stands on is always placed) and 0 in the padding up to a whole block. The
// power of two 2^s_i brings the row's largest value into [2^-20, 2^100), so that even values
// many orders of magnitude below it keep float precision and no sum of a row overflows; store()
// puts it into [2^99, 2^100), a pass over the tiles guesses it from the previous iteration, a
// pass over the deposited cells multiplies it by the power of two that divided the trails, and
// finish() checks the result. A row with a negative or non-finite value, with no value above
// zero, or whose largest value lies outside [2^-800, 2^900] is not certifiable: its moves take
// the exact path.
//
// Each row is summarized by two codes of every line of 16 floats, one cache line, each a biased
// float exponent: of the float sum of the line's floats (for weighted moves), so that
// 2^(code - 125) bounds the line's exact scaled sum (certified_selection.h), 255 when that sum is
// not finite; and of the line's largest float (for greedy moves). A weighted move reads only the
// lines whose bound exceeds 2^-20 of the row's largest bound, listed per row; a greedy move the
// few lines of the largest max codes, listed per row, and beyond them only the lines whose
// largest float can reach the largest unvisited one.
class ChoiceRows {
  public:
    static constexpr std::size_t blockSize = 64;
    static constexpr std::size_t lineSize = 16;
    static constexpr std::size_t linesPerBlock = blockSize / lineSize;
    static constexpr std::uint8_t nonFiniteLine = 255;
    // Rows longer than this take the exact path; the error bounds assume it.
    static constexpr std::int32_t maxCertifiedNodes = 1 << 20;

    static std::size_t paddedLength(std::int32_t n);
    // The biased exponent of a float, which is the code of a line from its float sum or its
    // largest float; and the bound of a line's exact scaled sum that a sum's code stands for.
    static std::uint8_t exponentCode(float value) {
        std::uint32_t bits;
        std::memcpy(&bits, &value, sizeof bits);
        return static_cast<std::uint8_t>(bits >> 23);
    }
    static double lineBound(std::uint8_t code) {
        const std::uint64_t bits = static_cast<std::uint64_t>(code + 898u) << 52;
        double bound;
        std::memcpy(&bound, &bits, sizeof bound);
        return bound;
    }

    // The kernel computes the row summaries of store().
    ChoiceRows(std::int32_t n, KernelKind kind);

    // Stores row i from its n exact choice values (its diagonal cell included), their shape and
    // their largest value off the diagonal.
    void store(std::int32_t i, const double* exact, RowShape shape, double largest);

    // Where a pass writes row i itself: its floats and the two codes of each line.
    float* rowToWrite(std::int32_t i) { return values.data() + offset(i, rowLength); }
    std::uint8_t* sumCodesToWrite(std::int32_t i) { return sumCodes.data() + offset(i, lines); }
    std::uint8_t* maxCodesToWrite(std::int32_t i) { return maxCodes.data() + offset(i, lines); }
    // Completes row i as a pass wrote it with the scale 2^s_i, when the floats show a row of
    // finite, non-negative values (signSet false: no float of the row has its sign bit set;
    // and no line's sum is not finite) whose largest float lies in [2^-20, 2^100) and stands
    // for a largest value in [2^-800, 2^900], as far as its code tells; largest then receives
    // that value, within a factor of two. Otherwise returns false and leaves the row to the
    // caller's store(), which decides from the exact values.
    bool finish(std::int32_t i, bool signSet, double scale, double& largest);

    bool certifiable(std::int32_t i) const { return summary(i).scale != 0.0; }
    std::size_t stride() const { return rowLength; }
    std::size_t blockCount() const { return blocks; }
    std::size_t lineCount() const { return lines; }
    const float* row(std::int32_t i) const { return values.data() + offset(i, rowLength); }
    // The codes of each line, of its sum and of its largest float.
    const std::uint8_t* lineSumCodes(std::int32_t i) const {
        return sumCodes.data() + offset(i, lines);
    }
    const std::uint8_t* lineMaxCodes(std::int32_t i) const {
        return maxCodes.data() + offset(i, lines);
    }
    // The first line of the largest max code, where the row's largest floats are.
    std::uint32_t topLine(std::int32_t i) const { return summary(i).top; }
    // The max code of the top line: the biased exponent of the row's largest float.
    std::uint8_t topCode(std::int32_t i) const { return lineMaxCodes(i)[summary(i).top]; }
    // The lines a greedy move reads first.
    const GreedyLines& greedyLines(std::int32_t i) const { return summary(i).greedy; }
    // The lines whose bound exceeds 2^-20 of the row's largest bound, in ascending order, and
    // the sum of the bounds of the others (the light lines).
    const std::uint16_t* heavyLines(std::int32_t i) const {
        return heavy.data() + offset(i, lines);
    }
    std::size_t heavyCount(std::int32_t i) const { return summary(i).heavyCount; }
    double lightBound(std::int32_t i) const { return summary(i).light; }
    // Starts fetching what a move over row i reads before its floats: the row's scalars, its
    // max codes and the start of its list of heavy lines.
    void prefetchSummary(std::int32_t i) const {
        __builtin_prefetch(&summary(i));
        for (std::size_t k = 0; k < lines; k += 64) {
            __builtin_prefetch(lineMaxCodes(i) + k);
        }
        __builtin_prefetch(heavyLines(i));
    }

  private:
    // The scalars of a row, together in one half of a cache line so that a move's first look at
    // a row fetches one line.
    struct alignas(32) Summary {
        // 2^s_i, or 0 for a row that is not certifiable.
        double scale = 0.0;
        double light = 0.0;
        std::uint32_t heavyCount = 0;
        std::uint16_t top = 0;
        GreedyLines greedy{};
    };
    static_assert(sizeof(Summary) == 32, "a row's summary fills half a cache line");

    const Summary& summary(std::int32_t i) const { return summaries[static_cast<std::size_t>(i)]; }
    static std::size_t offset(std::int32_t i, std::size_t length) {
        return static_cast<std::size_t>(i) * length;
    }
    bool certifiableLargest(double largest) const;
    void summarize(std::int32_t i);

    std::int32_t nodeCount;
    std::size_t rowLength;
    std::size_t blocks;
    std::size_t lines;
    const SelectionKernel* kernel;
    HugePageArray<float> values;
    std::vector<std::uint8_t> sumCodes;
    std::vector<std::uint8_t> maxCodes;
    std::vector<std::uint16_t> heavy;
    std::vector<Summary> summaries;
};

} // namespace kestro
