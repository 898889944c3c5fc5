#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/draw/GamePictures.h"

namespace lcdui {
class Graphics;
}

namespace game {

// The studio splash, the safety warning pages and the title, each fading in
// over its first 2 s and out over its last 2 s.
class TitleScreens {
  public:
    static constexpr int32_t NO_STARTUP_SCREEN = -1, KELVO_SPLASH_SCREEN = 0, WARNING_SCREEN = 1,
                             TITLE_SCREEN = 2;
    static constexpr int32_t SPLASH_FADE_DURATION = 2000, SPLASH_TIME = 6000,
                             FIRST_WARNING_TIME = 8000, WARNING_PAGE_TIME = 9000, TITLE_TIME = 9000;
    static constexpr int32_t WARNING_BACKGROUND = 0x303030, TITLE_BACKGROUND = 0x3E0400,
                             WARNING_TITLE_Y = 45, WARNING_GAP = 45, TEXT_MARGIN = 90;

    // What the sequence asks of the game: the host cursor and the title music.
    struct Hooks {
        std::function<void(bool)> setCursorVisible;
        std::function<void()> startTitleMusic;
    };

    TitleScreens(int32_t screenWidth, int32_t screenHeight, Hooks hooks)
        : m_screenWidth(screenWidth), m_screenHeight(screenHeight), m_hooks(std::move(hooks)) {}

    void loadSplashAndTitle();
    // false once the sequence is over.
    bool updateSplashAndTitle(int32_t deltaTime, int32_t timeInMode);
    void drawSplashAndTitle(lcdui::Graphics& g) const;
    void freeSplashAndTitle();
    // Any key or pointer press.
    void keyPressed() { m_keyPressedDuringStartupScreen = true; }
    // 0..255: how far the current screen is faded out at time t.
    int32_t fadeAlpha(int32_t t) const;

    int32_t m_currentStartupScreen = NO_STARTUP_SCREEN;
    int32_t m_startOfStartupScreenTimer = 0, m_endOfStartupScreenTimer = 0;
    int32_t m_timeOfStartupScreen = 0;
    std::vector<std::u16string> m_warningTitle;
    std::vector<std::vector<std::u16string>> m_warningText;
    int32_t m_warningPage = 0;
    bool m_keyPressedDuringStartupScreen = false;

  private:
    void startScreen(int32_t screen, int32_t t, int32_t duration);
    void buildWarning();

    GamePictures m_pictures;
    int32_t m_screenWidth;
    int32_t m_screenHeight;
    Hooks m_hooks;
};

}  // namespace game
