#pragma once

#include <chrono>
#include <functional>
#include <string>

#include "bench/game/UsageTotals.h"
#include "bench/game/WindowReader.h"
#include "tests/integration/DesktopSession.h"
#include "tests/integration/GameScreens.h"

namespace bench {

// Plays the real game in its window on a private X server, as a player
// would: keys go in through xdotool, and where the game has got to is read
// from the window's pixels. Every step checks that the game got there and
// throws NotReached otherwise (keeping the window's picture where
// ZAVROSK_TEST_SCREENS names a folder).
class GameWindowDriver {
  public:
    using Clock = std::chrono::steady_clock;

    // Waits for the game's window and moves the pointer off it, so that no
    // menu item follows it.
    explicit GameWindowDriver(integration::DesktopSession& session);

    integration::Screenshot shoot();
    // Waits until the screen shows, then a moment more: a screen takes keys
    // a moment after it shows.
    void waitFor(const integration::ScreenText& screen, int timeoutMs);
    void waitFor(const std::string& name,
                 const std::function<bool(const integration::Screenshot&)>& shows, int timeoutMs);
    void press(const std::string& key);

    // From the start to the main menu: yes to the sound question, the
    // splash, the warning's pages and the title.
    void reachMainMenu();
    // From the main menu into the first career level, its briefing read.
    void enterFirstCareerLevel();

    // The game's usage while it stays on the main menu, which must show in
    // every capture and move on between them.
    UsageTotals measureMainMenu(Clock::duration duration);
    // The game's usage in flights, counted only while one is seen under way,
    // until that adds up to wanted; the keys go on all along (they close a
    // box, fire, pick "Fly again"), and every flight flaps for a while. At
    // least one flight must be seen under way for several seconds in a row.
    UsageTotals measureFlights(Clock::duration wanted);

    // Closes the window as a window manager does and waits for the exit.
    void close();

  private:
    [[noreturn]] void fail(const std::string& name, const std::string& why);

    integration::DesktopSession& m_session;
    WindowReader m_reader;
};

}  // namespace bench
