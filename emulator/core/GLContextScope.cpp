#include "emulator/core/GLContextScope.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "base/Errors.h"
#include "base/ProcessState.h"
#include "platform/gl/GLCalls.h"
#include "platform/window/GLDisplay.h"

namespace core {
namespace {

// Who has the context: a thread inside a scope, or the thread that keeps it
// bound between its scopes (for the context generation it was bound in).
struct Ownership {
    std::mutex lock;
    std::condition_variable changed;
    bool inScope = false;
    std::thread::id keptOn;
    uint64_t keptGeneration = 0;
    // Threads take the context in the order they asked for it, so a keeper
    // that draws again at once cannot starve a waiter.
    uint64_t nextTicket = 0;
    uint64_t serving = 0;
};

struct PendingNames {
    std::mutex lock;
    std::vector<std::pair<uint32_t, uint64_t>> names;
};

// Who has the context and the texture names waiting for it, in the process
// state (made on first use: a condition variable has no constant form).
struct ScopeState {
    Ownership ownership;
    PendingNames pending;
};

Ownership& ownership() {
    return base::ProcessState::of<ScopeState>().ownership;
}

PendingNames& pending() {
    return base::ProcessState::of<ScopeState>().pending;
}

// A keeper that draws comes back within a frame; one that does not for this
// long is stuck elsewhere, and waiting on would hang the waiter too.
constexpr auto KEEPER_PATIENCE = std::chrono::seconds(3);

thread_local int32_t t_depth = 0;
thread_local GLContextScope::Release t_release = GLContextScope::Release::AtEnd;
// Counts the contexts over the whole process, across resets of its state: a
// count that started again would let a gone context's texture names match
// those of a new one.
constinit std::atomic<uint64_t> s_generation{1};

// Unbinds at the end of a thread that kept the context.
struct LetGoAtThreadEnd {
    ~LetGoAtThreadEnd() { GLContextScope::letGo(); }
};

bool keptElsewhere(const Ownership& o, std::thread::id me) {
    return o.keptOn != std::thread::id() && o.keptOn != me &&
           o.keptGeneration == s_generation.load();
}

}  // namespace

GLContextScope::GLContextScope(Release release) {
    if (t_depth > 0) {
        ++t_depth;
        return;
    }
    platform::GLDisplay* display = platform::glDisplay();
    if (!display || !display->isCreated()) {
        throw base::IllegalStateException("no OpenGL display");
    }
    Ownership& o = ownership();
    const std::thread::id me = std::this_thread::get_id();
    std::unique_lock<std::mutex> lock(o.lock);
    const uint64_t ticket = o.nextTicket++;
    const auto mayTake = [&] { return o.serving == ticket && !o.inScope && !keptElsewhere(o, me); };
    if (!mayTake() && o.keptOn == me) {
        // Waiting behind someone who may want what this thread keeps.
        display->releaseCurrent();
        o.keptOn = std::thread::id();
        o.changed.notify_all();
    }
    auto deadline = std::chrono::steady_clock::now() + KEEPER_PATIENCE;
    while (!mayTake()) {
        if (o.serving != ticket || o.inScope) {
            // Scopes always end; the patience is for an idle keeper.
            o.changed.wait(lock);
            deadline = std::chrono::steady_clock::now() + KEEPER_PATIENCE;
        } else if (o.changed.wait_until(lock, deadline) == std::cv_status::timeout && !mayTake()) {
            ++o.serving;
            o.changed.notify_all();
            throw base::IllegalStateException("OpenGL context kept by a thread that is stuck");
        }
    }
    ++o.serving;
    const bool bound = o.keptOn == me && o.keptGeneration == s_generation.load();
    o.keptOn = std::thread::id();
    o.inScope = true;
    if (!bound) {
        try {
            display->makeCurrent();
        } catch (...) {
            o.inScope = false;
            o.changed.notify_all();
            throw;
        }
    }
    lock.unlock();
    t_depth = 1;
    t_release = release;
    deletePending();
}

GLContextScope::~GLContextScope() {
    if (--t_depth > 0) return;
    Ownership& o = ownership();
    std::lock_guard<std::mutex> guard(o.lock);
    const bool keep = t_release == Release::KeepUntilNeeded && o.nextTicket == o.serving;
    platform::GLDisplay* display = platform::glDisplay();
    if (keep && display) {
        static thread_local LetGoAtThreadEnd letGoAtEnd;
        (void)letGoAtEnd;
        o.keptOn = std::this_thread::get_id();
        o.keptGeneration = s_generation.load();
    } else if (display) {
        display->releaseCurrent();
    }
    o.inScope = false;
    o.changed.notify_all();
}

void GLContextScope::letGo() {
    if (t_depth > 0) return;
    Ownership& o = ownership();
    std::lock_guard<std::mutex> guard(o.lock);
    if (o.keptOn != std::this_thread::get_id()) return;
    o.keptOn = std::thread::id();
    // A context of an earlier generation went with its display.
    if (o.keptGeneration == s_generation.load()) {
        if (platform::GLDisplay* display = platform::glDisplay()) display->releaseCurrent();
    }
    o.changed.notify_all();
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

}  // namespace core
