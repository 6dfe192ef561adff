// The limits read from Linux's files, on copies of them laid out under a folder of the test's own.
#include "memory_limits.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace kestro::search {
namespace {

// 64 bits wide because products such as 2048 * mib reach 2^31, one more than a 32-bit int holds.
constexpr std::int64_t mib = std::int64_t{1} << 20;

// Gives each test an empty folder that takes the place of the file system's root: the tests write
// proc and sys files below it and hand the folder to MemoryLimits, so the machine's real limits
// play no part.
class MemoryLimitsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
        // The test's name is part of the folder's, so different tests running at once in separate
        // processes do not disturb each other.
        root = std::filesystem::temp_directory_path() /
               ("kestro_memory_limits_" + std::string(test->name()));
        // Clears what an interrupted run may have left; a stray file would count as a limit in a
        // test that expects none.
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root);
    }
    void TearDown() override { std::filesystem::remove_all(root); }

    void write(const std::string& file, const std::string& text) {
        const std::filesystem::path path = root / file;
        std::filesystem::create_directories(path.parent_path());
        // Binary mode keeps the line ends exactly as given, which the test with \r\n needs. The
        // temporary stream closes at the end of the statement, so the text is on disk before a
        // limit is read, and a second write replaces the first.
        std::ofstream(path, std::ios::binary) << text;
    }

    std::string folder() const { return root.string(); }

    std::filesystem::path root;
};

TEST_F(MemoryLimitsTest, WithoutTheFilesNoLimitCounts) {
    EXPECT_EQ(MemoryLimits::noLimit, MemoryLimits::availablePhysical(folder()));
    EXPECT_EQ(MemoryLimits::noLimit, MemoryLimits::availableInCgroup(folder()));
    EXPECT_EQ(MemoryLimits::noLimit, MemoryLimits::availableAddressSpace(folder()));
    // With no limit known the answer stays noLimit even for colonies of 1e9 bytes, and the reserve
    // of 512 MiB is not taken off it.
    EXPECT_EQ(MemoryLimits::noLimit,
              MemoryLimits::read(folder(), 512 * mib).coloniesThatFit(1e9, 1e9));
}

TEST_F(MemoryLimitsTest, PhysicalMemoryIsWhatTheSystemCallsAvailable) {
    // 2097152 kB are 2048 MiB. MemFree is far smaller here, so reading the wrong line would show,
    // and the \r before the line end must not upset the number.
    write("proc/meminfo", "MemTotal:       24678064 kB\r\nMemFree:   1000 kB\r\n"
                          "MemAvailable:    2097152 kB\r\n");
    EXPECT_EQ(2048 * mib, MemoryLimits::availablePhysical(folder()));
}

TEST_F(MemoryLimitsTest, TheAddressSpaceLeftIsTheSoftLimitLessTheSizeAlreadyMapped) {
    // The soft limit of 4096 MiB less VmSize, 2097152 kB = 2048 MiB, leaves 2048 MiB. The stack
    // line and the larger VmPeak are there to be passed over.
    write("proc/self/limits",
          "Limit                     Soft Limit           Hard Limit           Units     \n"
          "Max stack size            8388608              unlimited            bytes     \n"
          "Max address space         4294967296           unlimited            bytes     \n");
    write("proc/self/status", "Name:\tjava\nVmPeak:\t 3000000 kB\nVmSize:\t 2097152 kB\n");
    EXPECT_EQ(2048 * mib, MemoryLimits::availableAddressSpace(folder()));

    // Replaces only the limits file; the status file still gives a size, which must not be
    // subtracted from an unlimited value.
    write("proc/self/limits",
          "Max address space         unlimited            unlimited            bytes     \n");
    EXPECT_EQ(MemoryLimits::noLimit, MemoryLimits::availableAddressSpace(folder()));
}

TEST_F(MemoryLimitsTest, CgroupTwoTakesTheTightestLimitUpTheTreeAndTheFileCacheAsFree) {
    write("proc/self/cgroup", "0::/user/job\n");
    // The job's own group sets no limit, so the answer has to come from its parent: 1024 MiB less
    // the 400 MiB in use, of which 100 MiB are inactive file cache and count as free. That leaves
    // 1024 - 300 = 724 MiB.
    write("sys/fs/cgroup/user/job/memory.max", "max\n");
    write("sys/fs/cgroup/user/job/memory.current", "104857600\n");
    write("sys/fs/cgroup/user/memory.max", "1073741824\n");
    write("sys/fs/cgroup/user/memory.current", "419430400\n");
    write("sys/fs/cgroup/user/memory.stat", "anon 1\nfile 2\ninactive_file 104857600\n");
    // Too large for 64 bits; it must neither wrap round to a small limit nor stop the reading.
    write("sys/fs/cgroup/memory.max", "99999999999999999999999\n");
    write("sys/fs/cgroup/memory.current", "0\n");
    EXPECT_EQ((1024 - 300) * mib, MemoryLimits::availableInCgroup(folder()));
}

