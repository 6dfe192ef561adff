#pragma once

#include "trail_update.h"

#include <cstddef>
#include <cstdint>

namespace kestro {

// What productRow reports besides the values: whether a trail is NaN, whether a value is
// infinite or NaN, or below zero (-0.0 is not), and the largest value (meaningful when none is).
struct ProductRowScan {
    bool nanTrail;
    bool nonFinite;
    bool negative;
    double largest;
};

// Where a kernel writes the float copy of a tile of choice values: count rows of one block of
// the float rows, row r at floats + r * floatStride, scaled by scales[r], with the sum and max
// codes of its four lines (ChoiceRows) from sumCodes + r * codeStride and
// maxCodes + r * codeStride on; signs[r] gathers (ORs) the bits of the row's floats, for their
// sign bit.
struct TileTarget {
    float* floats;
    std::size_t floatStride;
    std::uint8_t* sumCodes;
    std::uint8_t* maxCodes;
    std::size_t codeStride;
    const double* scales;
    std::uint32_t* signs;
    std::size_t count;
};

// The lines a greedy move over a row reads first: the lines of the largest max codes, at most
// `capacity`, in ascending order (count is 0 when even the lines of the largest code are more),
// and the code `above` that a float must reach for no other line to hold one as large: one more
// than the largest max code of the lines left out, 0 when none is.
struct GreedyLines {
    static constexpr std::size_t capacity = 4;
    std::uint16_t lines[capacity];
    std::uint8_t count;
    std::uint8_t above;
};

// The arithmetic inner loops, in a portable version and, on x86-64, an AVX2 version chosen at
// run time. Every sum adds non-negative terms with at most eight float additions on any path
// before it goes on in double, and never uses FMA, as the bounds of certified_selection.h assume.
struct SelectionKernel {
    // The certified weighted pick (certified_selection.h) over the listed lines of a row, in
    // ascending order, the bounds of the others adding up to light: the node, or -1 when no
    // running total exceeds the threshold or the certificate fails. sums is room for count
    // doubles.
    std::int32_t (*weightedPick)(const float* row, const std::uint8_t* mask,
                                 const std::uint16_t* list, std::size_t count, double light,
                                 double roulette, double margin, double* sums);
    // The greedy candidate of a row (certified_selection.h): largest receives the largest
    // unvisited float, found from the row's greedy lines when their largest unvisited float's
    // code reaches their code `above`, and otherwise from the line top and the lines whose max code
    // reaches the code of what is found so far; returns the first unvisited node whose float
    // equals it and sets tie when another one does too, or returns -1 when no unvisited float is
    // above zero.
    std::int32_t (*greedyPick)(const float* row, const std::uint8_t* mask,
                               const std::uint8_t* maxCodes, std::size_t lines, std::size_t top,
                               const GreedyLines& first, float& largest, bool& tie);
    // The greedy lines of a row from its max codes: every line whose code is at least the
    // largest code less d, for the largest d below 8 that gives at most GreedyLines::capacity
    // lines.
    void (*listGreedyLines)(const std::uint8_t* maxCodes, std::size_t lines, GreedyLines& first);
    // A row's summary from its codes (ChoiceRows): the lines whose sum code exceeds the largest
    // one less distance, in ascending order, into heavy, and their count; the sum of the bounds
    // of the others, added in any order; and the first line of the largest max code.
    void (*summarizeLines)(const std::uint8_t* sumCodes, const std::uint8_t* maxCodes,
                           std::size_t lines, std::int32_t distance, std::uint16_t* heavy,
                           std::size_t& heavyCount, double& light, std::size_t& top);
    // The sum and max codes of every line of a row.
    void (*rowSummary)(const float* row, std::size_t lines, std::uint8_t* sumCodes,
                       std::uint8_t* maxCodes);
    // row[j] = trails[j] * heuristics[j] for j < n, or 1.0 * heuristics[j] when the trail is no
    // factor (the exponents 1 and 0 of the choice values): IEEE products, equal in every kernel.
    ProductRowScan (*productRow)(const double* trails, const double* heuristics, std::size_t n,
                                 bool trailIsFactor, double* row);
    // The float copy of a tile of 64 x 64 choice values (row-major), by its rows: target row r
    // is tile row r. The floats are float(value * scale), each line's sum adds its sixteen
    // floats with at most eight float additions on any path; stream asks for stores that bypass
    // the caches.
    void (*tileRows)(const double* tile, const TileTarget& target, bool stream);
    // The same by the tile's columns, transposed: target row c is tile column c.
    void (*tileColumns)(const double* tile, const TileTarget& target, bool stream);
    // A tile off the diagonal whose choice values are trail times heuristic: applies the update
    // to the trails, then writes the float copy of the products as tileRows does into rows and
    // as tileColumns does into columns, with 0 for the columns from columnCount on.
    void (*trailTile)(double* trails, const double* heuristics, const TileUpdate& update,
                      std::size_t columnCount, const TileTarget& rows, const TileTarget& columns,
                      bool stream);
    // Orders the streamed stores before whatever follows.
    void (*finishStreaming)();
};

// The sum and max codes of one line of floats, as every kernel's rowSummary may compute them.
void lineCodes(const float* line, std::uint8_t& sumCode, std::uint8_t& maxCode);

enum class KernelKind { portable, avx2 };

// Whether this machine runs the kernel, and the kernel itself.
bool kernelAvailable(KernelKind kind);
const SelectionKernel& selectionKernel(KernelKind kind);
KernelKind fastestKernel();

} // namespace kestro
