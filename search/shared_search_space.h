#pragma once

#include "distance_matrix.h"
#include "search_space.h"

#include <memory>
#include <mutex>

namespace kestro::search {

// The search space of one matrix for the starts of a solve: made once, by the first start that
// needs it, while the others wait. It depends on the matrix and the ends alone, so whichever start
// makes it, it is the same.
class SharedSearchSpace {
  public:
    SharedSearchSpace(const DistanceMatrix& matrix, const FixedEnds& ends)
        : matrix(matrix), ends(ends) {}

    // The search space, made on the first call; a call that fails to make it leaves the next
    // call to try again.
    const SearchSpace& get();

  private:
    DistanceMatrix matrix;
    FixedEnds ends;
    std::once_flag made;
    std::unique_ptr<SearchSpace> space;
};

} // namespace kestro::search
