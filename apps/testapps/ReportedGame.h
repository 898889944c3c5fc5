#pragma once

#include <cstdint>
#include <string>

#include "game/Zavrosk.h"

namespace testapps {

// The real game, reporting what it shows: one "view ..." line on the standard
// output each time that changes after a pass, so a driver can follow the game,
// and a "passes N" heartbeat so it can tell a quiet screen from a hang.
class ReportedGame final : public game::Zavrosk {
  public:
    // Registers it under the game's class name in place of the game.
    static void registerAs(const std::string& gameClass);
    static std::string describe(game::Zavrosk& game);

    void loadSplashAndTitle() override;
    bool updateSplashAndTitle(int32_t deltaTime, int32_t timeInMode) override;
    void updateMenuBackGround(int32_t deltaTime, int32_t timeInMode) override;
    void logicUpdate(int32_t deltaTime, int32_t timeInMode) override;

  private:
    void report();

    int64_t m_passes = 0;
    std::string m_lastView;
};

}  // namespace testapps
