#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace kestro::search {

class SearchGraph;
class SplitMix64;

// The order and orientation of m pieces of a tour, each known by its two end nodes, and the local
// search that improves them: reversing a run of pieces in place, moving a run between two other
// pieces, turned round or not, and rearranging the three runs between place 0 and two cuts in any
// order and orientation (with place 0 the joint, that moves the path's ends). Only the joins
// between pieces change, so a move is evaluated exactly on the costs between piece ends, which
// are looked up once. A run is moved only into the gaps beside the nearEnds nearest ends of its
// own two ends, and after the first pass only runs beside a join that changed are tried.
//
// The piece at place 0 stays there, read as given, so that every order is one tour. End 2s of
// piece s is the end the given tour enters it by, end 2s + 1 the one it leaves by (the same node
// for a piece of one node); a place holds the end its piece is entered by.
//
// improve() makes a move only when LinKernighan::isTaken says it shortens the tour for certain,
// from the costs of the joins it removes and adds: a join that the graph forbids (mayJoin) or
// that costs an infinite or NaN amount is never added, and the joins in place are the given
// tour's cuts, which must all be finite, or joins added since.
//
// A better order is often longer until a search has moved the pieces' ends. Given an estimate of
// the least cost of joining two pieces once it has (nearest), the order also proposes one for
// such a search to try: the estimated optimum.
class SegmentOrder {
  public:
    // The ends each end's moves reach.
    static constexpr std::int32_t nearEnds = 12;

    // An order of the pieces, entered by entries[p] at place p, with the exact gain of reaching
    // it from the present order and the summed magnitudes of that gain's terms.
    struct Reordering {
        std::vector<std::int32_t> entries;
        double gain;
        double scale;
    };

    // The pieces' ends, entry then exit of each piece in the order of the tour: m of at least 3.
    // nearest (m x m, piece by piece, or empty) estimates the least cost of joining two pieces.
    SegmentOrder(const SearchGraph& graph, const std::vector<std::int32_t>& ends,
                 std::vector<double> nearest = {});

    // Makes improving moves until none is left; returns whether any was made.
    bool improve();

    // The order that the moves reach on the estimated costs (each join costing the lesser of its
    // own cost and nearest's), from the present one, followed by `kicks` double bridges of runs
    // drawn from a fixed seed, each kept when the moves after it leave the estimated cost lower.
    // The moves after a kick do not rearrange the runs after place 0, which would make them
    // several times slower for little. Leaves the present order as it is. Needs nearest.
    Reordering estimatedOptimum(std::int32_t kicks);

    // The end by which the piece at each place is entered: 2s for piece s read as given, 2s + 1
    // for piece s turned round.
    const std::vector<std::int32_t>& arrangement() const { return entries; }

  private:
    // How moves are weighed: made when they gain for certain, or when they gain by the estimate.
    enum class Mode { certain, estimating };

    // The gain of a move summed from the costs of the joins it removes and adds, the summed
    // magnitudes of those costs, the gain by the estimated costs and the summed magnitudes of
    // those.
    struct Gain {
        double value = 0.0;
        double scale = 0.0;
        double estimate = 0.0;
        double estimateScale = 0.0;
    };

    // A move: up to three consecutive runs of places, first ... last each, put in the order
    // `order` with run r turned round where bit r of turns is set.
    struct Move {
        std::array<std::array<std::int32_t, 2>, 3> runs{};
        std::int32_t runCount = 0;
        std::array<std::int32_t, 3> order{0, 1, 2};
        std::int32_t turns = 0;

        bool isTurned(std::int32_t r) const { return ((turns >> r) & 1) == 1; }
    };

    void findNearEnds();
    bool descend();
    bool improvePass();
    void kick(SplitMix64& random);
    bool isBesideChange(std::int32_t i, std::int32_t j) const;
    void weighMovesOf(std::int32_t i, std::int32_t j);
    void weighReversal(std::int32_t i, std::int32_t j);
    void weighShifts(std::int32_t i, std::int32_t j);
    void weighShift(std::int32_t i, std::int32_t j, std::int32_t k, const Gain& closing);
    void weighRearrangements(std::int32_t i, std::int32_t j);
    void weigh(const Gain& gain, const Move& move);
    void make(const Move& move);
    void markJoinAfter(std::int32_t p);
    void writeMoved(const Move& move, std::vector<std::int32_t>& out) const;
    void placePieces();
    Reordering reorderingFrom(const std::vector<std::int32_t>& start) const;
    std::vector<std::int32_t> partnersIn(const std::vector<std::int32_t>& at) const;

    void remove(Gain& gain, std::int32_t p) const;
    void add(Gain& gain, std::int32_t from, std::int32_t to) const;

    double join(std::int32_t from, std::int32_t to) const {
        return joins[static_cast<std::size_t>(from) * ends + to];
    }
    double estimated(std::int32_t from, std::int32_t to) const;
    // The ends by which the piece at place p is entered and left; place count is place 0.
    std::int32_t in(std::int32_t p) const { return entries[p < count ? p : p - count]; }
    std::int32_t out(std::int32_t p) const { return in(p) ^ 1; }

    std::int32_t count;
    std::int32_t ends;
    // The cost between every two ends, +infinity where no move may add the join.
    std::vector<double> joins;
    std::vector<double> nearest;
    // For every end, its nearEnds nearest ends of other pieces, nearest first.
    std::vector<std::int32_t> near;
    std::vector<std::int32_t> entries;
    std::vector<std::int32_t> scratch;
    // The place of every piece.
    std::vector<std::int32_t> placeOf;

    Mode mode = Mode::certain;
    // Whether the three runs after place 0 are rearranged.
    bool rearranging = true;
    // The ends at joins changed before the present pass, and during it.
    std::vector<char> changed;
    std::vector<char> changing;

    // The move of largest gain among those weighed for one run.
    bool hasBest = false;
    Move best;
    double bestGain = 0.0;
    // The summed estimated gains of the moves made while estimating.
    double madeEstimate = 0.0;
};

} // namespace kestro::search
