#include "game/HostServices.h"

#include "base/InstalledService.h"

namespace game {

namespace {
using Installed = base::InstalledService<HostServices>;
}  // namespace

void HostServices::install(HostServices* services) {
    Installed::install(services);
}

HostServices& HostServices::get() {
    // Holds nothing, so one for the whole process will do.
    static constinit HostServices quiet;
    HostServices* services = Installed::get();
    return services ? *services : quiet;
}

}  // namespace game
