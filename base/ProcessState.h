#pragma once

#include <chrono>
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
// A state that can be built at compile time (every member has a constant
// default, which is the rule for the subsystems) sits in constant-initialised
// static storage: of<State>() is then a constant expression, so the static
// references that name its fields are bound by the compiler (declare them
// constinit to keep it so), and reading one from any other file's static
// initialiser finds the state already there. A state whose first values can
// only be worked out at run time is made on its first use instead.
//
// The states are never destroyed: threads may still read them while the
// process ends.
class ProcessState {
  public:
    template <class State>
    static constexpr State& of() {
        if constexpr (buildableAtCompileTime<State>()) {
            // Naming it instantiates the enrolment, which runs before main.
            static_cast<void>(enrolment<State>);
            return storage<State>.state;
        } else {
            return madeOnFirstUse<State>();
        }
    }

    // How long reset() waits for threads that are ending (a player's
    // playback after its stop, a synthesizer playing out what it buffered).
    static constexpr std::chrono::milliseconds THREADS_ENDING_PATIENCE{10000};

    // Rebuilds every state in place, so references to the fields stay good,
    // in the order they were enrolled (a state made on first use after the
    // ones it takes its first values from). Only while none of the threads
    // that base::ThreadEntry lists is running: it waits up to the patience
    // given for those that are ending, then refuses with an
    // IllegalStateException that names the ones still there.
    static void reset(std::chrono::milliseconds patience = THREADS_ENDING_PATIENCE);

  private:
    template <class State>
    static State& madeOnFirstUse() {
        static State& state = instance().hold<State>();
        return state;
    }

    static ProcessState& instance();

    // A fresh State as a constant: only compiles where every member has a
    // constant default.
    template <class State>
    static constexpr int buildFresh() {
        static_cast<void>(State());
        return 0;
    }
    template <int>
    struct Constant {};
    template <class State>
    static constexpr bool buildableAtCompileTime() {
        return requires {
            typename Constant<buildFresh<State>()>;
        };
    }

    // Storage that the compiler fills and nothing ever destroys.
    template <class State>
    union Storage {
        State state;
        constexpr Storage() : state() {}
        constexpr ~Storage() {}
    };

    struct Slot {
        virtual ~Slot() = default;
        virtual void reset() = 0;
    };

    template <class State>
    struct InPlace final : Slot {
        explicit InPlace(State& held) : state(held) {}
        State& state;
        void reset() override {
            std::destroy_at(&state);
            std::construct_at(&state);
        }
    };

    template <class State>
    struct Held final : Slot {
        State state;
        void reset() override {
            std::destroy_at(&state);
            std::construct_at(&state);
        }
    };

    bool enrol(std::unique_ptr<Slot> slot) {
        std::lock_guard lock(m_mutex);
        m_slots.push_back(std::move(slot));
        return true;
    }

    template <class State>
    static constinit inline Storage<State> storage{};

    template <class State>
    static inline const bool enrolment =
        instance().enrol(std::make_unique<InPlace<State>>(storage<State>.state));

    template <class State>
    State& hold() {
        auto held = std::make_unique<Held<State>>();
        State& state = held->state;
        enrol(std::move(held));
        return state;
    }

    std::mutex m_mutex;
    std::vector<std::unique_ptr<Slot>> m_slots;
};

}  // namespace base
