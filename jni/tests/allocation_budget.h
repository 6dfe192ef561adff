#pragma once

#include <cstddef>

namespace kestro::testing {

// Replaces the global operator new of the test program, plain and aligned forms: counts the blocks alive and, once armed,
// lets the given number of further allocations succeed and fails the next with std::bad_alloc.
void failAllocationAfter(std::size_t successes);
void stopFailingAllocations();
// True when the armed failure has happened.
bool allocationFailed();
std::size_t liveAllocations();

} // namespace kestro::testing
