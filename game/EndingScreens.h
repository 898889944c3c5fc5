#pragma once

#include <cstdint>

#include "game/ScreenServices.h"

namespace game {

class Career;

// The two endings after the results: all missions accomplished, then the
// whole career complete. Each is shown once in a career, as a text page and
// then its picture, before the what-next menu.
class EndingScreens {
  public:
    EndingScreens(Career& career, ScreenServices& screens);

    // After the result screen: the first ending not yet seen, or the
    // what-next menu.
    void gameFinishedScreen();
    void careerCompleteScreen();
    // OK on an ending: its picture, then what follows it (the next ending,
    // or back to the menu system).
    void endingPressed();
    // The ending's picture is taken down.
    void dismissPicture();

  private:
    Career& m_career;
    ScreenServices& m_screens;
    int32_t m_endingImage = -1;
};

}  // namespace game
