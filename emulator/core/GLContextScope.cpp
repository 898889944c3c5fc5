/*
 * Hands the one OpenGL context from thread to thread with a process-wide mutex and a per-thread
 * nesting depth. The outermost scope locks, makes the context current and deletes queued texture
 * names; inner ones just count. A generation counter tells names of the current context from those
 * of an earlier one.
 */
#include "emulator/core/GLContextScope.h"

#include <atomic>
#include <mutex>
#include <vector>

#include "base/Errors.h"
#include "platform/gl/GLCalls.h"
#include "platform/window/GLDisplay.h"

namespace host {
namespace {

std::mutex& contextLock() {
    static std::mutex lock;
    return lock;
}

thread_local int32_t t_depth = 0;
std::atomic<uint64_t> s_generation{1};

struct PendingNames {
    std::mutex lock;
    std::vector<std::pair<uint32_t, uint64_t>> names;
};

PendingNames& pending() {
    static PendingNames names;
    return names;
}

}  // namespace

GLContextScope::GLContextScope() {
    if (t_depth > 0) {
        ++t_depth;
        return;
    }
    platform::GLDisplay* display = platform::glDisplay();
    if (!display || !display->isCreated()) {
        throw base::IllegalStateException("no OpenGL display");
    }
    contextLock().lock();
    try {
        display->makeCurrent();
    } catch (...) {
        // A constructor that throws gets no destructor call, so the lock has to be given back
        // here.
        contextLock().unlock();
        throw;
    }
    t_depth = 1;
    deletePending();
}

GLContextScope::~GLContextScope() {
    if (--t_depth > 0) return;
    // Let go before unlocking; otherwise the next thread could try to take a context still current
    // here.
    if (platform::GLDisplay* display = platform::glDisplay()) display->releaseCurrent();
    contextLock().unlock();
}

bool GLContextScope::heldHere() {
    return t_depth > 0;
}

uint64_t GLContextScope::nextGeneration() {
    return ++s_generation;
}

uint64_t GLContextScope::generation() {
    return s_generation.load();
}

void GLContextScope::releaseTexture(uint32_t name, uint64_t generation) {
    // A new context may hand out the same number again, so deleting a stale name could hit a live
    // texture.
    if (generation != s_generation.load()) return;
    if (heldHere()) {
        platform::gl::deleteTexture(name);
        return;
    }
    std::lock_guard<std::mutex> guard(pending().lock);
    pending().names.emplace_back(name, generation);
}

void GLContextScope::deletePending() {
    std::vector<std::pair<uint32_t, uint64_t>> names;
    {
        std::lock_guard<std::mutex> guard(pending().lock);
        names.swap(pending().names);
    }
    const uint64_t current = s_generation.load();
    for (const auto& [name, generation] : names) {
        if (generation == current) platform::gl::deleteTexture(name);
    }
}

}  // namespace host
