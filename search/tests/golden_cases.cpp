/*
 * Rebuilds a test matrix and a start path from nothing but a case name, and condenses matrices and
 * paths into 64-bit hashes that can be compared with recorded ones. parseCaseName splits the name,
 * drawCase seeds one CaseDrawer from it, and the drawer makes first the matrix and then the path
 * from a single random stream. Because that stream is shared, the number and order of draws are
 * part of the result: one draw more, fewer or earlier changes everything drawn after it. The
 * hashes work on exact bits, so they also tell apart values that compare equal, such as 0.0 and
 * -0.0.
 */
#include "golden_cases.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <stdexcept>

namespace kestro::golden {
namespace {

constexpr double infinity = std::numeric_limits<double>::infinity();
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

// SplitMix64, as the Java program's CaseRandom.
class CaseRandom {
  public:
    explicit CaseRandom(std::uint64_t seed) : state(seed) {}

    // Relies on unsigned arithmetic wrapping at 64 bits. Each call moves the state on by one step,
    // so two generators with the same seed agree as long as they have been called equally often.
    std::uint64_t next() {
        state += 0x9e3779b97f4a7c15ull;
        std::uint64_t z = (state ^ (state >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        return z ^ (z >> 31);
    }

    // Gives 0 ... bound - 1 and takes exactly one draw. The bound must be positive, since zero
    // would divide by zero. Another way of reducing the draw would give other numbers and so other
    // cases.
    std::int32_t below(std::int32_t bound) {
        return static_cast<std::int32_t>(next() % static_cast<std::uint64_t>(bound));
    }

  private:
    std::uint64_t state;
};

struct Point {
    std::int32_t x = 0;
    std::int32_t y = 0;
};

// Good for one case: drawMatrix is to be called once and shuffle after it, because both advance
// the same generator and a second call would carry on from where the first stopped.
class CaseDrawer {
  public:
    CaseDrawer(std::int32_t nodeCount, std::uint64_t seed)
        : n(static_cast<std::size_t>(nodeCount)), random(seed) {}

    // In the nested calls the inner one finishes first, so the points are drawn before the offsets
    // or the replaced pairs. The kinds equal and grid draw nothing, which leaves the shuffle the
    // first draws of the stream.
    std::vector<double> drawMatrix(const std::string& kind) {
        if (kind == "euclid") {
            return euclid(points(n, 1000), true);
        }
        if (kind == "real") {
            return euclid(points(n, 1000), false);
        }
        if (kind == "clustered") {
            return euclid(clusteredPoints(), true);
        }
        if (kind == "asymmetric") {
            return withOffsets(euclid(points(n, 1000), true), false);
        }
        if (kind == "asymmetric-infinite") {
            return withOffsets(euclid(points(n, 1000), true), true);
        }
        if (kind == "equal") {
            return equal();
        }
        if (kind == "grid") {
            return euclid(gridPoints(), true);
        }
        if (kind == "negative") {
            // Distances below 400 turn negative and longer ones stay positive: 150 becomes -250
            // and 900 becomes 500.
            return shifted(euclid(points(n, 1000), true), -400.0);
        }
        if (kind == "infinite") {
            return withPairs(euclid(points(n, 1000), true), 20, infinity);
        }
        if (kind == "nan") {
            return withPairs(euclid(points(n, 1000), true), 30, nan);
        }
        if (kind == "nan-diagonal") {
            return withDiagonal(euclid(points(n, 1000), true), nan);
        }
        if (kind == "signed-zero") {
            return signedZeros();
        }
        throw std::invalid_argument("no golden case kind " + kind);
    }

    std::vector<std::int32_t> shuffle() {
        std::vector<std::int32_t> path(n);
        for (std::size_t k = 0; k < n; ++k) {
            path[k] = static_cast<std::int32_t>(k);
        }
        // Fisher-Yates from the back. The decrement in the condition makes k run from n - 1 down
        // to 1, so n = 4 draws below(4), below(3) and below(2), and an empty or one-node path
        // draws nothing.
        for (std::size_t k = n; k-- > 1;) {
            const auto other =
                static_cast<std::size_t>(random.below(static_cast<std::int32_t>(k + 1)));
            std::swap(path[k], path[other]);
        }
        return path;
    }

  private:
    std::vector<Point> points(std::size_t count, std::int32_t range) {
        std::vector<Point> drawn(count);
        for (Point& point : drawn) {
            // x and y are drawn in two statements to fix their order; as two arguments of one call
            // they could be evaluated either way round.
            point.x = random.below(range);
            point.y = random.below(range);
        }
        return drawn;
    }

    std::vector<Point> clusteredPoints() {
        // At least two centres, else one for each 25 nodes: 40 nodes get 2 and 200 nodes get 8.
        // They are all drawn before the first point.
        const std::vector<Point> centres = points(std::max<std::size_t>(2, n / 25), 10000);
        std::vector<Point> drawn(n);
        for (Point& point : drawn) {
            const Point centre = centres[static_cast<std::size_t>(
                random.below(static_cast<std::int32_t>(centres.size())))];
            // The offset lies in -100 ... 100, so a point near the border can have a negative
            // coordinate; the distances do not mind.
            point.x = centre.x + random.below(201) - 100;
            point.y = centre.y + random.below(201) - 100;
        }
        return drawn;
    }

    std::vector<Point> gridPoints() const {
        // The smallest square that holds n points; the last rows may stay short. Ten nodes give
        // side 4, and node 9 lands at x = 10 * (9 % 4) = 10, y = 10 * (9 / 4) = 20.
        std::size_t side = 1;
        while (side * side < n) {
            ++side;
        }
        std::vector<Point> drawn(n);
        for (std::size_t k = 0; k < n; ++k) {
            drawn[k].x = static_cast<std::int32_t>(10 * (k % side));
            drawn[k].y = static_cast<std::int32_t>(10 * (k / side));
        }
        return drawn;
    }

    // Computes each pair once and writes it to both directions, so the matrix is symmetric to the
    // last bit; the diagonal keeps its 0.0.
    std::vector<double> euclid(const std::vector<Point>& drawn, bool rounded) const {
        std::vector<double> cells(n * n, 0.0);
        for (std::size_t i = 0; i < n; ++i) {
            for (std::size_t j = i + 1; j < n; ++j) {
                const double dx = drawn[i].x - drawn[j].x;
                const double dy = drawn[i].y - drawn[j].y;
                const double distance = std::sqrt(dx * dx + dy * dy);
                const double cell = rounded ? std::nearbyint(distance) : distance;
                cells[i * n + j] = cell;
                cells[j * n + i] = cell;
            }
        }
        return cells;
    }

    std::vector<double> withOffsets(std::vector<double> cells, bool someInfinite) {
        for (std::size_t i = 0; i < n; ++i) {
            for (std::size_t j = 0; j < n; ++j) {
                if (i != j) {
                    // Both directions of a pair get their own offset, which is what makes the
                    // matrix asymmetric.
                    cells[i * n + j] += random.below(100);
                    // The test of someInfinite comes first, so plain asymmetric matrices skip this
                    // draw. With the same seed the two kinds therefore part ways after the first
                    // cell's offset.
                    if (someInfinite && random.below(20) == 0) {
                        cells[i * n + j] = infinity;
                    }
                }
            }
        }
        return cells;
    }

    std::vector<double> withPairs(std::vector<double> cells, std::int32_t oneIn, double value) {
        for (std::size_t i = 0; i < n; ++i) {
            for (std::size_t j = i + 1; j < n; ++j) {
                // One draw a pair, not one a cell, so the value always stands in both directions.
                // With oneIn = 20, about 39 of the 780 pairs of 40 nodes are replaced.
                if (random.below(oneIn) == 0) {
                    cells[i * n + j] = value;
                    cells[j * n + i] = value;
                }
            }
        }
        return cells;
    }

    std::vector<double> withDiagonal(std::vector<double> cells, double value) const {
        for (std::size_t i = 0; i < n; ++i) {
            cells[i * n + i] = value;
        }
        return cells;
    }

    std::vector<double> signedZeros() {
        // The two zeros compare equal but differ in their sign bit, so only a bitwise comparison
        // such as hashMatrix notices if they are mixed up.
        const double choices[] = {0.0, -0.0, 1.0};
        std::vector<double> cells(n * n, 0.0);
        for (std::size_t i = 0; i < n; ++i) {
            for (std::size_t j = 0; j < n; ++j) {
                if (i != j) {
                    cells[i * n + j] = choices[random.below(3)];
                }
            }
        }
        return cells;
    }

    std::vector<double> equal() const {
        std::vector<double> cells(n * n, 1.0);
        for (std::size_t i = 0; i < n; ++i) {
            cells[i * n + i] = 0.0;
        }
        return cells;
    }

    std::vector<double> shifted(std::vector<double> cells, double offset) const {
        for (std::size_t i = 0; i < n; ++i) {
            for (std::size_t j = 0; j < n; ++j) {
                if (i != j) {
                    cells[i * n + j] += offset;
                }
            }
        }
        return cells;
    }

    // Kept as size_t so that n * n and i * n + j are computed in that type and not in 32-bit int.
    std::size_t n;
    CaseRandom random;
};

constexpr std::uint64_t fnvOffsetBasis = 0xcbf29ce484222325ull;

// Takes the bytes by shifting, lowest first, so the hash does not depend on the machine's byte
// order: 0x0102 with two bytes mixes 02 and then 01.
std::uint64_t mixBytes(std::uint64_t hash, std::uint64_t value, int bytes) {
    for (int k = 0; k < bytes; ++k) {
        hash = (hash ^ ((value >> (8 * k)) & 0xff)) * 0x100000001b3ull;
    }
    return hash;
}

} // namespace

GoldenCase parseCaseName(const std::string& name) {
    // Searched from the right because a kind may hold dashes itself. In asymmetric-infinite-40-51
    // the dashes found are at 22 and 19, which leaves asymmetric-infinite, 40 and 51.
    const std::size_t seedDash = name.rfind('-');
    // A dash at index 0 is ruled out first, since 0 - 1 would wrap round and make the second
    // search start from the end of the name again.
    const std::size_t countDash = seedDash == std::string::npos || seedDash == 0
                                      ? std::string::npos
                                      : name.rfind('-', seedDash - 1);
    if (countDash == std::string::npos) {
        throw std::invalid_argument("not a golden case name: " + name);
    }
    GoldenCase parsed;
    parsed.kind = name.substr(0, countDash);
    // stoi and stoull throw by themselves when no number stands there or it is too large. The kind
    // is not looked up here; drawMatrix refuses one it does not know.
    parsed.nodeCount = std::stoi(name.substr(countDash + 1, seedDash - countDash - 1));
    parsed.seed = std::stoull(name.substr(seedDash + 1));
    return parsed;
}

DrawnCase drawCase(const GoldenCase& goldenCase) {
    CaseDrawer drawer(goldenCase.nodeCount, goldenCase.seed);
    DrawnCase drawn;
    // Must come before the shuffle, which continues the same random stream.
    drawn.matrix = drawer.drawMatrix(goldenCase.kind);
    drawn.path = drawer.shuffle();
    return drawn;
}

std::uint64_t canonicalBits(double value) {
    // NaNs can carry different payload bits depending on how they arose; mapping them to one
    // pattern keeps such differences out of hashes and comparisons.
    if (std::isnan(value)) {
        return 0x7ff8000000000000ull;
    }
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

std::uint64_t hashMatrix(const std::vector<double>& matrix) {
    std::uint64_t hash = fnvOffsetBasis;
    for (double cell : matrix) {
        hash = mixBytes(hash, canonicalBits(cell), 8);
    }
    return hash;
}

std::uint64_t hashPath(const std::vector<std::int32_t>& path) {
    std::uint64_t hash = fnvOffsetBasis;
    for (std::int32_t node : path) {
        hash = mixBytes(hash, static_cast<std::uint32_t>(node), 4);
    }
    return hash;
}

} // namespace kestro::golden
