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

    // The pass of an iteration whose update multiplies every trail by a power of two and then
    // deposits: trails are stored times a power of two (storedScale after this update), which
    // takes the multiplication of the cells without a deposit, and the float rows keep those
    // cells, their scales (scales[i], after this update) taking the power of two too. Only the
    // deposited cells are updated, their choice values (exponent 1) written into both their rows
    // and the codes of the blocks they lie in written again. Exact as long as no trail, no product
    // and no scaled value leaves the range of normal doubles: the caller's conditions (trail
    // bounds, scales of at most 2^850, rows all finished in the last pass) keep them in it.
    void runDeposits(SymmetricMatrix& trails, double storedScale,
                     const SymmetricMatrix& heuristics, const TrailUpdate& update,
                     const double* scales, ChoiceRows& rows);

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
    void writeFloat(ChoiceRows& rows, std::size_t i, std::size_t j, double scaled);
    void summarizeWrittenLines(ChoiceRows& rows);

    std::int32_t nodeCount;
    const SelectionKernel* kernel;
    // Stores that bypass the caches, for float rows too large to stay in them until the ants
    // read them.
    bool streamRows;
    std::vector<double> products;
    std::vector<std::uint32_t> signBits;
    std::vector<std::uint8_t> nanTrails;
    // The lines of the float rows that runDeposits wrote, one bit each (row * lines + line).
    std::vector<std::uint64_t> lineWritten;
};

} // namespace kestro
