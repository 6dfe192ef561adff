#pragma once

namespace kestro {

// The absolute part of the certificate's margin (certified_selection.h).
constexpr double absoluteMargin = 0x1p-90;

// The certificate of a weighted move's candidate (certified_selection.h): total is the computed
// sum of the blocks read, light the computed sum of the bounds of the blocks left unread, before
// and after the computed running totals before and after the candidate.
inline bool certifies(double total, double light, double before, double after, double roulette,
                      double margin) {
    const double bound = total + light;
    const double delta = margin * bound + absoluteMargin;
    const double thresholdLow = roulette * (total - delta) - delta;
    const double thresholdHigh = roulette * (bound + delta) + delta;
    return before + light + delta <= thresholdLow && after - delta > thresholdHigh;
}

} // namespace kestro
