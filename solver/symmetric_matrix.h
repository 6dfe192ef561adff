#pragma once

#include "huge_page_array.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kestro {

// A symmetric n x n matrix of doubles stored once: the square tiles of tileSize x tileSize cells
// on and above the diagonal, each row-major, tile (I, J) for I <= J holding the cells (i, j) with
// i in block I and j in block J. Cell (i, j) and cell (j, i) are the same stored value. In a tile
// on the diagonal only the cells with i <= j are used; cells beyond n pad the last tiles.
//
// Trails and heuristics are symmetric at all times, so storing them this way halves their memory
// and the bytes of every pass over them, and a tile gives the float rows of both its row block
// and its column block.
class SymmetricMatrix {
  public:
    static constexpr std::size_t tileSize = 64;
    static constexpr std::size_t tileCells = tileSize * tileSize;

    // Every cell starts at value.
    SymmetricMatrix(std::int32_t n, double value);

    std::int32_t size() const { return nodeCount; }
    std::size_t blockCount() const { return blocks; }
    std::size_t tileCount() const { return tiles; }
    // The index of tile (I, J), I <= J; tiles are stored in the order of their indices, by rows.
    std::size_t tileIndex(std::size_t rowBlock, std::size_t columnBlock) const {
        return rowStart[rowBlock] + (columnBlock - rowBlock);
    }
    double* tile(std::size_t index) { return cells.data() + index * tileCells; }
    const double* tile(std::size_t index) const { return cells.data() + index * tileCells; }

    // Where cell (i, j) is stored, for any order of i and j.
    std::size_t position(std::int32_t i, std::int32_t j) const {
        const auto low = static_cast<std::size_t>(i < j ? i : j);
        const auto high = static_cast<std::size_t>(i < j ? j : i);
        return tileIndex(low / tileSize, high / tileSize) * tileCells +
               (low % tileSize) * tileSize + high % tileSize;
    }
    // The cell stored at a position, row and column in ascending order.
    struct Cell {
        std::int32_t low;
        std::int32_t high;
    };
    Cell cellAt(std::size_t position) const {
        const std::size_t index = position / tileCells;
        const std::size_t cell = position % tileCells;
        return Cell{static_cast<std::int32_t>(tileRowBlock[index] * tileSize + cell / tileSize),
                    static_cast<std::int32_t>(tileColumnBlock[index] * tileSize +
                                              cell % tileSize)};
    }
    double& at(std::int32_t i, std::int32_t j) { return cells.data()[position(i, j)]; }
    double at(std::int32_t i, std::int32_t j) const { return cells.data()[position(i, j)]; }
    double* data() { return cells.data(); }
    const double* data() const { return cells.data(); }

    // Row i, all n cells.
    void copyRow(std::int32_t i, double* row) const;
    // The n x n matrix, row-major.
    std::vector<double> full() const;

  private:
    std::int32_t nodeCount;
    std::size_t blocks;
    std::size_t tiles;
    std::vector<std::size_t> rowStart;
    // The block row and block column of every tile.
    std::vector<std::uint32_t> tileRowBlock;
    std::vector<std::uint32_t> tileColumnBlock;
    HugePageArray<double> cells;
};

} // namespace kestro
