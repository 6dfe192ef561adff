/*
 * Stores a symmetric matrix as the 64 x 64 tiles on and above its diagonal and expands it back
 * into plain rows. The constructor fills the tables that tileIndex and cellAt read to go from
 * blocks to a tile and back. Row copies find their tiles through tileIndex, so they depend on the
 * tile order set here.
 */
#include "symmetric_matrix.h"

#include "matrix_index.h"

#include <algorithm>

namespace kestro {

namespace {
std::size_t blocksFor(std::int32_t n) {
    return (static_cast<std::size_t>(n) + SymmetricMatrix::tileSize - 1) /
           SymmetricMatrix::tileSize;
}
} // namespace

SymmetricMatrix::SymmetricMatrix(std::int32_t n, double value)
    : nodeCount(n), blocks(blocksFor(n)), tiles(blocks * (blocks + 1) / 2), rowStart(blocks),
      tileRowBlock(tiles), tileColumnBlock(tiles), cells(tiles * tileCells, value) {
    std::size_t start = 0;
    // Block row b holds blocks - b tiles, from the diagonal on: n = 65 gives 2 blocks, 3 tiles and
    // row starts 0 and 2.
    for (std::size_t b = 0; b < blocks; ++b) {
        rowStart[b] = start;
        for (std::size_t column = b; column < blocks; ++column) {
            tileRowBlock[start + column - b] = static_cast<std::uint32_t>(b);
            tileColumnBlock[start + column - b] = static_cast<std::uint32_t>(column);
        }
        start += blocks - b;
    }
}

// The cells left of the diagonal block are columns of the tiles above it, the others a row of
// the tiles of its own block row.
void SymmetricMatrix::copyRow(std::int32_t i, double* row) const {
    const auto node = static_cast<std::size_t>(i);
    const std::size_t block = node / tileSize;
    const std::size_t local = node % tileSize;
    const auto n = static_cast<std::size_t>(nodeCount);
    // The bound is i itself: inside the diagonal block, too, the cells left of the diagonal are
    // read from their mirror images, since their own places are unused.
    for (std::size_t j = 0; j < block * tileSize + local; ++j) {
        row[j] = tile(tileIndex(j / tileSize, block))[(j % tileSize) * tileSize + local];
    }
    for (std::size_t j = block * tileSize + local; j < n; ++j) {
        row[j] = tile(tileIndex(block, j / tileSize))[local * tileSize + j % tileSize];
    }
}

std::vector<double> SymmetricMatrix::full() const {
    std::vector<double> matrix(cellIndex(nodeCount, 0, nodeCount));
    for (std::int32_t i = 0; i < nodeCount; ++i) {
        copyRow(i, matrix.data() + cellIndex(i, 0, nodeCount));
    }
    return matrix;
}

} // namespace kestro
