#pragma once

#include <kestro/path_solver.h>

#include <cstddef>
#include <vector>

namespace kestro::search {

// The best kept of the starts of a solve that ended, shortest first and among equally short ones
// the lowest start, a NaN length last: the first is the solve's best start, and all of them go to
// the recombination. Once the starts have ended they are the best of starts 0 ... startsRun - 1,
// whatever order they ended in.
class FinishedStarts {
  public:
    // How many of the best starts' paths the recombination takes.
    static constexpr std::size_t kept = 16;

    // Keeps the outcome when it is among the best so far.
    void add(const StartOutcome& outcome);
    // The best outcome so far, null before the first.
    const StartOutcome* first() const { return best.empty() ? nullptr : &best.front(); }
    // The outcomes kept, best first.
    const std::vector<StartOutcome>& all() const { return best; }

    // Whether a start ranks before another: shorter, or as short and lower.
    static bool isBetter(const StartOutcome& candidate, const StartOutcome& current);

  private:
    std::vector<StartOutcome> best;
};

} // namespace kestro::search
