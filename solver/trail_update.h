#pragma once

#include "symmetric_matrix.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace kestro {

// A deposit placed in its tile: the cell's index in the tile, and the path whose amount it adds.
struct TileDeposit {
    std::uint32_t cell;
    std::uint32_t path;
};

// The update of one tile as a pass applies it: every cell times the persistence when scales is
// set, then the deposits on each group of eight tile rows in the order laid, group g from
// groups[g] to groups[g + 1], each adding amounts[path] to its cell.
struct TileUpdate {
    static constexpr std::size_t rowGroups = 8;
    static constexpr std::size_t rowsPerGroup = SymmetricMatrix::tileSize / rowGroups;

    bool scales;
    double persistence;
    const double* amounts;
    const TileDeposit* groups[rowGroups + 1];
};

// Applies a tile's update to its trails, all at once.
inline void applyTileUpdate(double* trails, const TileUpdate& update) {
    if (update.scales) {
        for (std::size_t k = 0; k < SymmetricMatrix::tileCells; ++k) {
            trails[k] = trails[k] * update.persistence;
        }
    }
    for (const TileDeposit* d = update.groups[0]; d != update.groups[TileUpdate::rowGroups]; ++d) {
        trails[d->cell] += update.amounts[d->path];
    }
}

// A trail update kept until the next pass over the trails applies it, tile by tile, on the way:
// first every cell times the persistence (when the update has one), then the deposits in the
// order they were laid. Every cell thus receives the same operations in the same order as when
// the update is applied at once, and the pass saves a whole read and write of the trails.
class TrailUpdate {
  public:
    // Room for the deposits of antCount ants and the elite deposit on n nodes.
    TrailUpdate(const SymmetricMatrix& layout, std::int32_t antCount);

    bool pending() const { return scaling || !amounts.empty(); }
    std::size_t depositCount() const { return positions.size(); }
    bool scales() const { return scaling; }
    double persistence() const { return factor; }
    // The largest amount that the deposits add to any one cell, or NaN when an amount is negative
    // or not finite: a path adds its amount to a cell at most twice (its one node's cell, when it
    // has one node), so twice the sum of the amounts, rounded up.
    double largestCellDeposit() const;

    // Every cell times persistence, before the deposits that follow.
    void scaleAll(double persistence);
    // The deposit of one path: amount on the cell of each edge, then on the diagonal cells of
    // its first and last node.
    void depositOnPath(const std::int32_t* path, std::int32_t n, double amount);

    // Sorts the deposits by tile and group of tile rows, keeping their order within each group
    // (and so within each cell).
    void groupByTile();
    // After groupByTile: the update of tile t.
    TileUpdate tile(std::size_t t) const;

    // Calls visit(position, amount, ahead) for every deposit in the order laid, position being
    // where its cell is stored and ahead the position of the deposit laid `distance` later (or
    // the last one), for the caller to fetch early.
    template <typename Visit>
    void forEachDeposit(std::size_t distance, const Visit& visit) const {
        for (std::size_t path = 0; path < amounts.size(); ++path) {
            for (std::size_t k = pathStart[path]; k < pathStart[path + 1]; ++k) {
                visit(positions[k], amounts[path],
                      positions[std::min(k + distance, positions.size() - 1)]);
            }
        }
    }

    // The whole update at once, on the matrix (grouped or not) or on its n x n copy.
    void applyTo(SymmetricMatrix& matrix) const;
    void applyTo(std::vector<double>& full) const;
    void clear();

  private:
    const SymmetricMatrix* layout;
    bool scaling = false;
    double factor = 1.0;
    // The stored positions of the cells of every path, one path after the other, where each
    // path's cells start and the amount it deposits on each.
    std::vector<std::size_t> positions;
    std::vector<std::size_t> pathStart;
    std::vector<double> amounts;
    std::vector<TileDeposit> grouped;
    // Where the deposits of each group of each tile start in grouped, and the end.
    std::vector<std::size_t> groupStart;
};

} // namespace kestro
