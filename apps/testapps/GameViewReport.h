#pragma once

#include <string>

namespace game {
class Zavrosk;
}

namespace testapps {

// Reports what the real game shows, one "view ..." line on the standard
// output each time it changes, so a driver can follow the game.
class GameViewReport {
  public:
    static void install();
    static std::string describe(game::Zavrosk& game);
};

}  // namespace testapps
