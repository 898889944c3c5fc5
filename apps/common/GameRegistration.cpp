/*
 * Connects the game to the desktop host: the registry gets a factory that builds a new game object
 * on request, while the game and its menu toolkit get the hooks through which they reach the
 * host's window.
 */
#include "apps/common/GameRegistration.h"

#include <memory>

#include "apps/common/QBEmuHostServices.h"
#include "emulator/host/ApplicationRegistry.h"
#include "emulator/profile/desktop/QBEmuUtils.h"
#include "game/Zavrosk.h"
#include "toolkit/MenuLogic.h"

namespace apps {

void registerGame(const std::string& gameClass) {
    host::ApplicationRegistry::add(gameClass, [] { return std::make_unique<game::Zavrosk>(); });
    game::HostServices::install(std::make_shared<QBEmuHostServices>());
    toolkit::MenuLogic::sm_hostFullScreen = [] { return host::QBEmuUtils::getFullscreen(); };
}

}  // namespace apps
