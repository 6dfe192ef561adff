// Replays golden_results.txt, the Java engine's results on the golden table, on the C++ engine:
// every improvement, multi-start and lower bound of a case must come out bit for bit the same.
// One test a case, so that emulated runs start few processes; cases of 1000 nodes and more carry
// "Large" in their names.
#include "golden_cases.h"

#include <kestro/path_solver.h>

#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <fstream>
#include <map>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using kestro::golden::canonicalBits;
using kestro::golden::DrawnCase;
using kestro::golden::hashPath;

// One result line: its kind, its case and its key=value fields; readable values in
// parentheses are skipped.
struct GoldenLine {
    // The whole line as read, kept for the error of field and for the trace that names the line in
    // a failure.
    std::string text;
    std::string kind;
    std::string caseName;
    std::map<std::string, std::string> fields;

    // Throws with the line's text when a key is missing, so a damaged line fails its own case with
    // a readable message instead of being compared with a default.
    const std::string& field(const std::string& key) const {
        const auto found = fields.find(key);
        if (found == fields.end()) {
            throw std::invalid_argument(text + ": no field " + key);
        }
        return found->second;
    }
    // Hashes and the bits of doubles are read in base 16, counts, seeds and flags in base 10 by
    // number. The two must not be swapped, as many hex strings also start with valid decimal
    // digits.
    std::uint64_t hex(const std::string& key) const { return std::stoull(field(key), nullptr, 16); }
    std::uint64_t number(const std::string& key) const { return std::stoull(field(key)); }
    bool has(const std::string& key) const { return fields.count(key) != 0; }
};

// The lines of one case, in the file's order.
struct GoldenCaseLines {
    std::string name;
    std::vector<GoldenLine> lines;
};

// GoogleTest finds this by the argument's namespace, so it has to stay beside the type; without it
// a failing case would be printed as raw bytes.
void PrintTo(const GoldenCaseLines& goldenCase, std::ostream* out) {
    *out << goldenCase.name;
}

// A line such as "bound euclid-40-1 value=4059000000000000 (100.0)" gives the kind bound, the case
// euclid-40-1 and one field, value. Words without an equals sign are dropped as well, and of a
// repeated key the last value stays.
GoldenLine parseLine(const std::string& text) {
    std::istringstream words(text);
    GoldenLine line;
    line.text = text;
    words >> line.kind >> line.caseName;
    std::string word;
    while (words >> word) {
        const std::size_t equals = word.find('=');
        if (word.front() != '(' && equals != std::string::npos) {
            line.fields[word.substr(0, equals)] = word.substr(equals + 1);
        }
    }
    return line;
}

// A file that cannot be opened gives an empty list and no exception; HoldsEveryKindOfResult turns
// that into failures.
std::vector<GoldenCaseLines> readCases() {
    std::ifstream file(KESTRO_GOLDEN_RESULTS);
    std::vector<GoldenCaseLines> cases;
    std::string text;
    while (std::getline(file, text)) {
        if (text.empty() || text.front() == '#') {
            continue;
        }
        GoldenLine line = parseLine(text);
        // Only neighbouring lines are grouped. A case whose lines were split by another case would
        // appear twice and give two tests of the same name, so its lines must stay together in the
        // file.
        if (cases.empty() || cases.back().name != line.caseName) {
            cases.push_back({line.caseName, {}});
        }
        // The line is moved away only after its case name has been copied into the new group
        // above.
        cases.back().lines.push_back(std::move(line));
    }
    return cases;
}

std::int32_t nodeCountOf(const std::string& caseName) {
    return kestro::golden::parseCaseName(caseName).nodeCount;
}

// GoogleTest wants letters, digits and underscores in parameter names, so
// asymmetric-infinite-40-51 becomes asymmetric_infinite_40_51, and a case of 1000 nodes gets
// Large_ in front.
std::string testName(const std::string& caseName) {
    std::string name = (nodeCountOf(caseName) >= 1000 ? "Large_" : "") + caseName;
    for (char& c : name) {
        // isalnum is undefined for negative values, which a plain char may hold.
        if (!std::isalnum(static_cast<unsigned char>(c))) {
            c = '_';
        }
    }
    return name;
}

// The generators draw what the Java program drew.
void expectDrawnAsInJava(const GoldenLine& line, const DrawnCase& drawn) {
    // When one of these two fails, the engine was given other input than Java had, so look at the
    // generators before the other mismatches of the case.
    EXPECT_EQ(kestro::golden::hashMatrix(drawn.matrix), line.hex("hash"));
    EXPECT_EQ(hashPath(drawn.path), line.hex("start"));
}

void expectBound(const GoldenLine& line, const DrawnCase& drawn) {
    const auto n = static_cast<std::int32_t>(drawn.path.size());
    // Comparing bits instead of doubles lets a NaN match a NaN and keeps -0.0 apart from 0.0.
    EXPECT_EQ(canonicalBits(kestro::lowerBound(drawn.matrix.data(), n)), line.hex("value"));
}

void expectImprovement(const GoldenLine& line, const DrawnCase& drawn) {
    const auto n = static_cast<std::int32_t>(drawn.path.size());
    const auto kicks = static_cast<std::int64_t>(line.number("kicks"));
    // A copy, because improvePath works in place while the other lines of the case still need the
    // drawn start path.
    std::vector<std::int32_t> path = drawn.path;
    const kestro::ImproveOutcome outcome =
        kestro::improvePath(drawn.matrix.data(), n, path.data(), kicks, line.number("seed"));
    EXPECT_EQ(canonicalBits(outcome.length), line.hex("length"));
    EXPECT_EQ(hashPath(path), line.hex("path"));
    // Paths of fewer than three nodes get no kicks.
    EXPECT_EQ(outcome.kicksDone, n < 3 ? 0 : kicks);
    EXPECT_FALSE(outcome.stopped);
}

