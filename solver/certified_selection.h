#pragma once
// Weighted and greedy moves over the scaled float rows of ChoiceRows, each either proven equal to
// the literal in-order computation over the exact doubles or refused, in which case the caller
// computes that move exactly.
//
// Notation, for the row of the current node: x_k >= 0 the exact (double) choice values of the
// unvisited nodes in ascending order; X_k = x_k * 2^s their scaled values (a real scaling, exact);
// y_k the stored floats; u = 2^-53, u_f = 2^-24, g(k) = k u / (1 - k u) and g_f(k) likewise with
// u_f; N <= 2^20 the node count.
//
// Literal roulette. The ant adds w_k = flag_k * x_k from left to right: P(k) is the running total
// up to node k, S = P(last) the sum, t = fl(r S) the threshold, and the pick is the first k with
// P(k) > t. Placed nodes add +0 exactly, so P runs over the unvisited nodes only. For
// non-negative terms recursive summation gives |P(k) - E(k)| <= g(N) E(k), with E(k) the exact
// sum (addition has no underflow error), and P never decreases. The product fl(r S) is within
// u r S + 2^-1075 of r S.
//
// Float copy. y_k = float(fl(x_k 2^s)): the double product is exact unless it is subnormal
// (error <= 2^-1075), the float conversion is within u_f |v| + 2^-150, so
// |y_k - X_k| <= u_f X_k + 2^-149. The scale is any power of two that puts the row's largest
// float into [2^-20, 2^100) (store() takes [2^99, 2^100); the pass over the tiles guesses the
// scale from the previous iteration, the pass over the deposited cells multiplies it by the
// power of two that divided the trails, which leaves every other float equal to this rounding
// (ChoicePass::runDeposits), and a row whose largest float misses the range is stored again):
// no y overflows, since every X_k < 2^100, and nothing below depends on which scale it is beyond
// s <= 900 and the row's total being at least 2^-20. A row is certified only when
// every x_k is finite and not negative; a pass shows it by its floats: the sign of a value
// survives into its float (a negative value that underflows gives -0.0, sign set), a NaN or an
// infinity makes its line's float sum not finite, and a finite value whose float overflows does
// too.
//
// Approximate sums. The kernels add masked y's (masked: exactly 0 for a placed node) with at most
// 8 float additions on any path (a line's sixteen floats or a group's eight as a tree, or the
// eight floats of a group of transposed tile rows in a chain and then the line's two groups),
// and then at most 2N double additions, in any order and any grouping; FMA is never used, and
// would change nothing since a bound covers any order. For non-negative terms every such
// computed sum A of a set of y's satisfies |A - sum y| <= (g_f(8) + 2 g(2N)) sum y, so with the
// float error
// |A - sum X| <= (u_f + g_f(8) + 2 g(2N) + small) sum X + N 2^-148 <= 0.57 * 2^-20 sum X + 2^-128.
//
// Light lines. A line of 16 floats (one cache line) is coded by the biased exponent E of the
// float sum F of its floats (ChoiceRows). By the bound above, over the line's 16 terms,
// sum X <= F (1 + 2^-20) + 2^-143, and F < 2^(E - 126) (or F < 2^-126 for E = 0), so
// 2^(E - 125) bounds the line's exact scaled sum. A line whose bound is at most 2^-20 of the
// row's largest bound may be left unread: its unvisited part lies in [0, 2^(E - 125)].
// L is the computed sum of the bounds of the unread lines.
//
// The certificate. With A(k) the approximate running total of the read lines up to node k
// (node k in a read line), S~ the approximate sum of the read lines, W = S~ + L and
//     D = 2^-19 W + 2^-90,
// the following hold for the real numbers (E'(k) = E(k) 2^s, P and t scaled likewise):
//   E'(k)      in [A(k) - d, A(k) + d + L]    with d = 0.57 * 2^-20 W + 2^-128 (bounds above);
//   P(k) 2^s   in [E'(k)(1 - g(N)), E'(k)(1 + g(N))], and g(N) <= 2^-33;
//   S 2^s      in [S~ - D, W + D];
//   t 2^s      in [t_lo, t_hi],   t_lo = r (S~ - D) - D,  t_hi = r (W + D) + D,
// because r < 1, u r S 2^s <= u W (1 + 2^-19) and 2^-1075 2^s <= 2^-175 (s <= 900, since every
// certified row's maximum is at least 2^-800 and its largest float below 2^100). Every term the
// bounds need adds up to at most 0.58 * 2^-20 W + 2^-127; D leaves more than 2^-21 W + 2^-91
// beyond that for the rounding of the few double operations that compute t_lo, t_hi and the two
// tests below (each within a few u of W), and for L being itself a computed sum of bounds
// (within g(N) L of the exact one).
// So, for a candidate node j whose predecessor has the approximate total A(j-1) (the total
// before j; for the first node the total of the lines before it),
//     A(j-1) + L + D <= t_lo   implies   P(j-1) <= t, and
//     A(j) - D > t_hi          implies   P(j) > t,
// and since P never decreases, j is the literal pick. The candidate is found by comparing the
// approximate totals with r S~; when the certificate fails with lines unread, the unread lines
// are read too and the move is tried once more over every line (L = 0), and otherwise it is
// refused. A move whose unvisited values are too small against 2^-90 simply fails the
// certificate.
//
// Greedy. Rounding to double and to float is monotone, so y_a < y_b implies x_a < x_b: the
// first largest unvisited x is among the unvisited nodes whose y equals the largest unvisited
// y, and a line whose largest y is below that value holds none of them. Those candidates are
// compared by their exact values, the first largest winning, as the literal rule does; a single
// candidate needs no comparison, being above every other unvisited value and above zero. When
// no unvisited y is above zero the move is refused (the exact values may still be positive).
// The largest unvisited y is found from a few lines of the largest max codes first: when its
// code (biased exponent) exceeds the max code of every other line, every y of those lines is
// below it, and they need not be read.

