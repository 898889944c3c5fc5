#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "toolkit/Mode.h"

namespace toolkit {

class GameMIDlet;
class KelvoCanvas;
class MenuLogic;

// The high-score service: keeps the score tables and is the HIGHSCORE mode.
class KelvoHighScoreManager : public Mode {
  public:
    virtual const std::vector<int8_t>* getGameData() = 0;
    virtual std::vector<int32_t> getScore(int32_t table, int32_t place) = 0;
    virtual const std::u16string* getToken() = 0;
    virtual void onDisplayEntry() = 0;
    virtual void onExitingGame() = 0;
    // The place reached, 1 to 8, or 9 when the score is not in the table.
    virtual int32_t onGameOver(int32_t table, const std::vector<int32_t>& scores,
                               const std::optional<std::u16string>& data) = 0;
    virtual void setGameData(const std::vector<int8_t>& data) = 0;
    virtual void setPrevScreen(int32_t screenId) = 0;
    virtual void setupHighScoreManager(GameMIDlet& midlet, MenuLogic& menuLogic,
                                       KelvoCanvas& canvas) = 0;
};

}  // namespace toolkit
