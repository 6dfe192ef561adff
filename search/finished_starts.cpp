/*
 * Keeps a sorted list of bounded length by inserting each outcome before the first one it beats.
 */
#include "finished_starts.h"

#include "ordered_math.h"

#include <algorithm>

namespace kestro::search {

void FinishedStarts::add(const StartOutcome& outcome) {
    const auto at = std::find_if(best.begin(), best.end(), [&](const StartOutcome& current) {
        return isBetter(outcome, current);
    });
    const std::size_t index = static_cast<std::size_t>(at - best.begin());
    if (best.size() == kept) {
        if (index == kept) {
            return;
        }
        // Here index is below kept, so it is still a valid place after the last outcome goes; the
        // iterator might not be.
        best.pop_back();
    }
    best.insert(best.begin() + static_cast<std::ptrdiff_t>(index), outcome);
}

bool FinishedStarts::isBetter(const StartOutcome& candidate, const StartOutcome& current) {
    const int byLength = compareTotal(candidate.length, current.length);
    return byLength < 0 || (byLength == 0 && candidate.start < current.start);
}

} // namespace kestro::search