#include "choice_rows.h"
#include "selection_kernel.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kestro {

// Weighted and greedy picks over ChoiceRows for an ant whose unvisited nodes are marked 0xFF in
// mask (padded like a row, with 0 in the padding). A result of -1 means "not certified".
class CertifiedSelection {
  public:
    static constexpr std::int32_t uncertain = -1;
    // The relative margin of the certificate, 2^-19 (see above).
    static constexpr double defaultMargin = 0x1p-19;

    CertifiedSelection(const ChoiceRows* rows, KernelKind kind, double margin = defaultMargin);

    // The heavy lines first; when the light ones spoil the certificate, every line. Defined here
    // so that it inlines into the colony's move.
    std::int32_t weighted(std::int32_t row, const std::uint8_t* mask, double roulette) const {
        const float* values = rows->row(row);
        const double light = rows->lightBound(row);
        const std::int32_t pick =
            kernel->weightedPick(values, mask, rows->heavyLines(row), rows->heavyCount(row), light,
                                 roulette, margin, sums.data());
        if (pick != uncertain || light == 0.0) {
            return pick;
        }
        return kernel->weightedPick(values, mask, everyLine.data(), everyLine.size(), 0.0,
                                    roulette, margin, sums.data());
    }

    // exactValue(j) must return the exact choice value x_j of the row.
    template <typename ExactValue>
    std::int32_t greedy(std::int32_t row, const std::uint8_t* mask,
                        const ExactValue& exactValue) const {
        float largest = 0.0f;
        bool tie = false;
        const std::int32_t choice =
            kernel->greedyPick(rows->row(row), mask, rows->lineMaxCodes(row), rows->lineCount(),
                               rows->topLine(row), rows->greedyLines(row), largest, tie);
        return tie ? firstLargest(row, mask, largest, exactValue) : choice;
    }

  private:
    // Among the unvisited nodes whose float equals largest, the first of the largest exact value.
    template <typename ExactValue>
    std::int32_t firstLargest(std::int32_t row, const std::uint8_t* mask, float largest,
                              const ExactValue& exactValue) const {
        const float* values = rows->row(row);
        std::int32_t choice = uncertain;
        double best = 0.0;
        for (std::size_t k = 0; k < rows->stride(); ++k) {
            if (mask[k] != 0 && values[k] == largest) {
                const double value = exactValue(static_cast<std::int32_t>(k));
                if (value > best) {
                    best = value;
                    choice = static_cast<std::int32_t>(k);
                }
            }
        }
        return choice;
    }

    const ChoiceRows* rows;
    const SelectionKernel* kernel;
    double margin;
    // Every line in ascending order, and scratch for the sums of the lines read by one move.
    std::vector<std::uint16_t> everyLine;
    mutable std::vector<double> sums;
};

} // namespace kestro
