#pragma once

#include <chrono>
#include <memory>
#include <mutex>
#include <type_traits>
#include <vector>

namespace base {

// The one place the process's mutable state lives. Each subsystem keeps its
// process-wide data in one struct whose member initialisers are a fresh
// process's values, and reaches its single copy through of<State>(); the
// subsystem's class then names the fields as it always has. reset() gives
// every struct its first values again, which is how a test starts from a
// fresh process without knowing what each subsystem holds.
//
// How the names are bound: every state sits in static storage that the
// compiler lays out, so of<State>() is a constant expression and the static
// references that name the fields are bound at compile time (declare them
// constinit, which keeps it so). A name can never be read unbound, even from
// another file's static initialiser. The state itself is built before main,
// when the first file that names it is initialised, and before that file's
// own static initialisers run; a runtime call of of<State>() builds it too if
// it comes even earlier.
//
// The states are never destroyed: threads may still read them while the
// process ends.
class ProcessState {
  public:
    template <class State>
    static constexpr State& of() {
        // Naming it instantiates the enrolment, which builds the state
        // before main.
        static_cast<void>(enrolment<State>);
        if (!std::is_constant_evaluated()) build<State>();
        return slot<State>.state;
    }

    // How long reset() waits for threads that are ending (a player's
    // playback after its stop, a synthesizer playing out what it buffered).
    static constexpr std::chrono::milliseconds THREADS_ENDING_PATIENCE{10000};

    // Rebuilds every state in place, so references to the fields stay good,
    // in the order they were built (a state whose first values come from
    // another is built after it). Only while none of the threads that
    // base::ThreadEntry lists is running: it waits up to the patience given
    // for those that are ending, then refuses with an IllegalStateException
    // that names the ones still there.
    static void reset(std::chrono::milliseconds patience = THREADS_ENDING_PATIENCE);

  private:
    // Storage the compiler lays out and nothing ever destroys; the state in it
    // is built by build().
    template <class State>
    struct Slot {
        bool built = false;
        union {
            char unbuilt;
            State state;
        };
        constexpr Slot() : unbuilt() {}
        constexpr ~Slot() {}
    };

    template <class State>
    static constinit inline Slot<State> slot{};

    // Runs while the program starts (one thread) or, at the latest, at the
    // first runtime reach of a state that no started file names.
    template <class State>
    static void build() {
        Slot<State>& held = slot<State>;
        if (held.built) return;
        std::construct_at(&held.state);
        held.built = true;
        instance().enrol(&rebuild<State>);
    }

    template <class State>
    static void rebuild() {
        std::destroy_at(&slot<State>.state);
        std::construct_at(&slot<State>.state);
    }

    template <class State>
    static inline const bool enrolment = (build<State>(), true);

    static ProcessState& instance();

    void enrol(void (*rebuildOne)()) {
        std::lock_guard lock(m_mutex);
        m_rebuilds.push_back(rebuildOne);
    }

    std::mutex m_mutex;
    std::vector<void (*)()> m_rebuilds;
};

}  // namespace base
