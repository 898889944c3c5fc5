#pragma once

#include <memory>
#include <mutex>
#include <vector>

namespace base {

// The one place the process's mutable state lives. Each subsystem keeps its
// process-wide data in one struct whose member initialisers are a fresh
// process's values, and reaches its single copy through of<State>(); the
// subsystem's class then names the fields as it always has. reset() gives
// every struct its first values again, which is how a test starts from a
// fresh process without knowing what each subsystem holds.
//
// The states are never destroyed: threads may still read them while the
// process ends.
class ProcessState {
  public:
    template <class State>
    static State& of() {
        static State& state = instance().hold<State>();
        return state;
    }

    // Rebuilds every state in place, so references to the fields stay good.
    // Only while no other thread touches any of them.
    static void reset();

  private:
    struct Slot {
        virtual ~Slot() = default;
        virtual void reset() = 0;
    };

    template <class State>
    struct Holder final : Slot {
        State state;
        void reset() override {
            std::destroy_at(&state);
            std::construct_at(&state);
        }
    };

    static ProcessState& instance();

    template <class State>
    State& hold() {
        auto holder = std::make_unique<Holder<State>>();
        State& state = holder->state;
        std::lock_guard lock(m_mutex);
        m_slots.push_back(std::move(holder));
        return state;
    }

    std::mutex m_mutex;
    std::vector<std::unique_ptr<Slot>> m_slots;
};

}  // namespace base
