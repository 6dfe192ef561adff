#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>

// Comparisons of doubles with a total order where the search needs one: NaN and the two zeros
// behave as the engine's reference results were computed, which std::max and std::min do not
// (they return their first argument when the other is NaN or an equal zero).
namespace kestro::search {

// The larger of a and b; NaN when either is NaN, +0.0 above -0.0.
inline double maximum(double a, double b) {
    if (a != a) {
        return a;
    }
    if (a == 0.0 && b == 0.0) {
        return std::signbit(a) ? b : a;
    }
    return a >= b ? a : b;
}

// The smaller of a and b; NaN when either is NaN, -0.0 below +0.0.
inline double minimum(double a, double b) {
    if (a != a) {
        return a;
    }
    if (a == 0.0 && b == 0.0) {
        return std::signbit(a) ? a : b;
    }
    return a <= b ? a : b;
}

// Whether length a is strictly shorter than b, a NaN ranking after every other length.
inline bool ranksBefore(double a, double b) {
    return a < b || (std::isnan(b) && !std::isnan(a));
}

// A total order: -0.0 before +0.0, every NaN after +infinity and equal to every NaN. Negative,
// zero or positive as a comes before, with or after b.
inline int compareTotal(double a, double b) {
    if (a < b) {
        return -1;
    }
    if (a > b) {
        return 1;
    }
    const bool aNan = a != a;
    const bool bNan = b != b;
    if (aNan || bNan) {
        return aNan == bNan ? 0 : (aNan ? 1 : -1);
    }
    if (a == 0.0) {
        return static_cast<int>(std::signbit(b)) - static_cast<int>(std::signbit(a));
    }
    return 0;
}

} // namespace kestro::search
