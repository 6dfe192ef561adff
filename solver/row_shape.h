#pragma once

#include "float_bits.h"

#include <cstdint>

namespace kestro {

// What a roulette needs to know about one row of the choice matrix. A placed node's weight is
// its choice value times 0, which is +-0 and leaves every running sum unchanged only when the
// value is finite; a search over the running sums needs them non-decreasing, so no negative
// value. A default shape is that of a row of finite, non-negative values.
class RowShape {
  public:
    bool allFinite() const { return !hasNonFinite; }
    bool allNonNegative() const { return !hasNegative && !hasNonFinite; }

    static RowShape of(const double* row, std::int32_t n) {
        std::uint64_t nonFinite = 0;
        std::uint64_t negative = 0;
        for (std::int32_t i = 0; i < n; ++i) {
            nonFinite |= float_bits::nonFinite(row[i]);
            negative |= float_bits::negative(row[i]);
        }
        return fromBits(nonFinite, negative);
    }

    // The shape of the row with one more value.
    RowShape with(double value) const {
        RowShape shape = *this;
        shape.hasNonFinite = shape.hasNonFinite || float_bits::nonFinite(value) != 0;
        shape.hasNegative = shape.hasNegative || float_bits::negative(value) != 0;
        return shape;
    }

    // From the ORed float_bits tests of every value of the row.
    static RowShape fromBits(std::uint64_t nonFinite, std::uint64_t negative) {
        RowShape shape;
        shape.hasNonFinite = nonFinite != 0;
        shape.hasNegative = negative != 0;
        return shape;
    }

  private:
    bool hasNonFinite = false;
    bool hasNegative = false;
};

} // namespace kestro
