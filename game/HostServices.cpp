/*
 * Hands out the installed services, or one shared do-nothing object while none is installed.
 */
#include "game/HostServices.h"

namespace game {

void HostServices::install(std::shared_ptr<HostServices> services) {
    sm_installed = std::move(services);
}

HostServices& HostServices::get() {
    static HostServices quiet;
    return sm_installed ? *sm_installed : quiet;
}

}  // namespace game
