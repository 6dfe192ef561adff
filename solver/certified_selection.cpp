#include "certified_selection.h"

namespace kestro {

CertifiedSelection::CertifiedSelection(const ChoiceRows* rows, KernelKind kind, double margin)
    : rows(rows), kernel(&selectionKernel(kind)), margin(margin), sums(rows->blockCount()) {}

// The heavy blocks first; when the light ones spoil the certificate, every block.
std::int32_t CertifiedSelection::weighted(std::int32_t row, const std::uint8_t* mask,
                                          double roulette) const {
    const float* values = rows->row(row);
    const double light = rows->lightBound(row);
    const std::int32_t pick = kernel->weightedPick(values, mask, rows->heavyBlocks(row),
                                                   rows->heavyCount(row), light, roulette, margin,
                                                   sums.data());
    if (pick != uncertain || light == 0.0) {
        return pick;
    }
    return kernel->weightedPick(values, mask, rows->allBlocks(), rows->blockCount(), 0.0,
                                roulette, margin, sums.data());
}

} // namespace kestro
