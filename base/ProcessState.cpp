#include "base/ProcessState.h"

#include <string>

#include "base/Errors.h"
#include "base/ThreadEntry.h"

namespace base {

ProcessState& ProcessState::instance() {
    static auto* const context = new ProcessState();
    return *context;
}

void ProcessState::reset(std::chrono::milliseconds patience) {
    const std::vector<std::string> running = ThreadEntry::runningAfter(patience);
    if (!running.empty()) {
        std::string names;
        for (const std::string& name : running) names += (names.empty() ? "" : ", ") + name;
        throw IllegalStateException(
            "the process state cannot be reset while a thread still runs: " + names);
    }
    ProcessState& context = instance();
    // Outside the lock: a state rebuilt may reach another for the first time.
    std::vector<void (*)()> rebuilds;
    {
        std::lock_guard lock(context.m_mutex);
        rebuilds = context.m_rebuilds;
    }
    // In the order they were built: a state that another's first values come
    // from was built first, so those come from its first values too.
    for (void (*rebuild)() : rebuilds) rebuild();
}

}  // namespace base
