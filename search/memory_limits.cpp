/*
 * Reads the kernel's text files under a given root, turns them into three rooms in bytes and
 * divides those rooms by what a colony needs. Small helpers parse a file, a line or a number and
 * pass a missing or malformed value on as an empty optional, which callers replace by noLimit,
 * zero or a skipped level. The string views they hand round point into the file's text, so that
 * text has to outlive them.
 */
#include "memory_limits.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string_view>
#include <vector>

namespace kestro::search {

namespace {

using Path = std::filesystem::path;

constexpr std::int64_t kibibyte = std::int64_t{1} << 10;
constexpr double mebibyte = 1048576.0;
// cgroup v1 writes a limit near 2^63 for none.
constexpr std::int64_t noCgroupLimit = std::int64_t{1} << 60;

std::optional<std::string> readFile(const Path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::ostringstream text;
    // An empty file leaves text empty and gives an empty string, not nullopt.
    text << in.rdbuf();
    if (in.bad()) {
        return std::nullopt;
    }
    return text.str();
}

bool isBlank(char c) {
    // The cast keeps bytes above 127 from being negative where char is signed, which would make
    // them blank.
    return static_cast<unsigned char>(c) <= ' ';
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && isBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// The lines of text, split at "\n", "\r" and "\r\n".
std::vector<std::string_view> linesOf(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t end = text.find_first_of("\r\n");
        lines.push_back(text.substr(0, end));
        if (end == std::string_view::npos) {
            break;
        }
        // The pair "\r\n" goes as one break, so it leaves no empty line between. A break at the
        // very end adds none either, as the loop stops on empty text.
        const bool crlf = text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n';
        text.remove_prefix(end + (crlf ? 2 : 1));
    }
    return lines;
}

// The number that digits spell, if they are only digits and the number fits.
std::optional<std::int64_t> digitsValue(std::string_view digits) {
    // Without this a blank file would read as 0, a limit of no memory at all.
    if (digits.empty()) {
        return std::nullopt;
    }
    std::int64_t value = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        const int digit = c - '0';
        // Tested before the multiplication, which could overflow: after 922337203685477580 a last
        // digit of 7 still fits and 8 does not.
        if (value > (MemoryLimits::noLimit - digit) / 10) {
            return std::nullopt;
        }
        value = value * 10 + digit;
    }
    return value;
}

// The whole number that a file holds alone, as the cgroup files give one.
std::optional<std::int64_t> wholeNumber(const Path& file) {
    const std::optional<std::string> text = readFile(file);
    return text ? digitsValue(trimmed(*text)) : std::nullopt;
}

// The number after name on the first line of text that starts with it.
std::optional<std::int64_t> field(const std::optional<std::string>& text, std::string_view name) {
    if (!text) {
        return std::nullopt;
    }
    for (const std::string_view line : linesOf(*text)) {
        if (line.substr(0, name.size()) == name) {
            const std::string_view rest = trimmed(line.substr(name.size()));
            // Only the first word counts: "2048 kB" gives 2048, and in /proc/self/limits the first
            // column is the soft limit. A word such as "unlimited" gives nullopt.
            return digitsValue(rest.substr(0, rest.find_first_of(" \t\n\v\f\r")));
        }
    }
    return std::nullopt;
}

std::int64_t kibibytesInBytes(std::int64_t kib) {
    // The division tests the product before it is formed, so a huge count becomes noLimit instead
    // of overflowing.
    return kib > MemoryLimits::noLimit / kibibyte ? MemoryLimits::noLimit : kib * kibibyte;
}

// Cuts text into at most `most` parts; the last keeps any separators left in it. With most = 3,
// "4:memory:/a:b" gives "4", "memory" and "/a:b". Empty text gives one empty part.
std::vector<std::string_view> split(std::string_view text, char separator, std::size_t most) {
    std::vector<std::string_view> parts;
    while (parts.size() + 1 < most) {
        const std::size_t end = text.find(separator);
        if (end == std::string_view::npos) {
            break;
        }
        parts.push_back(text.substr(0, end));
        text.remove_prefix(end + 1);
    }
    parts.push_back(text);
    return parts;
}

// The room under the tightest limit of the group and of every folder above it up to the mount.
std::int64_t roomUpTheTree(const Path& mount, std::string_view group, const char* limitFile,
                           const char* usageFile, const std::string& cacheField) {
    std::vector<std::string_view> names;
    for (const std::string_view name : split(group, '/', std::string_view::npos)) {
        if (!name.empty()) {
            names.push_back(name);
        }
    }
    std::int64_t room = MemoryLimits::noLimit;
    // Goes from the group itself up to the mount: for "/a/b" the depth is 2, 1, 0 and the folders
    // are a/b, a and the mount. The test lowers depth before the body sees it, which lets an
    // unsigned counter reach 0.
    for (std::size_t depth = names.size() + 1; depth-- > 0;) {
        Path folder = mount;
        for (std::size_t k = 0; k < depth; k++) {
            folder /= std::string(names[k]);
        }
        std::optional<std::int64_t> limit = wholeNumber(folder / limitFile);
        const std::optional<std::int64_t> usage = wholeNumber(folder / usageFile);
        // A level counts only when both files give a number. cgroup v2 writes "max" for no limit,
        // which digitsValue refuses, so that level is passed over.
        if (limit && *limit < noCgroupLimit && usage) {
            const std::int64_t cache =
                field(readFile(folder / "memory.stat"), cacheField + " ").value_or(0);
            // With limit 1000, usage 700 and cache 200 the room is 500. The inner maximum covers a
            // cache figure above the usage, since the files are read one after another; the room
            // itself may be negative.
            room = std::min(room, *limit - std::max<std::int64_t>(0, *usage - cache));
        }
    }
    return room;
}

// Compares whole names, so "cpu,memory" matches while a longer name that merely contains the word
// does not.
bool namesMemoryController(std::string_view controllers) {
    for (const std::string_view name : split(controllers, ',', std::string_view::npos)) {
        if (name == "memory") {
            return true;
        }
    }
    return false;
}

std::int64_t less(std::int64_t room, std::uint64_t taken) {
    if (room == MemoryLimits::noLimit) {
        return room;
    }
    // The distance from room down to the lowest int64, in unsigned arithmetic: for room -1 the sum
    // wraps to 2^63 - 1. Taking that much or more gives the lowest value.
    const std::uint64_t most = static_cast<std::uint64_t>(room) + (std::uint64_t{1} << 63);
    return taken >= most ? std::numeric_limits<std::int64_t>::min()
                         : room - static_cast<std::int64_t>(taken);
}

// How many colonies of colonyBytes fit into room beside sharedBytes.
std::int64_t fitting(std::int64_t room, double sharedBytes, double colonyBytes) {
    if (room == MemoryLimits::noLimit) {
        return MemoryLimits::noLimit;
    }
    const double left = static_cast<double>(room) - sharedBytes;
    if (left <= 0.0) {
        return 0;
    }
    const double count = left / colonyBytes;
    // Converting a count of 2^63 (about 9.22e18) or more to int64 would be undefined. Below the
    // threshold the fraction is dropped, so 2.9 colonies count as 2.
    return count >= 9.2e18 ? MemoryLimits::noLimit : static_cast<std::int64_t>(count);
}

} // namespace

