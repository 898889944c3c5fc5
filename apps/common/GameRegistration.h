#pragma once

#include <string>

namespace apps {

// Registers the game class under its name. Every executable that can start
// the game calls it once before the host starts.
void registerGame(const std::string& gameClass);

}  // namespace apps
