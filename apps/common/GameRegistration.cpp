/*
 * Maps a class name to a factory that builds a new game::Zavrosk on each call.
 */
#include "apps/common/GameRegistration.h"

#include <memory>

#include "emulator/host/ApplicationRegistry.h"
#include "game/Zavrosk.h"

namespace apps {

void registerGame(const std::string& gameClass) {
    host::ApplicationRegistry::add(gameClass, [] { return std::make_unique<game::Zavrosk>(); });
}

}  // namespace apps