MemoryLimits MemoryLimits::read(const std::string& root, std::uint64_t reservedBytes) {
    return MemoryLimits(less(availablePhysical(root), reservedBytes),
                        less(availableInCgroup(root), reservedBytes), availableAddressSpace(root));
}

std::int64_t MemoryLimits::availablePhysical(const std::string& root) {
    const std::optional<std::int64_t> kib =
        field(readFile(Path(root) / "proc/meminfo"), "MemAvailable:");
    return kib ? kibibytesInBytes(*kib) : noLimit;
}

std::int64_t MemoryLimits::availableAddressSpace(const std::string& root) {
    const std::optional<std::int64_t> soft =
        field(readFile(Path(root) / "proc/self/limits"), "Max address space");
    if (!soft) {
        return noLimit;
    }
    const std::optional<std::int64_t> sizeKib =
        field(readFile(Path(root) / "proc/self/status"), "VmSize:");
    // The limits file gives bytes and VmSize is in KiB, so only the latter is scaled. Without
    // VmSize the whole limit counts as room.
    return *soft - (sizeKib ? kibibytesInBytes(*sizeKib) : 0);
}

std::int64_t MemoryLimits::availableInCgroup(const std::string& root) {
    const std::optional<std::string> groups = readFile(Path(root) / "proc/self/cgroup");
    if (!groups) {
        return noLimit;
    }
    std::int64_t room = noLimit;
    for (const std::string_view line : linesOf(*groups)) {
        const std::vector<std::string_view> parts = split(line, ':', 3);
        if (parts.size() < 3) {
            continue;
        }
        // The v2 entry has number 0 and no controllers. A system using both versions can list the
        // process in both trees, so each line is weighed and the smallest room wins.
        if (parts[0] == "0" && parts[1].empty()) {
            room = std::min(room, roomUpTheTree(Path(root) / "sys/fs/cgroup", parts[2],
                                                "memory.max", "memory.current", "inactive_file"));
        } else if (namesMemoryController(parts[1])) {
            room = std::min(room, roomUpTheTree(Path(root) / "sys/fs/cgroup/memory", parts[2],
                                                "memory.limit_in_bytes", "memory.usage_in_bytes",
                                                "total_inactive_file"));
        }
    }
    return room;
}

std::int64_t MemoryLimits::coloniesThatFit(double colonyBytes, double sharedBytes) const {
    // The result is noLimit when no limit applies, and 0 as soon as sharedBytes alone fill one of
    // the rooms.
    return std::min({fitting(physical, sharedBytes, colonyBytes),
                     fitting(cgroup, sharedBytes, colonyBytes),
                     fitting(addressSpace, sharedBytes,
                             colonyBytes + static_cast<double>(threadAddressSpace))});
}

std::string MemoryLimits::shortage(std::int32_t nodeCount, std::int32_t antCount,
                                   double colonyBytes, double sharedBytes) const {
    // Physical memory is named by default, without a test of its own, so this is for use once
    // coloniesThatFit has given 0.
    const char* limit = "the physical memory available";
    std::int64_t room = physical;
    if (fitting(addressSpace, sharedBytes, colonyBytes + static_cast<double>(threadAddressSpace)) <
        1) {
        limit = "its address-space limit (ulimit -v)";
        // The thread's reservation comes off because the need stated in the message leaves it out:
        // with 100 MiB of address space left, the message says 28 MiB.
        room = addressSpace - threadAddressSpace;
    } else if (fitting(cgroup, sharedBytes, colonyBytes) < 1) {
        limit = "the memory limit of its control group";
        room = cgroup;
    }
    char message[300];
    std::snprintf(message, sizeof message,
                  "not enough native memory for one colony of %d nodes and %d ants: it needs "
                  "about %lld MiB, and this process can use %lld MiB more under %s",
                  static_cast<int>(nodeCount), static_cast<int>(antCount),
                  static_cast<long long>((colonyBytes + sharedBytes) / mebibyte),
                  static_cast<long long>(std::max<std::int64_t>(0, room) >> 20), limit);
    return message;
}

} // namespace kestro::search
