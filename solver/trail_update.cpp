#include "trail_update.h"

#include "matrix_index.h"

#include <algorithm>

namespace kestro {

TrailUpdate::TrailUpdate(const SymmetricMatrix& layout, std::int32_t antCount)
    : layout(&layout), groupStart(layout.tileCount() * TileUpdate::rowGroups + 1) {
    const std::size_t perPath = static_cast<std::size_t>(layout.size()) + 1;
    deposits.reserve((static_cast<std::size_t>(antCount) + 1) * perPath);
    grouped.reserve(deposits.capacity());
}

void TrailUpdate::scaleAll(double persistence) {
    scaling = true;
    factor = persistence;
}

void TrailUpdate::depositOnPath(const std::int32_t* path, std::int32_t n, double amount) {
    for (std::int32_t k = 1; k < n; ++k) {
        deposits.push_back(Deposit{std::min(path[k - 1], path[k]), std::max(path[k - 1], path[k]),
                                   amount});
    }
    deposits.push_back(Deposit{path[0], path[0], amount});
    deposits.push_back(Deposit{path[n - 1], path[n - 1], amount});
}

// A stable counting sort on the group: the tile's index, then the group of its tile row.
void TrailUpdate::groupByTile() {
    std::fill(groupStart.begin(), groupStart.end(), 0);
    const auto groupOf = [](std::size_t position) {
        const std::size_t rowsPerGroupCells = TileUpdate::rowsPerGroup * SymmetricMatrix::tileSize;
        return position / SymmetricMatrix::tileCells * TileUpdate::rowGroups +
               position % SymmetricMatrix::tileCells / rowsPerGroupCells;
    };
    for (const Deposit& d : deposits) {
        ++groupStart[groupOf(layout->position(d.low, d.high)) + 1];
    }
    for (std::size_t g = 1; g < groupStart.size(); ++g) {
        groupStart[g] += groupStart[g - 1];
    }
    grouped.resize(deposits.size());
    for (const Deposit& d : deposits) {
        const std::size_t position = layout->position(d.low, d.high);
        const auto cell = static_cast<std::uint32_t>(position % SymmetricMatrix::tileCells);
        grouped[groupStart[groupOf(position)]++] = TileDeposit{cell, d.amount};
    }
    // Each start has moved on to the next group's; shift them back.
    for (std::size_t g = groupStart.size() - 1; g > 0; --g) {
        groupStart[g] = groupStart[g - 1];
    }
    groupStart[0] = 0;
}

TileUpdate TrailUpdate::tile(std::size_t t) const {
    TileUpdate update{scaling, factor, {}};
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
    for (const Deposit& d : deposits) {
        matrix.at(d.low, d.high) += d.amount;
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
    for (const Deposit& d : deposits) {
        full[cellIndex(d.low, d.high, n)] += d.amount;
        if (d.low != d.high) {
            full[cellIndex(d.high, d.low, n)] += d.amount;
        }
    }
}

void TrailUpdate::clear() {
    scaling = false;
    factor = 1.0;
    deposits.clear();
    grouped.clear();
}

} // namespace kestro
