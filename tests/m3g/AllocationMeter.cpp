#include "AllocationMeter.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace {

// Each thread counts its own. A block freed on another thread than the one
// that made it is taken off the freeing thread's count, which may then go
// below zero; a meter compares only its own thread's count with itself.
// Constant-initialised, so reading them never runs code inside operator new.
constinit thread_local int64_t held = 0;
constinit thread_local int64_t highest = 0;

// Each block carries its size in front of it, kept at the strictest alignment.
constexpr size_t PREFIX = alignof(std::max_align_t);

void* allocate(size_t size) {
    void* block = std::malloc(size + PREFIX);
    if (block == nullptr) {
        throw std::bad_alloc();
    }
    *static_cast<size_t*>(block) = size;
    held += static_cast<int64_t>(size);
    highest = std::max(highest, held);
    return static_cast<char*>(block) + PREFIX;
}

void release(void* p) noexcept {
    if (p == nullptr) {
        return;
    }
    void* block = static_cast<char*>(p) - PREFIX;
    held -= static_cast<int64_t>(*static_cast<size_t*>(block));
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

AllocationMeter::AllocationMeter() : base(held) {
    highest = base;
}

size_t AllocationMeter::peak() const {
    return static_cast<size_t>(highest - base);
}

}  // namespace m3gtest
