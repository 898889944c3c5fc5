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
    for (auto slot = slots.rbegin(); slot != slots.rend(); ++slot) (*slot)->reset();
}

}  // namespace base
