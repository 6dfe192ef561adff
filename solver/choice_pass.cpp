#include "choice_pass.h"

#include "trail_power.h"

#include <algorithm>
#include <cmath>

namespace kestro {

namespace {
constexpr std::size_t side = SymmetricMatrix::tileSize;
static_assert(side == ChoiceRows::blockSize, "a tile gives one block of each of its rows");

// From about this many bytes the float rows no longer fit the shared cache, and writing them
// through it would only push out the trails and heuristics of the tiles still to come.
constexpr std::size_t streamedRowBytes = std::size_t{24} << 20;
} // namespace

ChoicePass::ChoicePass(std::int32_t n, KernelKind kind)
    : nodeCount(n), kernel(&selectionKernel(kind)),
      streamRows(static_cast<std::size_t>(n) * ChoiceRows::paddedLength(n) * sizeof(float) >=
                 streamedRowBytes),
      products(SymmetricMatrix::tileCells), signBits(static_cast<std::size_t>(n)),
      nanTrails(static_cast<std::size_t>(n)) {}

void ChoicePass::run(SymmetricMatrix& trails, const SymmetricMatrix& heuristics,
                     const TrailUpdate& update, std::int32_t exponent, const double* scales,
                     ChoiceRows& rows) {
    std::fill(signBits.begin(), signBits.end(), 0);
    std::fill(nanTrails.begin(), nanTrails.end(), 0);
    const auto n = static_cast<std::size_t>(nodeCount);
    const std::size_t blocks = trails.blockCount();
    for (std::size_t rowBlock = 0; rowBlock < blocks; ++rowBlock) {
        const std::size_t rowCount = std::min(side, n - rowBlock * side);
        for (std::size_t columnBlock = rowBlock; columnBlock < blocks; ++columnBlock) {
            const std::size_t columnCount = std::min(side, n - columnBlock * side);
            const std::size_t tile = trails.tileIndex(rowBlock, columnBlock);
            double* trailTile = trails.tile(tile);
            const bool diagonal = rowBlock == columnBlock;
            const TileTarget rowTarget = target(rows, rowBlock, columnBlock, rowCount, scales);
            if (exponent == 1 && !diagonal) {
                kernel->trailTile(
                    trailTile, heuristics.tile(tile), update.tile(tile), columnCount, rowTarget,
                    target(rows, columnBlock, rowBlock, columnCount, scales), streamRows);
                continue;
            }
            applyTileUpdate(trailTile, update.tile(tile));
            computeProducts(trailTile, heuristics.tile(tile), exponent, diagonal, rowCount,
                            columnCount);
            if (exponent == 0) {
                noteNanTrails(trailTile, diagonal, rowBlock * side, rowCount, columnBlock * side,
                              columnCount);
            }
            kernel->tileRows(products.data(), rowTarget, streamRows);
            if (!diagonal) {
                kernel->tileColumns(products.data(),
                                    target(rows, columnBlock, rowBlock, columnCount, scales),
                                    streamRows);
            }
        }
    }
    kernel->finishStreaming();
}

// The choice values of the tile's pairs, 0 outside the matrix; a tile on the diagonal is made
// whole from its upper half, with 0 on the diagonal (the float rows' value for the node an ant
// stands on).
void ChoicePass::computeProducts(const double* trails, const double* heuristics,
                                 std::int32_t exponent, bool diagonal, std::size_t rowCount,
                                 std::size_t columnCount) {
    double* values = products.data();
    if (exponent == 0 || exponent == 1) {
        const bool trailIsFactor = exponent == 1;
        for (std::size_t r = 0; r < rowCount; ++r) {
            for (std::size_t c = 0; c < columnCount; ++c) {
                const std::size_t k = r * side + c;
                values[k] = (trailIsFactor ? trails[k] : 1.0) * heuristics[k];
            }
        }
    } else {
        for (std::size_t r = 0; r < rowCount; ++r) {
            for (std::size_t c = diagonal ? r + 1 : 0; c < columnCount; ++c) {
                const std::size_t k = r * side + c;
                values[k] = trailPower(trails[k], exponent) * heuristics[k];
            }
        }
    }
    for (std::size_t r = 0; r < side; ++r) {
        double* row = values + r * side;
        if (r >= rowCount) {
            std::fill(row, row + side, 0.0);
            continue;
        }
        std::fill(row + columnCount, row + side, 0.0);
        if (diagonal) {
            for (std::size_t c = 0; c < r; ++c) {
                row[c] = values[c * side + r];
            }
            row[r] = 0.0;
        }
    }
}

void ChoicePass::noteNanTrails(const double* trails, bool diagonal, std::size_t firstRow,
                               std::size_t rowCount, std::size_t firstColumn,
                               std::size_t columnCount) {
    for (std::size_t r = 0; r < rowCount; ++r) {
        for (std::size_t c = diagonal ? r + 1 : 0; c < columnCount; ++c) {
            if (std::isnan(trails[r * side + c])) {
                nanTrails[firstRow + r] = 1;
                nanTrails[firstColumn + c] = 1;
            }
        }
    }
}

// The rows of rowBlock at the block columnBlock.
TileTarget ChoicePass::target(ChoiceRows& rows, std::size_t rowBlock, std::size_t columnBlock,
                              std::size_t count, const double* scales) {
    const auto first = static_cast<std::int32_t>(rowBlock * side);
    const std::size_t k = rowBlock * side;
    const std::size_t line = columnBlock * ChoiceRows::linesPerBlock;
    return TileTarget{rows.rowToWrite(first) + columnBlock * side,
                      rows.stride(),
                      rows.sumCodesToWrite(first) + line,
                      rows.maxCodesToWrite(first) + line,
                      rows.lineCount(),
                      scales + k,
                      signBits.data() + k,
                      count};
}

} // namespace kestro
