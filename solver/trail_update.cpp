#include "trail_update.h"

#include "matrix_index.h"

#include <algorithm>
#include <limits>

namespace kestro {

TrailUpdate::TrailUpdate(const SymmetricMatrix& layout, std::int32_t antCount)
    : layout(&layout), groupStart(layout.tileCount() * TileUpdate::rowGroups + 1) {
    const std::size_t paths = static_cast<std::size_t>(antCount) + 1;
    positions.reserve(paths * (static_cast<std::size_t>(layout.size()) + 1));
    pathStart.reserve(paths + 1);
    pathStart.push_back(0);
    amounts.reserve(paths);
    grouped.reserve(positions.capacity());
}

void TrailUpdate::scaleAll(double persistence) {
    scaling = true;
    factor = persistence;
}

double TrailUpdate::largestCellDeposit() const {
    double total = 0.0;
    for (double amount : amounts) {
        if (!(amount >= 0.0 && amount <= std::numeric_limits<double>::max())) {
            return std::numeric_limits<double>::quiet_NaN();
        }
        total = total + amount;
    }
    // The sum of k non-negative terms lies within k * 2^-53 of the exact one, relatively, and
    // there are fewer than 2^31 paths.
    return 2.0 * total * (1.0 + 0x1p-20);
}

void TrailUpdate::depositOnPath(const std::int32_t* path, std::int32_t n, double amount) {
    for (std::int32_t k = 1; k < n; ++k) {
        positions.push_back(layout->position(path[k - 1], path[k]));
    }
    positions.push_back(layout->position(path[0], path[0]));
    positions.push_back(layout->position(path[n - 1], path[n - 1]));
    pathStart.push_back(positions.size());
    amounts.push_back(amount);
}

// A stable counting sort on the group. The groups of a tile's rows are consecutive runs of its
// cells, and the tiles follow each other, so a group is a position divided by the group's size.
void TrailUpdate::groupByTile() {
    constexpr std::size_t groupCells = TileUpdate::rowsPerGroup * SymmetricMatrix::tileSize;
    std::fill(groupStart.begin(), groupStart.end(), 0);
    for (std::size_t position : positions) {
        ++groupStart[position / groupCells + 1];
    }
    for (std::size_t g = 1; g < groupStart.size(); ++g) {
        groupStart[g] += groupStart[g - 1];
    }
    if (grouped.size() < positions.size()) {
        grouped.resize(positions.size());
    }
    for (std::size_t path = 0; path < amounts.size(); ++path) {
        for (std::size_t k = pathStart[path]; k < pathStart[path + 1]; ++k) {
            const auto cell = static_cast<std::uint32_t>(positions[k] % SymmetricMatrix::tileCells);
            grouped[groupStart[positions[k] / groupCells]++] =
                TileDeposit{cell, static_cast<std::uint32_t>(path)};
        }
    }
    // Each start has moved on to the next group's; shift them back.
    for (std::size_t g = groupStart.size() - 1; g > 0; --g) {
        groupStart[g] = groupStart[g - 1];
    }
    groupStart[0] = 0;
}

TileUpdate TrailUpdate::tile(std::size_t t) const {
    TileUpdate update{scaling, factor, amounts.data(), {}};
    for (std::size_t g = 0; g <= TileUpdate::rowGroups; ++g) {
        update.groups[g] = grouped.data() + groupStart[t * TileUpdate::rowGroups + g];
    }
    return update;
}

void TrailUpdate::applyTo(SymmetricMatrix& matrix) const {
    if (scaling) {
        double* cells = matrix.data();
        for (std::size_t k = 0; k < matrix.tileCount() * SymmetricMatrix::tileCells; ++k) {
            cells[k] = cells[k] * factor;
        }
    }
    for (std::size_t path = 0; path < amounts.size(); ++path) {
        for (std::size_t k = pathStart[path]; k < pathStart[path + 1]; ++k) {
            matrix.data()[positions[k]] += amounts[path];
        }
    }
}

// Both cells of a pair receive the pair's additions, a diagonal cell its own.
void TrailUpdate::applyTo(std::vector<double>& full) const {
    if (scaling) {
        for (double& cell : full) {
            cell = cell * factor;
        }
    }
    const std::int32_t n = layout->size();
    for (std::size_t path = 0; path < amounts.size(); ++path) {
        for (std::size_t k = pathStart[path]; k < pathStart[path + 1]; ++k) {
            const SymmetricMatrix::Cell cell = layout->cellAt(positions[k]);
            full[cellIndex(cell.low, cell.high, n)] += amounts[path];
            if (cell.low != cell.high) {
                full[cellIndex(cell.high, cell.low, n)] += amounts[path];
            }
        }
    }
}

void TrailUpdate::clear() {
    scaling = false;
    factor = 1.0;
    positions.clear();
    pathStart.resize(1);
    amounts.clear();
}

} // namespace kestro
