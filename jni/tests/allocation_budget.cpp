#include "allocation_budget.h"

#include <cstdlib>
#include <new>

namespace {
bool armed = false;
bool failed = false;
std::size_t successesLeft = 0;
std::size_t live = 0;

void* allocate(std::size_t size) {
    if (armed) {
        if (successesLeft == 0) {
            armed = false;
            failed = true;
            throw std::bad_alloc();
        }
        --successesLeft;
    }
    void* block = std::malloc(size == 0 ? 1 : size);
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
} // namespace

namespace kestro::testing {

void failAllocationAfter(std::size_t successes) {
    armed = true;
    failed = false;
    successesLeft = successes;
}

void stopFailingAllocations() {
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
