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
// puts it into [2^99, 2^100), a pass over the tiles guesses it from the previous iteration and
// finish() checks the guess. A row with a negative or non-finite value, with no value above
// zero, or whose largest value lies outside [2^-800, 2^900] is not certifiable: its moves take
// the exact path.
//
// Each row is summarized by the largest float of every block of 64 (for greedy moves) and a code
// of every line of 16 floats, one cache line (for weighted moves): the biased exponent of the
// float sum of the line's floats, so that 2^(code - 125) bounds the line's exact scaled sum
// (certified_selection.h), and 255 when that sum is not finite. A weighted move reads only the
// lines whose bound exceeds a 2^-20 share of the row's total, listed per row.
class ChoiceRows {
  public:
    static constexpr std::size_t blockSize = 64;
    static constexpr std::size_t lineSize = 16;
    static constexpr std::size_t linesPerBlock = blockSize / lineSize;
    static constexpr std::uint8_t nonFiniteLine = 255;
    // Rows longer than this take the exact path; the error bounds assume it.
    static constexpr std::int32_t maxCertifiedNodes = 1 << 20;

    static std::size_t paddedLength(std::int32_t n);
    // The code of a line from the float sum of its floats, and the bound a code stands for.
    static std::uint8_t lineCode(float sum) {
        std::uint32_t bits;
        std::memcpy(&bits, &sum, sizeof bits);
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

    // Where a pass writes row i itself: its floats, the largest float of each block and the code
    // of each line.
    float* rowToWrite(std::int32_t i) { return values.data() + offset(i, rowLength); }
    float* maximaToWrite(std::int32_t i) { return maxima.data() + offset(i, blocks); }
    std::uint8_t* codesToWrite(std::int32_t i) { return codes.data() + offset(i, lines); }
    // Completes row i as a pass wrote it with the scale 2^s_i, when the floats show a row of
    // finite, non-negative values (signSet false: no float of the row has its sign bit set;
    // and no line's sum is not finite) whose largest float lies in [2^-20, 2^100) and stands
    // for a largest value in [2^-800, 2^900]; largest then receives that value, as far as the
    // largest float tells it. Otherwise returns false and leaves the row to the caller's
    // store(), which decides from the exact values.
    bool finish(std::int32_t i, bool signSet, double scale, double& largest);

    bool certifiable(std::int32_t i) const { return summary(i).scale != 0.0; }
    std::size_t stride() const { return rowLength; }
    std::size_t blockCount() const { return blocks; }
    std::size_t lineCount() const { return lines; }
    const float* row(std::int32_t i) const { return values.data() + offset(i, rowLength); }
    // The largest y of each block.
    const float* blockMaxima(std::int32_t i) const { return maxima.data() + offset(i, blocks); }
    // The block of the row's largest y.
    std::uint32_t topBlock(std::int32_t i) const { return summary(i).top; }
    // The code of each line.
    const std::uint8_t* lineCodes(std::int32_t i) const { return codes.data() + offset(i, lines); }
    // The lines whose bound exceeds a 2^-20 share of the total of the row's bounds, in ascending
    // order, and the sum of the bounds of the others (the light lines).
    const std::uint16_t* heavyLines(std::int32_t i) const {
        return heavy.data() + offset(i, lines);
    }
    std::size_t heavyCount(std::int32_t i) const { return summary(i).heavyCount; }
    double lightBound(std::int32_t i) const { return summary(i).light; }
    // Starts fetching what a move over row i reads before its floats: the row's scalars, its
    // block maxima and the start of its list of heavy lines.
    void prefetchSummary(std::int32_t i) const {
        __builtin_prefetch(&summary(i));
        for (std::size_t k = 0; k < blocks * sizeof(float); k += 64) {
            __builtin_prefetch(reinterpret_cast<const char*>(blockMaxima(i)) + k);
        }
        __builtin_prefetch(heavyLines(i));
    }

  private:
    // The scalars of a row, together so that a move's first look at a row fetches one line.
    struct Summary {
        // 2^s_i, or 0 for a row that is not certifiable.
        double scale = 0.0;
        double light = 0.0;
        std::uint32_t heavyCount = 0;
        std::uint32_t top = 0;
    };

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
    std::vector<float> maxima;
    std::vector<std::uint8_t> codes;
    std::vector<std::uint16_t> heavy;
    std::vector<Summary> summaries;
};

} // namespace kestro
