#pragma once

#include <string>
#include <vector>

namespace host {

// The executable's start-up: a fixed PC profile (800x600 canvas, zoom 1, PC
// keyboard) that starts the game class.
class LaunchPC {
  public:
    static constexpr const char* GAME_CLASS = "Zavrosk";

    // Returns after starting the host thread; the caller's thread then becomes
    // the window thread.
    static void main(const std::vector<std::string>& args);
};

}  // namespace host
