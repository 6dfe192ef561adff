#pragma once

#include <cstddef>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace kestro {

// An array of count trivially copyable values, each set to value. An array of at least 2 MiB gets
// its own 2 MiB-aligned block, which on Linux is offered to transparent huge pages before it is
// first touched: that cuts page faults when it is filled and TLB misses in scans over many rows.
// Smaller arrays are only aligned to a cache line.
template <typename T> class HugePageArray {
  public:
    explicit HugePageArray(std::size_t count, T value = T())
        : alignment(count * sizeof(T) >= hugePage ? hugePage : cacheLine),
          data_(allocate(count, alignment)) {
        for (std::size_t k = 0; k < count; ++k) {
            data_[k] = value;
        }
    }
    ~HugePageArray() { ::operator delete(data_, std::align_val_t{alignment}); }
    HugePageArray(const HugePageArray&) = delete;
    HugePageArray& operator=(const HugePageArray&) = delete;

    T* data() { return data_; }
    const T* data() const { return data_; }

  private:
    static constexpr std::size_t hugePage = std::size_t{2} << 20;
    static constexpr std::size_t cacheLine = 64;

    static T* allocate(std::size_t count, std::size_t alignment) {
        const std::size_t bytes = count * sizeof(T);
        void* block = ::operator new(bytes == 0 ? alignment : bytes, std::align_val_t{alignment});
#if defined(__linux__)
        if (alignment == hugePage) {
            madvise(block, bytes, MADV_HUGEPAGE);
        }
#endif
        return static_cast<T*>(block);
    }

    std::size_t alignment;
    T* data_;
};

} // namespace kestro
