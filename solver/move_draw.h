#pragma once

namespace kestro {

// Which selection rule a move uses, as decided by its first draws.
enum class MoveRule { greedy, uniform, weighted };

// The draws of one move, taken before any selection: the rule and, for the two roulette rules,
// the roulette draw (0.0 for a greedy move, which draws nothing more).
struct MoveDraw {
    MoveRule rule = MoveRule::greedy;
    double roulette = 0.0;
};

} // namespace kestro
