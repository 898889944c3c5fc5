#pragma once

#include <atomic>

#include "base/ProcessState.h"

namespace base {

// Where a layer finds the service the process installed for it (a window
// system, a GL display, the game's host services): a non-owning pointer,
// none until installed, kept in the process state so that a reset forgets it.
// Whoever installs a service owns it and uninstalls it before it goes.
template <class Service>
class InstalledService {
  public:
    static Service* get() { return slot().load(); }
    static void install(Service* service) { slot() = service; }

  private:
    struct ProcessData {
        std::atomic<Service*> service{nullptr};
    };
    static std::atomic<Service*>& slot() { return ProcessState::of<ProcessData>().service; }
};

}  // namespace base