TEST_F(MemoryLimitsTest, CgroupOneIgnoresTheHugeValueThatMeansNoLimit) {
    // The memory controller shares its line with cpu, so the list between the colons has to be
    // split to find /box; the lines for systemd and cpu alone lead elsewhere.
    write("proc/self/cgroup", "9:name=systemd:/\n4:cpu,memory:/box\n1:cpu:/\n");
    write("sys/fs/cgroup/memory/memory.limit_in_bytes", "9223372036854771712\n");
    write("sys/fs/cgroup/memory/memory.usage_in_bytes", "9000000000\n");
    write("sys/fs/cgroup/memory/box/memory.limit_in_bytes", "2147483648\n");
    write("sys/fs/cgroup/memory/box/memory.usage_in_bytes", "536870912\n");
    // The total that includes child groups counts, not the plain inactive_file of 5 bytes: 512 -
    // 256 = 256 MiB are really in use, which leaves 1792 of the 2048 MiB.
    write("sys/fs/cgroup/memory/box/memory.stat",
          "inactive_file 5\ntotal_inactive_file 268435456\n");
    EXPECT_EQ((2048 - 256) * mib, MemoryLimits::availableInCgroup(folder()));
}

TEST_F(MemoryLimitsTest, TheReserveComesOffAndTheTightestLimitDecides) {
    // 8192 MiB, or 7168 after the reserve, so physical memory is not what decides here.
    write("proc/meminfo", "MemAvailable:    8388608 kB\n");
    write("proc/self/cgroup", "0::/\n");
    write("sys/fs/cgroup/memory.max", "3221225472\n");
    write("sys/fs/cgroup/memory.current", "0\n");
    write("proc/self/limits", "Max address space         8589934592    unlimited    bytes\n");
    write("proc/self/status", "VmSize:\t 1048576 kB\n");

    const MemoryLimits memory = MemoryLimits::read(folder(), 1024 * mib);

    // 3 GiB - 1 GiB reserved = 2048 MiB: 11 colonies of 180 MiB, 10 beside 200 MiB shared. The
    // address space (7 GiB left) is not cut by the reserve: 28 colonies with their threads.
    EXPECT_EQ(11, memory.coloniesThatFit(180.0 * mib, 0.0));
    EXPECT_EQ(10, memory.coloniesThatFit(180.0 * mib, 200.0 * mib));
    // One colony needs 1900 + 200 = 2100 MiB, more than the 2048 there are, so none fits; the
    // message below reports the same two numbers.
    EXPECT_EQ(0, memory.coloniesThatFit(1900.0 * mib, 200.0 * mib));
    EXPECT_EQ("not enough native memory for one colony of 9000 nodes and 20 ants: it needs "
              "about 2100 MiB, and this process can use 2048 MiB more under the memory limit of "
              "its control group",
              memory.shortage(9000, 20, 1900.0 * mib, 200.0 * mib));
}

TEST(MemoryLimits, EachColonysThreadAlsoTakesAddressSpace) {
    // The arguments are the physical, control-group and address-space limits in that order, so
    // only the last one is set.
    const MemoryLimits memory(MemoryLimits::noLimit, MemoryLimits::noLimit, 1000 * mib);

    EXPECT_EQ(5, memory.coloniesThatFit(128.0 * mib, 0.0)) << "200 MiB each with its thread";
    // The need is 2e9 / 2^20, about 1907 MiB, without the thread. The thread's 72 MiB come off the
    // room instead: 1000 - 72 = 928.
    EXPECT_EQ("not enough native memory for one colony of 9000 nodes and 20 ants: it needs "
              "about 1907 MiB, and this process can use 928 MiB more under its address-space "
              "limit (ulimit -v)",
              memory.shortage(9000, 20, 2e9, 0.0));
    // A limit below zero is shown as 0 MiB and not as a negative number, and 1000 bytes also come
    // out as 0 MiB.
    EXPECT_EQ("not enough native memory for one colony of 10 nodes and 3 ants: it needs about "
              "0 MiB, and this process can use 0 MiB more under the physical memory available",
              MemoryLimits(-5, MemoryLimits::noLimit, MemoryLimits::noLimit)
                  .shortage(10, 3, 1000.0, 0.0));
}

} // namespace
} // namespace kestro::search
