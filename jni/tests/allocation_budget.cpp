/*
 * Counts the heap allocations of the program it is linked into, and fails one on request, by
 * replacing the global operator new and delete. The new forms spend from a budget, take memory
 * from the C library and raise the live count; the delete forms lower it again. The caller arms
 * the budget, runs the code under test, disarms, and then reads whether the failure happened and
 * how many blocks are alive.
 */
#include "allocation_budget.h"

#include <cstdlib>
#include <new>

#if defined(_WIN32)
#include <malloc.h>
#endif

namespace {
bool armed = false;
bool failed = false;
std::size_t successesLeft = 0;
std::size_t live = 0;

// The budget counts down to the failing allocation: after failAllocationAfter(2), two allocations
// take successesLeft from 2 to 0 and the third throws.
void spendOneAllocation() {
    if (armed) {
        if (successesLeft == 0) {
            // Disarming before the throw makes the failure happen once, so allocations made while
            // the error is being handled succeed.
            armed = false;
            failed = true;
            throw std::bad_alloc();
        }
        --successesLeft;
    }
}

void* allocate(std::size_t size) {
    spendOneAllocation();
    // malloc(0) may return null, which the check below would take for exhausted memory, while
    // operator new must return a non-null pointer.
    void* block = std::malloc(size == 0 ? 1 : size);
    if (block == nullptr) {
        throw std::bad_alloc();
    }
    ++live;
    return block;
}

// Windows has no aligned_alloc: its aligned blocks come from _aligned_malloc and go back to
// _aligned_free. Elsewhere they are released by free like the others.
#if defined(_WIN32)
void* alignedBlock(std::size_t alignment, std::size_t size) {
    // _aligned_malloc takes the size first, the reverse of aligned_alloc.
    return _aligned_malloc(size, alignment);
}
void releaseAligned(void* block) {
    _aligned_free(block);
}
#else
void* alignedBlock(std::size_t alignment, std::size_t size) {
    return std::aligned_alloc(alignment, size);
}
void releaseAligned(void* block) {
    std::free(block);
}
#endif

// The solver's large matrices come from the aligned forms; aligned_alloc wants a size that is a
// multiple of the alignment.
void* allocateAligned(std::size_t size, std::align_val_t alignment) {
    spendOneAllocation();
    const auto align = static_cast<std::size_t>(alignment);
    // Rounds up to whole alignments: 100 bytes at alignment 64 give 163 / 64 = 2, so 128 bytes; a
    // size of 0 takes one full alignment.
    const std::size_t rounded = (size == 0 ? align : (size + align - 1) / align * align);
    void* block = alignedBlock(align, rounded);
    if (block == nullptr) {
        throw std::bad_alloc();
    }
    ++live;
    return block;
}

void deallocate(void* block) {
    if (block != nullptr) {
        --live;
        std::free(block);
    }
}

void deallocateAligned(void* block) {
    if (block != nullptr) {
        --live;
        releaseAligned(block);
    }
}
} // namespace

namespace kestro::testing {

void failAllocationAfter(std::size_t successes) {
    armed = true;
    failed = false;
    successesLeft = successes;
}

void stopFailingAllocations() {
    // Leaves failed as it is, so that allocationFailed can still be asked after disarming; the
    // next arming clears it.
    armed = false;
}

bool allocationFailed() {
    return failed;
}

std::size_t liveAllocations() {
    return live;
}

} // namespace kestro::testing

void* operator new(std::size_t size) {
    return allocate(size);
}
void* operator new[](std::size_t size) {
    return allocate(size);
}
void operator delete(void* block) noexcept {
    deallocate(block);
}
void operator delete[](void* block) noexcept {
    deallocate(block);
}
void operator delete(void* block, std::size_t) noexcept {
    deallocate(block);
}
void operator delete[](void* block, std::size_t) noexcept {
    deallocate(block);
}
void* operator new(std::size_t size, std::align_val_t alignment) {
    return allocateAligned(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
    return allocateAligned(size, alignment);
}
void operator delete(void* block, std::align_val_t) noexcept {
    deallocateAligned(block);
}
void operator delete[](void* block, std::align_val_t) noexcept {
    deallocateAligned(block);
}
void operator delete(void* block, std::size_t, std::align_val_t) noexcept {
    deallocateAligned(block);
}
void operator delete[](void* block, std::size_t, std::align_val_t) noexcept {
    deallocateAligned(block);
}
