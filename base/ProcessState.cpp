#include "base/ProcessState.h"

namespace base {

ProcessState& ProcessState::instance() {
    static auto* const context = new ProcessState();
    return *context;
}

void ProcessState::reset() {
    ProcessState& context = instance();
    // Outside the lock: a state rebuilt may reach another for the first time.
    std::vector<Slot*> slots;
    {
        std::lock_guard lock(context.m_mutex);
        for (const auto& slot : context.m_slots) slots.push_back(slot.get());
    }
    // In the order they were made: a state that another's first values come
    // from was made first, so those come from its first values too.
    for (Slot* slot : slots) slot->reset();
}

}  // namespace base
