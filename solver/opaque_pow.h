#pragma once

namespace kestro {

// std::pow, defined in its own translation unit. Where a caller has tested the exponent (as the
// choice matrix does to skip the calls for 0 and 1), the compiler could otherwise fold
// pow(x, 1.0) to x, which differs from the library's result for a NaN x.
double opaquePow(double base, double exponent);

} // namespace kestro
