#pragma once

#include "two_level_list.h"

#include <cstdint>
#include <vector>

namespace kestro::search {

// The 2-opt moves made on a tour since a point that may be returned to: a tentative step of the
// search, or a kick that did not pay, is undone by undoing its moves in reverse order.
class MoveJournal {
  public:
    explicit MoveJournal(TwoLevelList& tour) : tour(tour) { moves.reserve(64); }

    // The number of moves recorded: a point to undo back to.
    std::size_t size() const { return moves.size() / 4; }

    // Makes and records TwoLevelList::twoOptMove(a, b, c, d).
    void move(std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d) {
        tour.twoOptMove(a, b, c, d);
        moves.insert(moves.end(), {a, b, c, d});
    }

    // Undoes the moves recorded after the first `mark` ones.
    void undoTo(std::size_t mark) {
        while (size() > mark) {
            const std::size_t at = moves.size() - 4;
            tour.twoOptMove(moves[at], moves[at + 2], moves[at + 1], moves[at + 3]);
            moves.resize(at);
        }
    }

    // Keeps the tour as it is and forgets the moves that led to it.
    void clear() { moves.clear(); }

  private:
    TwoLevelList& tour;
    // Four nodes a move.
    std::vector<std::int32_t> moves;
};

} // namespace kestro::search
