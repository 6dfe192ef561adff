// Fuzzes the search engine: the bytes choose n up to 12, the matrix (cells near ±DBL_MAX, ±inf
// and NaN likely), the path handed in, the kicks and the seed. improvePath must return a
// permutation whose measured length is the length it reports and never ranks after the input's,
// on every matrix, also where sums overflow; lowerBound must not exceed the length of that path.
#include <kestro/path_solver.h>

#include "fuzz_input.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <limits>
#include <utility>
#include <vector>

namespace {

using kestro::fuzzing::FuzzInput;

constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

const double oddCells[] = {0,       -0.0,     -1,      -200,     nan,   inf,    -inf,
                           DBL_MAX, -DBL_MAX, 1.7e308, -1.7e308, 1e308, -1e308, DBL_MAX / 2,
                           1e-310,  0.5,      0x1p900, -0x1p901, 1e15,  1e300};

std::vector<double> readMatrix(FuzzInput& input, std::int32_t n) {
    std::vector<double> matrix;
    for (std::int32_t i = 0; i < n * n; ++i) {
        const std::uint8_t b = input.byte();
        if (b < 128) {
            matrix.push_back(static_cast<double>(b));
        } else if (b < 250) {
            matrix.push_back(oddCells[static_cast<std::size_t>(b - 128) % std::size(oddCells)]);
        } else {
            matrix.push_back(input.rawDouble());
        }
    }
    return matrix;
}

// A shuffle of 0 ... n - 1 by the input's bytes.
std::vector<std::int32_t> readPath(FuzzInput& input, std::int32_t n) {
    std::vector<std::int32_t> path(static_cast<std::size_t>(n));
    for (std::int32_t k = 0; k < n; ++k) {
        path[static_cast<std::size_t>(k)] = k;
    }
    for (std::int32_t k = n - 1; k > 0; --k) {
        std::swap(path[static_cast<std::size_t>(k)],
                  path[static_cast<std::size_t>(input.byte() % (k + 1))]);
    }
    return path;
}

// Left to right from 0.0, as the engine measures a path.
double measure(const std::vector<double>& matrix, const std::vector<std::int32_t>& path) {
    const std::size_t n = path.size();
    double length = 0.0;
    for (std::size_t k = 1; k < n; ++k) {
        length +=
            matrix[static_cast<std::size_t>(path[k - 1]) * n + static_cast<std::size_t>(path[k])];
    }
    return length;
}

bool isPermutation(const std::vector<std::int32_t>& path) {
    std::vector<bool> seen(path.size(), false);
    for (std::int32_t node : path) {
        if (node < 0 || static_cast<std::size_t>(node) >= path.size() ||
            seen[static_cast<std::size_t>(node)]) {
            return false;
        }
        seen[static_cast<std::size_t>(node)] = true;
    }
    return true;
}

// Whether length a ranks after b: longer, or NaN where b is not.
bool ranksAfter(double a, double b) {
    return a > b || (std::isnan(a) && !std::isnan(b));
}

bool sameLength(double a, double b) {
    return (std::isnan(a) && std::isnan(b)) || std::memcmp(&a, &b, sizeof a) == 0;
}

void check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzInput input(data, size);
    const std::int32_t n = 1 + input.byte() % 12;
    const std::vector<double> matrix = readMatrix(input, n);
    std::vector<std::int32_t> path = readPath(input, n);
    const std::int64_t kicks = input.byte() % 16;
    const std::uint64_t seed = static_cast<std::uint64_t>(input.word()) << 32 | input.word();

    const double inputLength = measure(matrix, path);
    const kestro::ImproveOutcome outcome =
        kestro::improvePath(matrix.data(), n, path.data(), kicks, seed);
    check(isPermutation(path));
    check(sameLength(outcome.length, measure(matrix, path)));
    check(!ranksAfter(outcome.length, inputLength));
    check(outcome.kicksDone == (n < 3 ? 0 : kicks) && !outcome.stopped);

    const double bound = kestro::lowerBound(matrix.data(), n);
    check(!(bound > outcome.length));
    return 0;
}
