#pragma once

#include <cstdint>
#include <limits>
#include <string>

namespace kestro::search {

// The memory this process can still use under each limit that Linux sets: the physical memory
// available, the memory limit of its control group (cgroup v1 or v2, the tightest of its own and
// its ancestors') and its address-space limit (ulimit -v). A limit that cannot be read, as on
// other systems, does not count. Rooms are in bytes and may be negative where a limit is already
// exceeded; noLimit stands for none.
class MemoryLimits {
  public:
    static constexpr std::int64_t noLimit = std::numeric_limits<std::int64_t>::max();
    // What a colony's thread reserves in the address space: its stack and an allocator arena.
    static constexpr std::int64_t threadAddressSpace = std::int64_t{72} << 20;

    MemoryLimits(std::int64_t physical, std::int64_t cgroup, std::int64_t addressSpace)
        : physical(physical), cgroup(cgroup), addressSpace(addressSpace) {}

    // The limits read from /proc and /sys under root ("/" for this process), with reservedBytes
    // taken off the physical and control-group rooms. The address space already holds what the
    // caller has reserved without using yet, so nothing is taken off there.
    static MemoryLimits read(const std::string& root, std::uint64_t reservedBytes);

    // MemAvailable of /proc/meminfo: free memory and what the system can reclaim at once.
    static std::int64_t availablePhysical(const std::string& root);
    // The room under the tightest limit among the process's control group and its ancestors: the
    // limit less the usage, the usage without the file cache the kernel can drop.
    static std::int64_t availableInCgroup(const std::string& root);
    // The soft limit of /proc/self/limits less VmSize of /proc/self/status.
    static std::int64_t availableAddressSpace(const std::string& root);

    // How many colonies of colonyBytes each fit under every limit at once, beside sharedBytes
    // that the solve allocates once; each colony's thread also takes address space.
    std::int64_t coloniesThatFit(double colonyBytes, double sharedBytes) const;

    // Why not even one colony fits: what it needs, the room left and the limit that leaves it.
    std::string shortage(std::int32_t nodeCount, std::int32_t antCount, double colonyBytes,
                         double sharedBytes) const;

  private:
    std::int64_t physical;
    std::int64_t cgroup;
    std::int64_t addressSpace;
};

} // namespace kestro::search
