#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The generators of the golden table, drawn number for number as tests/golden's Java program
// draws them, so that a case's name alone gives the matrix and the start path that the Java
// engine's results in golden_results.txt came from.
namespace kestro::golden {

// A case named kind-n-seed, e.g. "asymmetric-infinite-40-51".
struct GoldenCase {
    std::string kind;
    std::int32_t nodeCount = 0;
    std::uint64_t seed = 0;
};

struct DrawnCase {
    // Row-major, row = from.
    std::vector<double> matrix;
    // A shuffle of 0 ... n - 1, drawn after the matrix.
    std::vector<std::int32_t> path;
};

// Throws std::invalid_argument for a name that is not kind-n-seed of a known kind.
GoldenCase parseCaseName(const std::string& name);

DrawnCase drawCase(const GoldenCase& goldenCase);

// 64-bit FNV-1a of the cells' bits, little-endian, every NaN the canonical one.
std::uint64_t hashMatrix(const std::vector<double>& matrix);

// 64-bit FNV-1a of the nodes as little-endian int32.
std::uint64_t hashPath(const std::vector<std::int32_t>& path);

// A double's bits, every NaN the canonical 0x7ff8000000000000 as Java's doubleToLongBits gives.
std::uint64_t canonicalBits(double value);

} // namespace kestro::golden
