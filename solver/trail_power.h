#pragma once

#include "opaque_pow.h"

#include <cmath>
#include <cstdint>

namespace kestro {

// pow(trail, exponent). pow(x, 1) is x and pow(x, 0) is 1 for every x but a NaN, whose result
// bits are left to pow, so those two need no call.
inline double trailPower(double trail, std::int32_t exponent) {
    if (!std::isnan(trail)) {
        if (exponent == 1) {
            return trail;
        }
        if (exponent == 0) {
            return 1.0;
        }
    }
    return opaquePow(trail, static_cast<double>(exponent));
}

} // namespace kestro
