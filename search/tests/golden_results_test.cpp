// Replays golden_results.txt, the Java engine's results on the golden table, on
// the C++ engine: every improvement, multi-start and lower bound must come out
// bit for bit the same. Cases of 1000 nodes and more carry "Large" in their
// names.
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
using kestro::golden::GoldenCase;
using kestro::golden::hashPath;

// One result line: its kind, its case and its key=value fields; readable values
// in parentheses are skipped.
struct GoldenLine {
  std::string kind;
  std::string caseName;
  std::map<std::string, std::string> fields;

  const std::string &field(const std::string &key) const {
    const auto found = fields.find(key);
    if (found == fields.end()) {
      throw std::invalid_argument(kind + " " + caseName + " has no field " +
                                  key);
    }
    return found->second;
  }
  std::uint64_t hex(const std::string &key) const {
    return std::stoull(field(key), nullptr, 16);
  }
  std::uint64_t number(const std::string &key) const {
    return std::stoull(field(key));
  }
  bool has(const std::string &key) const { return fields.count(key) != 0; }
};

void PrintTo(const GoldenLine &line, std::ostream *out) {
  *out << line.kind << ' ' << line.caseName;
}

GoldenLine parseLine(const std::string &text) {
  std::istringstream words(text);
  GoldenLine line;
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

std::vector<GoldenLine> readLines(const std::string &kind) {
  std::ifstream file(KESTRO_GOLDEN_RESULTS);
  std::vector<GoldenLine> lines;
  std::string text;
  while (std::getline(file, text)) {
    if (!text.empty() && text.front() != '#') {
      GoldenLine line = parseLine(text);
      if (line.kind == kind) {
        lines.push_back(line);
      }
    }
  }
  return lines;
}

// Drawing a matrix of 3000 nodes takes a while, and a case's lines follow one
// another.
const DrawnCase &drawnCase(const std::string &name) {
  static std::string lastName;
  static DrawnCase last;
  if (name != lastName) {
    last = kestro::golden::drawCase(kestro::golden::parseCaseName(name));
    lastName = name;
  }
  return last;
}

std::int32_t nodeCountOf(const GoldenLine &line) {
  return kestro::golden::parseCaseName(line.caseName).nodeCount;
}

std::string testName(const GoldenLine &line,
                     const std::vector<std::string> &keys) {
  std::string name = nodeCountOf(line) >= 1000 ? "Large_" : "";
  name += line.caseName;
  for (const std::string &key : keys) {
    name += "_" + key + line.field(key);
  }
  for (char &c : name) {
    if (!std::isalnum(static_cast<unsigned char>(c))) {
      c = '_';
    }
  }
  return name;
}

class GoldenMatrix : public testing::TestWithParam<GoldenLine> {};
class GoldenBound : public testing::TestWithParam<GoldenLine> {};
class GoldenImprovement : public testing::TestWithParam<GoldenLine> {};
class GoldenSolve : public testing::TestWithParam<GoldenLine> {};

TEST(GoldenFile, HoldsEveryKindOfResult) {
  for (const char *kind : {"matrix", "bound", "improve", "solve"}) {
    EXPECT_FALSE(readLines(kind).empty())
        << kind << " lines in " << KESTRO_GOLDEN_RESULTS;
  }
}

// The generators draw what the Java program drew.
TEST_P(GoldenMatrix, IsDrawnAsInJava) {
  const GoldenLine &line = GetParam();
  const DrawnCase &drawn = drawnCase(line.caseName);
  EXPECT_EQ(kestro::golden::hashMatrix(drawn.matrix), line.hex("hash"));
  EXPECT_EQ(hashPath(drawn.path), line.hex("start"));
}

TEST_P(GoldenBound, MatchesJava) {
  const GoldenLine &line = GetParam();
  const DrawnCase &drawn = drawnCase(line.caseName);
  EXPECT_EQ(
      canonicalBits(kestro::lowerBound(drawn.matrix.data(), nodeCountOf(line))),
      line.hex("value"));
}

TEST_P(GoldenImprovement, MatchesJava) {
  const GoldenLine &line = GetParam();
  const DrawnCase &drawn = drawnCase(line.caseName);
  const std::int32_t n = nodeCountOf(line);
  const auto kicks = static_cast<std::int64_t>(line.number("kicks"));
  std::vector<std::int32_t> path = drawn.path;
  const kestro::ImproveOutcome outcome = kestro::improvePath(
      drawn.matrix.data(), n, path.data(), kicks, line.number("seed"));
  EXPECT_EQ(canonicalBits(outcome.length), line.hex("length"));
  EXPECT_EQ(hashPath(path), line.hex("path"));
  // Paths of fewer than three nodes get no kicks.
  EXPECT_EQ(outcome.kicksDone, n < 3 ? 0 : kicks);
  EXPECT_FALSE(outcome.stopped);
}

kestro::SolveSettings solveSettings(const GoldenLine &line,
                                    std::int32_t threads) {
  kestro::SolveSettings settings;
  settings.colony.setIterationCount(5);
  settings.colony.setAntCount(5);
  settings.starts = static_cast<std::int32_t>(line.number("starts"));
  settings.threads = threads;
  settings.improve = line.number("improve") != 0;
  settings.kicks = static_cast<std::int64_t>(line.number("kicks"));
  return settings;
}

void expectSolveMatches(const GoldenLine &line, std::int32_t threads) {
  SCOPED_TRACE(std::to_string(threads) + " threads");
  const DrawnCase &drawn = drawnCase(line.caseName);
  const std::int32_t n = nodeCountOf(line);
  const auto seed = static_cast<std::uint32_t>(line.number("seed"));
  const kestro::SolveSettings settings = solveSettings(line, threads);
  if (line.has("refused")) {
    EXPECT_THROW(kestro::solve(drawn.matrix.data(), n, seed, settings),
                 std::invalid_argument);
    return;
  }
  const kestro::SolveResult result =
      kestro::solve(drawn.matrix.data(), n, seed, settings);
  const kestro::StartOutcome &best = result.best;
  EXPECT_EQ(best.start, static_cast<std::int32_t>(line.number("best")));
  EXPECT_EQ(best.seed, line.number("bestSeed"));
  EXPECT_EQ(canonicalBits(best.colonyLength), line.hex("colony"));
  EXPECT_EQ(canonicalBits(best.length), line.hex("bestLength"));
  EXPECT_EQ(best.kicksDone,
            static_cast<std::int64_t>(line.number("bestKicks")));
  EXPECT_EQ(best.improved, line.number("improved") != 0);
  EXPECT_EQ(best.stopped, line.number("stopped") != 0);
  EXPECT_EQ(hashPath(best.path), line.hex("bestPath"));
  EXPECT_EQ(result.startsRun,
            static_cast<std::int32_t>(line.number("startsRun")));
  EXPECT_EQ(canonicalBits(result.length), line.hex("length"));
  EXPECT_EQ(hashPath(result.path), line.hex("path"));
  EXPECT_EQ(result.nextSeed, line.number("nextSeed"));
  EXPECT_TRUE(result.stoppedStarts.empty());
}

// Java ran each multi-start on one thread and on three and wrote one line for
// both.
TEST_P(GoldenSolve, MatchesJavaOnOneThreadAndOnThree) {
  const GoldenLine &line = GetParam();
  expectSolveMatches(line, 1);
  if (line.number("starts") > 1) {
    expectSolveMatches(line, 3);
  }
}

INSTANTIATE_TEST_SUITE_P(Table, GoldenMatrix,
                         testing::ValuesIn(readLines("matrix")),
                         [](const auto &info) {
                           return testName(info.param, {});
                         });
INSTANTIATE_TEST_SUITE_P(Table, GoldenBound,
                         testing::ValuesIn(readLines("bound")),
                         [](const auto &info) {
                           return testName(info.param, {});
                         });
INSTANTIATE_TEST_SUITE_P(Table, GoldenImprovement,
                         testing::ValuesIn(readLines("improve")),
                         [](const auto &info) {
                           return testName(info.param, {"kicks", "seed"});
                         });
INSTANTIATE_TEST_SUITE_P(
    Table, GoldenSolve, testing::ValuesIn(readLines("solve")),
    [](const auto &info) {
      return testName(info.param, {"starts", "improve", "kicks", "seed"});
    });

} // namespace
