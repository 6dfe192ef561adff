#pragma once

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

// The arithmetic inner loops, in a portable version and, on x86-64, an AVX2 version chosen at
// run time. Every sum adds non-negative terms with at most eight float additions on any path
// before it goes on in double, and never uses FMA, as the bounds of certified_selection.h assume.
struct SelectionKernel {
    // For each listed block of a row, the sum of its unvisited floats, as a double.
    void (*blockSums)(const float* row, const std::uint8_t* mask, const std::uint32_t* blockList,
                      std::size_t count, double* sums);
    // The largest unvisited float of one block (0 when none is above zero).
    float (*blockMaximum)(const float* block, const std::uint8_t* mask);
    // The sums of the unvisited floats of the groups of eight nodes of one block.
    void (*groupSums)(const float* block, const std::uint8_t* mask, double* sums);
    // For every block of a row, its largest float and the sum of its floats, as blockSums adds
    // them with every node unvisited.
    void (*rowSummary)(const float* row, std::size_t blocks, float* maxima, double* sums);
    // row[j] = trails[j] * heuristics[j] for j < n, or 1.0 * heuristics[j] when the trail is no
    // factor (the exponents 1 and 0 of the choice values): IEEE products, equal in every kernel.
    ProductRowScan (*productRow)(const double* trails, const double* heuristics, std::size_t n,
                                 bool trailIsFactor, double* row);
    // Bit k set when node k of the block is unvisited and its float equals value.
    std::uint64_t (*matches)(const float* block, const std::uint8_t* mask, float value);
};

enum class KernelKind { portable, avx2 };

// Whether this machine runs the kernel, and the kernel itself.
bool kernelAvailable(KernelKind kind);
const SelectionKernel& selectionKernel(KernelKind kind);
KernelKind fastestKernel();

} // namespace kestro
