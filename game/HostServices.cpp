#include "game/HostServices.h"

#include <atomic>

#include "base/ProcessState.h"

namespace game {

namespace {

struct InstalledHostServices {
    std::atomic<HostServices*> services{nullptr};
};

std::atomic<HostServices*>& installed() {
    return base::ProcessState::of<InstalledHostServices>().services;
}

}  // namespace

void HostServices::install(HostServices* services) {
    installed() = services;
}

HostServices& HostServices::get() {
    // Holds nothing, so one for the whole process will do.
    static constinit HostServices quiet;
    HostServices* services = installed().load();
    return services ? *services : quiet;
}

}  // namespace game
