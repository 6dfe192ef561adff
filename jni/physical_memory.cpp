/*
 * Asks the operating system for the amount of physical memory and falls back to infinity, which no
 * finite demand exceeds.
 */
#include "physical_memory.h"

#include <limits>

#if defined(_WIN32)
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace kestro {

double physicalMemoryBytes() {
#if defined(_WIN32)
    MEMORYSTATUSEX status{};
    // Windows requires the structure's size here before the call.
    status.dwLength = sizeof status;
    return GlobalMemoryStatusEx(&status) != 0 && status.ullTotalPhys > 0
               ? static_cast<double>(status.ullTotalPhys)
               : std::numeric_limits<double>::infinity();
#else
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGE_SIZE);
    // A failed sysconf gives -1; multiplying as doubles avoids overflowing long.
    return pages > 0 && pageSize > 0 ? static_cast<double>(pages) * static_cast<double>(pageSize)
                                     : std::numeric_limits<double>::infinity();
#endif
}

} // namespace kestro
