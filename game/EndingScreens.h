#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace game {

class Career;
class FlightFrame;

// The two endings after the results: all missions accomplished, then the
// whole career complete. Each is shown once in a career, as a text page and
// then its picture, before the what-next menu.
class EndingScreens {
  public:
    // What the game around it does for the endings.
    struct Hooks {
        // The result screen's Menu and Back keys go.
        std::function<void()> removeResultKeys;
        std::function<void()> saveState;
        std::function<void(int32_t screen, int32_t title, const std::u16string& body)>
            showTextScreen;
        std::function<void()> showOkKey;
        std::function<void()> playEndingMusic;
        std::function<void()> showAfterFlightMenu;
        // Back to the menu system.
        std::function<void()> leaveToMenu;
    };

    EndingScreens(Career& career, FlightFrame& frame, Hooks hooks);

    // After the result screen: the first ending not yet seen, or the
    // what-next menu.
    void gameFinishedScreen();
    void careerCompleteScreen();
    // OK on an ending: its picture, then what follows it.
    void endingPressed();
    // The ending's picture is taken down.
    void dismissPicture();

  private:
    Career& m_career;
    FlightFrame& m_frame;
    Hooks m_hooks;
    int32_t m_endingImage = -1;
};

}  // namespace game
