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
    std::vector<Slot*> slots;
    {
        std::lock_guard lock(context.m_mutex);
        for (const auto& slot : context.m_slots) slots.push_back(slot.get());
    }
    // In the order they were enrolled: a state that another's first values
    // come from was enrolled first, so those come from its first values too.
    for (Slot* slot : slots) slot->reset();
}

}  // namespace base
