/*
 * Forwards unchanged to std::pow, so opaquePow(NaN, 0.0) gives 1.0.
 */
#include "opaque_pow.h"

#include <cmath>

namespace kestro {

double opaquePow(double base, double exponent) {
    return std::pow(base, exponent);
}

} // namespace kestro
