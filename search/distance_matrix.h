#pragma once

#include <cstddef>
#include <cstdint>

namespace kestro::search {

// The caller's n x n distance array read as step costs: a step from `from` to `to` costs the cell
// in row `from`, column `to`. Every read of the costs goes through this class, so that another
// source of costs needs no change to the search. Borrows the array, which must outlive it.
class DistanceMatrix {
  public:
    DistanceMatrix(const double* cells, std::int32_t nodeCount) : cells(cells), n(nodeCount) {}

    std::int32_t nodeCount() const { return n; }

    double step(std::int32_t from, std::int32_t to) const {
        return cells[static_cast<std::size_t>(from) * static_cast<std::size_t>(n) +
                     static_cast<std::size_t>(to)];
    }

    // The open path's length: its n - 1 steps summed left to right, from 0.0.
    double measure(const std::int32_t* path) const;

    // Copies the steps from `from` to every node into row (n entries): one row of the cells.
    void copyStepsFrom(std::int32_t from, double* row) const;
    // Copies the steps from every node to `to` into row (n entries).
    void copyStepsTo(std::int32_t to, double* row) const;

    // True when every step off the diagonal is a whole number of magnitude at most 2^53 / n, so
    // that every path's length is a whole number, summed without rounding.
    bool sumsWholeNumbersExactly() const;

    // True when every cell (i, j) equals (j, i), NaN equal to NaN and -0.0 apart from +0.0.
    bool isSymmetric() const;

  private:
    const double* cells;
    std::int32_t n;
};

} // namespace kestro::search
