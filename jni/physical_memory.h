#pragma once

namespace kestro {

// The machine's physical memory in bytes, or infinity when the system does not tell.
double physicalMemoryBytes();

} // namespace kestro
