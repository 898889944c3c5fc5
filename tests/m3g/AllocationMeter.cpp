/*
 * Replaces the global allocation operators to count the bytes held and the highest total reached.
 * Memory from new has its size stored in front, which delete reads back to lower the count. The
 * counters belong to the whole program, so constructing a meter restarts the peak for any other
 * meter still in use.
 */
#include "AllocationMeter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<size_t> held{0};
std::atomic<size_t> highest{0};

// Each block carries its size in front of it, kept at the strictest alignment.
constexpr size_t PREFIX = alignof(std::max_align_t);

void* allocate(size_t size) {
    void* block = std::malloc(size + PREFIX);
    if (block == nullptr) {
        throw std::bad_alloc();
    }
    *static_cast<size_t*>(block) = size;
    const size_t now = held.fetch_add(size) + size;
    size_t top = highest.load();
    // A failed exchange reloads top, so the loop ends once this total is stored or another thread
    // has recorded a higher one.
    while (now > top && !highest.compare_exchange_weak(top, now)) {
    }
    return static_cast<char*>(block) + PREFIX;
}

void release(void* p) noexcept {
    if (p == nullptr) {
        return;
    }
    void* block = static_cast<char*>(p) - PREFIX;
    held.fetch_sub(*static_cast<size_t*>(block));
    std::free(block);
}

}  // namespace

void* operator new(size_t size) {
    return allocate(size);
}

void* operator new[](size_t size) {
    return allocate(size);
}

void operator delete(void* p) noexcept {
    release(p);
}

void operator delete[](void* p) noexcept {
    release(p);
}

void operator delete(void* p, size_t) noexcept {
    release(p);
}

void operator delete[](void* p, size_t) noexcept {
    release(p);
}

namespace m3gtest {

AllocationMeter::AllocationMeter() : base(held.load()) {
    highest.store(base);
}

size_t AllocationMeter::peak() const {
    return highest.load() - base;
}

}  // namespace m3gtest
