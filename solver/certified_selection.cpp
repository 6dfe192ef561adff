/*
 * Binds a kernel to borrowed rows and sizes the buffers its picks reuse.
 */
#include "certified_selection.h"

#include <numeric>

namespace kestro {

CertifiedSelection::CertifiedSelection(const ChoiceRows* rows, KernelKind kind, double margin)
    : rows(rows), kernel(&selectionKernel(kind)), margin(margin), everyLine(rows->lineCount()),
      sums(rows->lineCount()) {
    // Ascending, so the retry over every line keeps its running totals in node order.
    std::iota(everyLine.begin(), everyLine.end(), std::uint16_t{0});
}

} // namespace kestro
