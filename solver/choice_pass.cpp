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
// How many deposits ahead a pass over the deposited cells fetches their trails, heuristics and
// floats, from about how many nodes on (below, they are in the core's own caches).
constexpr std::size_t depositsAhead = 8;
constexpr std::int32_t prefetchedDepositNodes = 400;
} // namespace

ChoicePass::ChoicePass(std::int32_t n, KernelKind kind)
    : nodeCount(n), kernel(&selectionKernel(kind)),
      streamRows(static_cast<std::size_t>(n) * ChoiceRows::paddedLength(n) * sizeof(float) >=
                 streamedRowBytes),
      products(SymmetricMatrix::tileCells), signBits(static_cast<std::size_t>(n)),
      nanTrails(static_cast<std::size_t>(n)),
      lineWritten((static_cast<std::size_t>(n) * (ChoiceRows::paddedLength(n) /
                                                   ChoiceRows::lineSize) +
                   63) /
                  64) {}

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

inline void ChoicePass::writeFloat(ChoiceRows& rows, std::size_t i, std::size_t j, double scaled) {
    const auto value = static_cast<float>(scaled);
    rows.rowToWrite(static_cast<std::int32_t>(i))[j] = value;
    const std::size_t line = i * rows.lineCount() + j / ChoiceRows::lineSize;
    lineWritten[line / 64] |= std::uint64_t{1} << (line % 64);
}

// A deposited cell's stored trail T stands for T / storedScale: the trail before the update,
// times the update's power of two, exactly, since both are normal doubles. The deposits follow
// in the order laid, as the literal update adds them, and each stored trail is the new trail
// times storedScale, exactly. A cell without a deposit keeps its stored trail and its floats:
// with the trail t / 2^p, its product is x / 2^p exactly (or below 2^-1022, where the scale of
// at most 2^850 makes both floats 0), and x / 2^p times the scale 2^(s + p) is x 2^s, the same
// double and so the same float. A float that changes only grows (the deposits are not
// negative), and the codes of its line are computed again from the line's floats. No float
// takes a sign: the last pass finished every row, so every heuristic is finite and not negative,
// and every trail is positive.
void ChoicePass::runDeposits(SymmetricMatrix& trails, double storedScale,
                             const SymmetricMatrix& heuristics, const TrailUpdate& update,
                             const double* scales, ChoiceRows& rows) {
    std::fill(signBits.begin(), signBits.end(), 0);
    std::fill(nanTrails.begin(), nanTrails.end(), 0);
    const double unscale = 1.0 / storedScale;
    const bool prefetch = nodeCount >= prefetchedDepositNodes;
    update.forEachDeposit(depositsAhead, [&](std::size_t position, double amount,
                                             std::size_t next) {
        if (prefetch) {
            const SymmetricMatrix::Cell ahead = trails.cellAt(next);
            __builtin_prefetch(trails.data() + next);
            __builtin_prefetch(heuristics.data() + next);
            __builtin_prefetch(rows.row(ahead.low) + ahead.high);
            __builtin_prefetch(rows.row(ahead.high) + ahead.low);
        }
        const SymmetricMatrix::Cell cell = trails.cellAt(position);
        const double trail = trails.data()[position] * unscale + amount;
        trails.data()[position] = trail * storedScale;
        if (cell.low != cell.high) {
            const auto low = static_cast<std::size_t>(cell.low);
            const auto high = static_cast<std::size_t>(cell.high);
            const double value = trail * heuristics.data()[position];
            writeFloat(rows, low, high, value * scales[low]);
            writeFloat(rows, high, low, value * scales[high]);
        }
    });
    summarizeWrittenLines(rows);
}

void ChoicePass::summarizeWrittenLines(ChoiceRows& rows) {
    const std::size_t lines = rows.lineCount();
    for (std::size_t word = 0; word < lineWritten.size(); ++word) {
        for (std::uint64_t bits = lineWritten[word]; bits != 0; bits &= bits - 1) {
            const std::size_t line = word * 64 + static_cast<std::size_t>(__builtin_ctzll(bits));
            const auto i = static_cast<std::int32_t>(line / lines);
            const std::size_t l = line % lines;
            lineCodes(rows.rowToWrite(i) + l * ChoiceRows::lineSize, rows.sumCodesToWrite(i)[l],
                      rows.maxCodesToWrite(i)[l]);
        }
        lineWritten[word] = 0;
    }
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