kestro::SolveSettings solveSettings(const GoldenLine& line, std::int32_t threads) {
    kestro::SolveSettings settings;
    // The iteration and ant counts are the same for the whole table and no field of a line sets
    // them. The colony's results depend on them, so changing either one breaks the match with the
    // recorded values.
    settings.colony.setIterationCount(5);
    settings.colony.setAntCount(5);
    settings.starts = static_cast<std::int32_t>(line.number("starts"));
    settings.threads = threads;
    settings.improve = line.number("improve") != 0;
    settings.kicks = static_cast<std::int64_t>(line.number("kicks"));
    return settings;
}

void expectSolve(const GoldenLine& line, const DrawnCase& drawn, std::int32_t threads) {
    SCOPED_TRACE(std::to_string(threads) + " threads");
    const auto n = static_cast<std::int32_t>(drawn.path.size());
    const auto seed = static_cast<std::uint32_t>(line.number("seed"));
    const kestro::SolveSettings settings = solveSettings(line, threads);
    // A refused line records no results, so only the exception's type is checked and the return
    // keeps the code below from asking for fields that are not there.
    if (line.has("refused")) {
        EXPECT_THROW(kestro::solve(drawn.matrix.data(), n, seed, settings), std::invalid_argument);
        return;
    }
    const kestro::SolveResult result = kestro::solve(drawn.matrix.data(), n, seed, settings);
    const kestro::StartOutcome& best = result.best;
    // Checks the winning start by itself first and then the overall result, so a failure shows
    // whether another start won or the same start ran differently.
    EXPECT_EQ(best.start, static_cast<std::int32_t>(line.number("best")));
    EXPECT_EQ(best.seed, line.number("bestSeed"));
    EXPECT_EQ(canonicalBits(best.colonyLength), line.hex("colony"));
    EXPECT_EQ(canonicalBits(best.length), line.hex("bestLength"));
    EXPECT_EQ(best.kicksDone, static_cast<std::int64_t>(line.number("bestKicks")));
    EXPECT_EQ(best.improved, line.number("improved") != 0);
    EXPECT_EQ(best.stopped, line.number("stopped") != 0);
    EXPECT_EQ(hashPath(best.path), line.hex("bestPath"));
    EXPECT_EQ(result.startsRun, static_cast<std::int32_t>(line.number("startsRun")));
    EXPECT_EQ(canonicalBits(result.length), line.hex("length"));
    EXPECT_EQ(hashPath(result.path), line.hex("path"));
    EXPECT_EQ(result.nextSeed, line.number("nextSeed"));
    // Nothing here asks a run to stop, so a start listed as stopped would mean that its result was
    // cut short.
    EXPECT_TRUE(result.stoppedStarts.empty());
}

// Java ran each multi-start on one thread and on three and wrote one line for both.
void expectSolveOnOneThreadAndOnThree(const GoldenLine& line, const DrawnCase& drawn) {
    expectSolve(line, drawn, 1);
    // A single start leaves nothing to share between threads, so the second run is made only from
    // two starts on.
    if (line.number("starts") > 1) {
        expectSolve(line, drawn, 3);
    }
}

// Can share its name with kestro::golden::GoldenCase because only three other names of that
// namespace are brought in above.
class GoldenCase : public testing::TestWithParam<GoldenCaseLines> {};

// Guards against passing with nothing compared: a missing or cut file would otherwise just yield
// fewer parameterised cases. Looking up an absent kind creates a count of 0, which fails the
// check.
TEST(GoldenFile, HoldsEveryKindOfResult) {
    std::map<std::string, int> kinds;
    for (const GoldenCaseLines& goldenCase : readCases()) {
        for (const GoldenLine& line : goldenCase.lines) {
            ++kinds[line.kind];
        }
    }
    for (const char* kind : {"matrix", "bound", "improve", "solve"}) {
        EXPECT_GT(kinds[kind], 0) << kind << " lines in " << KESTRO_GOLDEN_RESULTS;
    }
}

TEST_P(GoldenCase, MatchesJava) {
    const GoldenCaseLines& goldenCase = GetParam();
    // Drawn once and shared by all lines of the case; the helpers take it by const reference, so
    // no line can change the input of the next.
    const DrawnCase drawn =
        kestro::golden::drawCase(kestro::golden::parseCaseName(goldenCase.name));
    for (const GoldenLine& line : goldenCase.lines) {
        SCOPED_TRACE(line.text);
        if (line.kind == "matrix") {
            expectDrawnAsInJava(line, drawn);
        } else if (line.kind == "bound") {
            expectBound(line, drawn);
        } else if (line.kind == "improve") {
            expectImprovement(line, drawn);
        } else if (line.kind == "solve") {
            expectSolveOnOneThreadAndOnThree(line, drawn);
        } else {
            // Fails instead of skipping, so a misspelt or new kind of line cannot go by unchecked.
            ADD_FAILURE() << "a line of an unknown kind";
        }
    }
}

// readCases runs here before the tests start, as GoogleTest needs the list of cases to register
// them; the lambda then turns each case name into a valid test name.
INSTANTIATE_TEST_SUITE_P(Table, GoldenCase, testing::ValuesIn(readCases()),
                         [](const auto& info) { return testName(info.param.name); });

} // namespace
