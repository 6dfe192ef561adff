#pragma once

#include <kestro/colony_parameters.h>

#include <cstdint>
#include <string>
#include <vector>

namespace kestro::differential {

using Matrix = std::vector<double>;

// SplitMix64: the cases' own source, independent of the solver's stream.
class CaseSource {
  public:
    explicit CaseSource(std::uint64_t seed) : state(seed) {}
    std::uint64_t next() {
        std::uint64_t z = (state += 0x9e3779b97f4a7c15ull);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        return z ^ (z >> 31);
    }
    std::int32_t below(std::int32_t bound) {
        return static_cast<std::int32_t>(next() % static_cast<std::uint64_t>(bound));
    }
    bool chance(std::int32_t percent) { return below(100) < percent; }
    double real() { return static_cast<double>(next() >> 11) * 0x1p-53; }
    // The first entry (the default) half of the time, otherwise any entry.
    double pick(const std::vector<double>& values) {
        return chance(50) ? values[0]
                          : values[static_cast<std::size_t>(
                                below(static_cast<std::int32_t>(values.size())))];
    }

  private:
    std::uint64_t state;
};

std::uint64_t bitsOf(double value);
// The bits of every cell, except that all NaNs compare equal: which NaN a product of two NaNs
// yields depends on the order in which the compiler puts the operands, in the reference too.
std::vector<std::uint64_t> bitsOf(const Matrix& values);

// Replaces about percent % of the values by ones that no ordinary trail or distance takes, but
// a caller may pass.
void sprinkleOddValues(Matrix& values, std::int32_t percent, CaseSource& source);

struct Case {
    ColonyParameters parameters;
    Matrix distances;
    std::int32_t seed = 0;
    std::string description;
};

enum class Oddity { none, settings, distances, everything };

// small: up to 60 nodes, one or two tiles of 64; severalTiles: 129 to 328 nodes, the last tile
// partly filled, with few ants and iterations; longRuns: 40 iterations on 100 to 159 nodes with
// default settings, where the trails spread far apart.
enum class Size { small, severalTiles, longRuns };

// A whole solve of the given size, the settings and distances odd as asked.
Case makeCase(std::uint64_t caseSeed, Oddity oddity, Size size = Size::small);

// The whole solves the solver is compared on: consecutive case seeds from firstSeed.
struct CaseSeries {
    const char* name;
    std::uint64_t firstSeed;
    std::int32_t count;
    Oddity oddity;
    Size size;
};

Case makeCase(const CaseSeries& series, std::int32_t index);

inline constexpr CaseSeries defaultSettingsCases{"default settings", 1000, 600, Oddity::none,
                                                 Size::small};
inline constexpr CaseSeries oddSettingsCases{"odd settings", 2000000, 1500, Oddity::settings,
                                             Size::small};
inline constexpr CaseSeries oddDistanceCases{"odd distances", 3000000, 800, Oddity::distances,
                                             Size::small};
inline constexpr CaseSeries oddEverythingCases{"odd settings and distances", 4000000, 1500,
                                               Oddity::everything, Size::small};
// Each tile's pass, its rows and its transposed columns, and the rows it cannot certify.
inline constexpr CaseSeries severalTileSettingsCases{"odd settings on several tiles", 4500000,
                                                     40, Oddity::settings, Size::severalTiles};
inline constexpr CaseSeries severalTileEverythingCases{"odd settings and distances on several"
                                                       " tiles",
                                                       4600000, 40, Oddity::everything,
                                                       Size::severalTiles};
inline constexpr CaseSeries longRunCases{"long default runs", 5000000, 6, Oddity::none,
                                         Size::longRuns};
inline constexpr CaseSeries allSolveSeries[] = {
    defaultSettingsCases,     oddSettingsCases,           oddDistanceCases, oddEverythingCases,
    severalTileSettingsCases, severalTileEverythingCases, longRunCases};

} // namespace kestro::differential
