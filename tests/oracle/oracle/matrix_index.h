#pragma once

#include <cstddef>
#include <cstdint>

namespace kestro::oracle {

// Index of cell (row, column) of a row-major n x n matrix, in size_t so that n * n never
// overflows for any n a Java array can hold.
inline std::size_t cellIndex(std::int32_t row, std::int32_t column, std::int32_t n) {
    return static_cast<std::size_t>(row) * static_cast<std::size_t>(n) +
           static_cast<std::size_t>(column);
}

} // namespace kestro::oracle
