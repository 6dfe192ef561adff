#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace kestro::fuzzing {

// Reads fuzzer bytes front to back; past the end every read yields zeros.
class FuzzInput {
  public:
    FuzzInput(const std::uint8_t* data, std::size_t size) : data(data), size(size) {}

    std::uint8_t byte() { return position < size ? data[position++] : 0; }

    std::uint32_t word() {
        std::uint32_t value = 0;
        for (int i = 0; i < 4; ++i) {
            value = (value << 8) | byte();
        }
        return value;
    }

    double rawDouble() {
        std::uint64_t bits = 0;
        for (int i = 0; i < 8; ++i) {
            bits = (bits << 8) | byte();
        }
        double value = 0.0;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }

    // One of the given values, or (for a selector past the table) any double at all.
    template <std::size_t count> double pick(const double (&values)[count]) {
        const std::uint8_t selector = byte();
        return selector < count ? values[selector]
                                : (selector >= 240 ? rawDouble() : values[selector % count]);
    }

  private:
    const std::uint8_t* data;
    std::size_t size;
    std::size_t position = 0;
};

} // namespace kestro::fuzzing
