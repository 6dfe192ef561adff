// Compares the solves of the differential test across platforms. Without arguments it prints
// this platform's results: for every solve the path, length and next seed with digests of its
// heuristic, trail and choice matrices, every distinct call of pow the solves made, and a few
// runs of the search engine on golden cases (improvements with kicks, a multi-start, lower
// bounds). With --compare it reads such a printout from another platform on standard input,
// reruns the same solves, engine runs and pow calls here and reports what differs; it fails
// unless the paths, lengths and next seeds differ exactly where the platforms are known to and
// every engine run gives the same bits. The solver's calls of pow are recorded through the
// linker's --wrap=pow.

#include <kestro/ant_colony.h>
#include <kestro/path_solver.h>

#include "differential_cases.h"
#include "golden_cases.h"

#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

extern "C" double __real_pow(double base, double exponent);

namespace {

using kestro::differential::bitsOf;
using kestro::differential::Case;
using kestro::differential::CaseSeries;

struct PowCall {
    std::uint64_t base;
    std::uint64_t exponent;
    std::uint64_t result;
    bool operator<(const PowCall& other) const {
        return std::tie(base, exponent, result) <
               std::tie(other.base, other.exponent, other.result);
    }
};

bool recording = false;
std::set<PowCall> recordedCalls;

double valueOf(std::uint64_t bits) {
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

} // namespace

extern "C" double __wrap_pow(double base, double exponent) {
    const double result = __real_pow(base, exponent);
    if (recording) {
        recordedCalls.insert({bitsOf(base), bitsOf(exponent), bitsOf(result)});
    }
    return result;
}

namespace {

// FNV-1a over 64-bit words.
std::uint64_t digest(const std::vector<std::uint64_t>& words) {
    std::uint64_t hash = 0xcbf29ce484222325ull;
    for (std::uint64_t word : words) {
        for (int byte = 0; byte < 8; ++byte) {
            hash = (hash ^ ((word >> (8 * byte)) & 0xff)) * 0x100000001b3ull;
        }
    }
    return hash;
}

struct SolveResult {
    std::uint64_t path = 0;
    std::uint64_t length = 0;
    std::uint64_t nextSeed = 0;
    std::uint64_t heuristic = 0;
    std::uint64_t trails = 0;
    std::uint64_t choices = 0;
};

// Records the calls of pow that the colony makes (its heuristic matrix is filled as it is made),
// not those of the accessors.
SolveResult solve(const Case& c) {
    recording = true;
    kestro::AntColony colony(&c.parameters, c.distances.data(), c.seed);
    const kestro::TourInfo best = colony.run();
    recording = false;
    SolveResult result;
    const std::vector<std::int32_t> nodes = best.getNodes();
    result.path = digest(std::vector<std::uint64_t>(nodes.begin(), nodes.end()));
    result.length = bitsOf(best.getLength());
    result.nextSeed = colony.nextSeed();
    result.heuristic = digest(bitsOf(colony.getHeuristic()));
    result.trails = digest(bitsOf(colony.getPheromone()));
    result.choices = digest(bitsOf(colony.getChoiceInfo()));
    return result;
}

// A solve is named by its series (its index in allSolveSeries) and its index in the series.
using SolveName = std::pair<std::size_t, std::int32_t>;

std::map<SolveName, SolveResult> solveAll() {
    std::map<SolveName, SolveResult> results;
    std::size_t seriesIndex = 0;
    for (const CaseSeries& series : kestro::differential::allSolveSeries) {
        for (std::int32_t k = 0; k < series.count; ++k) {
            results[{seriesIndex, k}] = solve(kestro::differential::makeCase(series, k));
        }
        ++seriesIndex;
    }
    return results;
}

// What one engine run gave: the hash of its path, its length's bits and one more number (the
// kicks made, or the best start and the next seed), all of which must agree across platforms.
struct EngineResult {
    std::uint64_t path = 0;
    std::uint64_t length = 0;
    std::uint64_t detail = 0;
    bool operator==(const EngineResult& other) const {
        return std::tie(path, length, detail) == std::tie(other.path, other.length, other.detail);
    }
};

struct Improvement {
    const char* caseName;
    std::int64_t kicks;
    std::uint64_t seed;
};

const Improvement engineImprovements[] = {{"euclid-200-10", 300, 5489},
                                          {"real-300-23", 100, 4294967295u},
                                          {"asymmetric-150-44", 300, 1},
                                          {"clustered-400-32", 100, 18446744073709551615u}};
const char* const engineSolves[] = {"euclid-100-9", "asymmetric-30-43"};
const char* const engineBounds[] = {"euclid-500-11", "real-300-23", "asymmetric-150-44"};

kestro::golden::DrawnCase drawGoldenCase(const char* name) {
    return kestro::golden::drawCase(kestro::golden::parseCaseName(name));
}

std::int32_t nodeCountOf(const kestro::golden::DrawnCase& drawn) {
    return static_cast<std::int32_t>(drawn.path.size());
}

EngineResult improve(const Improvement& run) {
    kestro::golden::DrawnCase drawn = drawGoldenCase(run.caseName);
    const kestro::ImproveOutcome outcome = kestro::improvePath(
        drawn.matrix.data(), nodeCountOf(drawn), drawn.path.data(), run.kicks, run.seed);
    return {kestro::golden::hashPath(drawn.path), bitsOf(outcome.length),
            static_cast<std::uint64_t>(outcome.kicksDone)};
}

// Four improving starts with a few dozen kicks, recombined.
EngineResult solveWithEngine(const char* caseName) {
    const kestro::golden::DrawnCase drawn = drawGoldenCase(caseName);
    kestro::SolveSettings settings;
    settings.colony.setIterationCount(5);
    settings.colony.setAntCount(5);
    settings.starts = 4;
    settings.improve = true;
    settings.kicks = 40;
    const kestro::SolveResult result =
        kestro::solve(drawn.matrix.data(), nodeCountOf(drawn), 5489, settings);
    return {kestro::golden::hashPath(result.path), bitsOf(result.length),
            static_cast<std::uint64_t>(result.best.start) << 32 | result.nextSeed};
}

EngineResult boundWithEngine(const char* caseName) {
    const kestro::golden::DrawnCase drawn = drawGoldenCase(caseName);
    return {0, bitsOf(kestro::lowerBound(drawn.matrix.data(), nodeCountOf(drawn))), 0};
}

// Keyed by names without spaces, such as improve:euclid-200-10:300:5489.
std::map<std::string, EngineResult> runEngine() {
    std::map<std::string, EngineResult> results;
    for (const Improvement& run : engineImprovements) {
        results["improve:" + std::string(run.caseName) + ":" + std::to_string(run.kicks) + ":" +
                std::to_string(run.seed)] = improve(run);
    }
    for (const char* caseName : engineSolves) {
        results["solve:" + std::string(caseName)] = solveWithEngine(caseName);
    }
    for (const char* caseName : engineBounds) {
        results["bound:" + std::string(caseName)] = boundWithEngine(caseName);
    }
    return results;
}

void print(const std::map<SolveName, SolveResult>& results,
           const std::map<std::string, EngineResult>& engineResults) {
    for (const auto& [name, r] : engineResults) {
        std::printf("engine %s %016" PRIx64 " %016" PRIx64 " %016" PRIx64 "\n", name.c_str(),
                    r.path, r.length, r.detail);
    }
    for (const auto& [name, r] : results) {
        std::printf("solve %zu %" PRId32 " %016" PRIx64 " %016" PRIx64 " %016" PRIx64 " %016" PRIx64
                    " %016" PRIx64 " %016" PRIx64 "\n",
                    name.first, name.second, r.path, r.length, r.nextSeed, r.heuristic, r.trails,
                    r.choices);
    }
    for (const PowCall& call : recordedCalls) {
        std::printf("pow %016" PRIx64 " %016" PRIx64 " %016" PRIx64 "\n", call.base, call.exponent,
                    call.result);
    }
}

struct Printout {
    std::map<SolveName, SolveResult> solves;
    std::map<std::string, EngineResult> engineRuns;
    std::vector<PowCall> calls;
    bool complete = true;
};

Printout readPrintout(std::FILE* in) {
    Printout printout;
    char line[256];
    while (std::fgets(line, sizeof line, in) != nullptr) {
        std::size_t series = 0;
        std::int32_t k = 0;
        SolveResult r;
        PowCall call{};
        char engineName[128];
        EngineResult e;
        if (std::sscanf(line, "engine %127s %" SCNx64 " %" SCNx64 " %" SCNx64, engineName, &e.path,
                        &e.length, &e.detail) == 4) {
            printout.engineRuns[engineName] = e;
        } else if (std::sscanf(line,
                               "solve %zu %" SCNd32 " %" SCNx64 " %" SCNx64 " %" SCNx64 " %" SCNx64
                               " %" SCNx64 " %" SCNx64,
                               &series, &k, &r.path, &r.length, &r.nextSeed, &r.heuristic,
                               &r.trails, &r.choices) == 8) {
            printout.solves[{series, k}] = r;
        } else if (std::sscanf(line, "pow %" SCNx64 " %" SCNx64 " %" SCNx64, &call.base,
                               &call.exponent, &call.result) == 3) {
            printout.calls.push_back(call);
        } else {
            printout.complete = false;
        }
    }
    return printout;
}

// Units in the last place between two finite results of one sign, else -1.
std::int64_t ulpsApart(std::uint64_t a, std::uint64_t b) {
    const double x = valueOf(a);
    const double y = valueOf(b);
    if (!std::isfinite(x) || !std::isfinite(y) || std::signbit(x) != std::signbit(y)) {
        return -1;
    }
    return a > b ? static_cast<std::int64_t>(a - b) : static_cast<std::int64_t>(b - a);
}

std::string shown(std::uint64_t bits) {
    const double value = valueOf(bits);
    if (std::isnan(value)) {
        return (bits & 0x0008000000000000ull) != 0 ? "NaN" : "signalling NaN";
    }
    char text[40];
    std::snprintf(text, sizeof text, "%a", value);
    return text;
}

struct ExponentTally {
    std::size_t calls = 0;
    std::size_t differing = 0;
    std::int64_t largestUlps = -1;
    std::size_t unlike = 0; // of another sign, or not finite on one side
    PowCall example{};
    std::uint64_t exampleHere = 0;
};

// Ascending, NaN last.
struct ExponentOrder {
    bool operator()(double a, double b) const { return !std::isnan(a) && (std::isnan(b) || a < b); }
};

void printTally(double exponent, const ExponentTally& tally) {
    std::printf("  exponent %.17g: %zu of %zu calls differ", exponent, tally.differing,
                tally.calls);
    if (tally.largestUlps >= 0) {
        std::printf(", by at most %" PRId64 " ulp", tally.largestUlps);
    }
    if (tally.unlike > 0) {
        std::printf(", %zu of another sign or not finite on one side", tally.unlike);
    }
    if (tally.differing > 0) {
        std::printf("; e.g. pow(%s, %.17g) = %s there, %s here", shown(tally.example.base).c_str(),
                    exponent, shown(tally.example.result).c_str(),
                    shown(tally.exampleHere).c_str());
    }
    std::printf("\n");
}

// The other platform's calls of pow, made again here, by exponent.
void comparePow(const std::vector<PowCall>& calls) {
    std::map<double, ExponentTally, ExponentOrder> byExponent;
    std::size_t differing = 0;
    for (const PowCall& call : calls) {
        ExponentTally& tally = byExponent[valueOf(call.exponent)];
        ++tally.calls;
        const std::uint64_t here = bitsOf(__real_pow(valueOf(call.base), valueOf(call.exponent)));
        const bool bothNan = std::isnan(valueOf(here)) && std::isnan(valueOf(call.result));
        if (here == call.result || bothNan) {
            continue;
        }
        ++differing;
        if (tally.differing++ == 0) {
            tally.example = call;
            tally.exampleHere = here;
        }
        const std::int64_t ulps = ulpsApart(here, call.result);
        if (ulps < 0) {
            ++tally.unlike;
        } else if (ulps > tally.largestUlps) {
            tally.largestUlps = ulps;
        }
    }
    std::printf("pow: %zu distinct calls made there, %zu give other bits here\n", calls.size(),
                differing);
    for (const auto& [exponent, tally] : byExponent) {
        printTally(exponent, tally);
    }
}

// The solves whose path differs here from that of a platform whose C library is glibc. Only
// MinGW-w64's runtime is known to differ, in pow(signalling NaN, 0): 1 there, a NaN in glibc.
// These solves (odd settings #404, odd settings and distances #377, #399, #1250 and #1311) start
// from signalling NaN trails, with alpha below 1.
#if defined(__MINGW32__)
const std::set<SolveName> knownPathDifferences = {
    {1, 404}, {3, 377}, {3, 399}, {3, 1250}, {3, 1311}};
#else
const std::set<SolveName> knownPathDifferences;
#endif

std::string nameOf(const SolveName& name) {
    return std::string(kestro::differential::allSolveSeries[name.first].name) + " #" +
           std::to_string(name.second);
}

// Counts the solves whose results differ here. Fails when the solves whose path, length or next
// seed differs are not the known ones.
bool compareSolves(const std::map<SolveName, SolveResult>& there,
                   const std::map<SolveName, SolveResult>& here) {
    std::size_t heuristics = 0;
    std::size_t trails = 0;
    std::size_t choices = 0;
    std::set<SolveName> pathDifferences;
    for (const auto& [name, t] : there) {
        const SolveResult& h = here.at(name);
        if (h.path != t.path || h.length != t.length || h.nextSeed != t.nextSeed) {
            pathDifferences.insert(name);
            const Case c = kestro::differential::makeCase(
                kestro::differential::allSolveSeries[name.first], name.second);
            std::printf("different path, length or next seed in %s (%s)%s\n", nameOf(name).c_str(),
                        c.description.c_str(),
                        knownPathDifferences.count(name) != 0 ? "" : ": not a known difference");
        }
        heuristics += h.heuristic != t.heuristic;
        trails += h.trails != t.trails;
        choices += h.choices != t.choices;
    }
    for (const SolveName& name : knownPathDifferences) {
        if (pathDifferences.count(name) == 0) {
            std::printf("same path, length and next seed in %s, a known difference\n",
                        nameOf(name).c_str());
        }
    }
    std::printf("solves: %zu compared; differing here: %zu in path, length or next seed (%zu "
                "known), %zu in the heuristic matrix, %zu in the trails, %zu in the choice "
                "matrix\n",
                there.size(), pathDifferences.size(), knownPathDifferences.size(), heuristics,
                trails, choices);
    return pathDifferences == knownPathDifferences;
}

// Fails when any engine run gives other bits here.
bool compareEngine(const std::map<std::string, EngineResult>& there,
                   const std::map<std::string, EngineResult>& here) {
    std::size_t differing = 0;
    for (const auto& [name, t] : there) {
        if (!(here.at(name) == t)) {
            ++differing;
            std::printf("different path, length or detail in the engine's %s\n", name.c_str());
        }
    }
    std::printf("engine runs: %zu compared, %zu differ here\n", there.size(), differing);
    return differing == 0;
}

} // namespace

int main(int argc, char** argv) {
    const bool compare = argc == 2 && std::strcmp(argv[1], "--compare") == 0;
    if (argc > 1 && !compare) {
        std::fprintf(stderr, "usage: %s [--compare < another platform's printout]\n", argv[0]);
        return 2;
    }
    const std::map<SolveName, SolveResult> results = solveAll();
    const std::map<std::string, EngineResult> engineResults = runEngine();
    if (!compare) {
        print(results, engineResults);
        return 0;
    }
    const Printout there = readPrintout(stdin);
    const auto sameName = [](const auto& a, const auto& b) { return a.first == b.first; };
    if (!there.complete ||
        !std::equal(there.solves.begin(), there.solves.end(), results.begin(), results.end(),
                    sameName) ||
        !std::equal(there.engineRuns.begin(), there.engineRuns.end(), engineResults.begin(),
                    engineResults.end(), sameName)) {
        std::fprintf(
            stderr,
            "standard input is not a complete printout of this program, of the same solves\n");
        return 2;
    }
    const bool knownPaths = compareSolves(there.solves, results);
    const bool sameEngine = compareEngine(there.engineRuns, engineResults);
    comparePow(there.calls);
    return knownPaths && sameEngine ? 0 : 1;
}
