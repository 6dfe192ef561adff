#include "certified_selection.h"

#include <numeric>

namespace kestro {

CertifiedSelection::CertifiedSelection(const ChoiceRows* rows, KernelKind kind, double margin)
    : rows(rows), kernel(&selectionKernel(kind)), margin(margin), everyLine(rows->lineCount()),
      sums(rows->lineCount()) {
    std::iota(everyLine.begin(), everyLine.end(), std::uint16_t{0});
}

// The heavy lines first; when the light ones spoil the certificate, every line.
std::int32_t CertifiedSelection::weighted(std::int32_t row, const std::uint8_t* mask,
                                          double roulette) const {
    const float* values = rows->row(row);
    const double light = rows->lightBound(row);
    const std::int32_t pick =
        kernel->weightedPick(values, mask, rows->heavyLines(row), rows->heavyCount(row), light,
                             roulette, margin, sums.data());
    if (pick != uncertain || light == 0.0) {
        return pick;
    }
    return kernel->weightedPick(values, mask, everyLine.data(), everyLine.size(), 0.0, roulette,
                                margin, sums.data());
}

} // namespace kestro
