#pragma once

#include "choice_rows.h"
#include "selection_kernel.h"
#include "symmetric_matrix.h"
#include "trail_update.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kestro {

// The colony's one pass over its trails per iteration. Tile by tile, with each tile in cache
// from its first use to its last: the pending trail update, then the choice values
// pow(trail, exponent) * heuristic of the tile's pairs (one power per pair), and their float
// copy into the rows of both the tile's row block and its column block of ChoiceRows, with the
// codes of their lines. Per row it gathers the bits of the floats, whose sign bit tells whether
// a value may be negative, for the caller to finish the rows.
class ChoicePass {
  public:
    ChoicePass(std::int32_t n, KernelKind kind);

    // scales[i] is the power of two by which row i is scaled. The update is applied, not
    // cleared.
    void run(SymmetricMatrix& trails, const SymmetricMatrix& heuristics, const TrailUpdate& update,
             std::int32_t exponent, const double* scales, ChoiceRows& rows);

    // Whether a float of row i (off the diagonal) has its sign bit set.
    bool hasSign(std::int32_t i) const {
        return (signBits[static_cast<std::size_t>(i)] & 0x80000000u) != 0;
    }
    // Whether a trail of row i is NaN while the exponent is 0: pow(NaN, 0) is left to pow, so
    // the pass's products (1.0 * heuristic) do not stand for that row.
    bool hasNanTrail(std::int32_t i) const { return nanTrails[static_cast<std::size_t>(i)] != 0; }

  private:
    void computeProducts(const double* trails, const double* heuristics, std::int32_t exponent,
                         bool diagonal, std::size_t rowCount, std::size_t columnCount);
    void noteNanTrails(const double* trails, bool diagonal, std::size_t firstRow,
                       std::size_t rowCount, std::size_t firstColumn, std::size_t columnCount);
    TileTarget target(ChoiceRows& rows, std::size_t rowBlock, std::size_t columnBlock,
                      std::size_t count, const double* scales);

    std::int32_t nodeCount;
    const SelectionKernel* kernel;
    // Stores that bypass the caches, for float rows too large to stay in them until the ants
    // read them.
    bool streamRows;
    std::vector<double> products;
    std::vector<std::uint32_t> signBits;
    std::vector<std::uint8_t> nanTrails;
};

} // namespace kestro
