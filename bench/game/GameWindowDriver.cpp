#include "bench/game/GameWindowDriver.h"

#include <functional>
#include <thread>

#include "bench/game/NotReached.h"
#include "bench/game/ScreenWatch.h"

namespace bench {

using integration::BRIEFING;
using integration::describe;
using integration::LEVEL_MENU;
using integration::MAIN_MENU;
using integration::Screenshot;
using integration::ScreenText;
using integration::SELECT_MODE;
using integration::SOUND_QUESTION;
using integration::WARNING;

namespace {

void pause(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// At most this many Returns and this long from the warning's first page to
// the main menu (it has three pages and the title, each fading in).
constexpr int START_PRESSES = 12;
constexpr auto START_TIME = std::chrono::seconds(40);

// The first flights stop for help boxes now and then; the guard on the
// time it may take to see the wanted flight time.
constexpr auto FLIGHTS_LIMIT = std::chrono::seconds(120);
// Some flight must be seen under way for this long without a break.
constexpr double LONGEST_FLIGHT_SECONDS = 4;

// The briefing by its text, not the level menu that shows text in the same
// rows; the briefing's box lets the landscape under it tint its colour on
// the OpenGL path, so the box's colour is not asked for.
bool showsBriefing(const Screenshot& shot) {
    const ScreenText text{BRIEFING.name, BRIEFING.minimumPixels, BRIEFING.topAtLeast,
                          BRIEFING.bottomAtMost};
    return text.shownOn(shot) && !LEVEL_MENU.shownOn(shot);
}

// The keys of the flights, every two seconds: Return (it closes a box,
// fires, picks "Fly again"), then the flap held from 0.7 s to 1.6 s.
class FlapRhythm {
  public:
    explicit FlapRhythm(integration::DesktopSession& session) : m_session(session) {}
    ~FlapRhythm() {
        try {
            release();
        } catch (const std::exception&) {
            // The game is on its way out with its session.
        }
    }
    FlapRhythm(const FlapRhythm&) = delete;
    FlapRhythm& operator=(const FlapRhythm&) = delete;

    void keysDue(std::chrono::steady_clock::duration sinceStart) {
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(sinceStart).count();
        const long long cycle = ms / 2000, into = ms % 2000;
        if (cycle != m_cycle) {
            release();
            m_session.xdotool({"key", "Return"});
            m_cycle = cycle;
            m_flapped = false;
        }
        if (!m_flapped && !m_held && into >= 700 && into < 1600) {
            m_session.xdotool({"keydown", "Return"});
            m_held = true;
        }
        if (into >= 1600) release();
    }

  private:
    void release() {
        if (!m_held) return;
        m_session.xdotool({"keyup", "Return"});
        m_held = false;
        m_flapped = true;
    }

    integration::DesktopSession& m_session;
    long long m_cycle = -1;
    bool m_held = false, m_flapped = false;
};

}  // namespace

GameWindowDriver::GameWindowDriver(integration::DesktopSession& session)
    : m_session(session), m_reader(session.display()) {
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    while (!m_reader.canvasWindow()) {
        if (Clock::now() > deadline) throw NotReached("no game window: " + session.output());
        pause(50);
    }
    m_session.xdotool({"mousemove", "1000", "760"});
}

Screenshot GameWindowDriver::shoot() {
    // The OpenGL display replaces the first window: a missing window is
    // looked for once more.
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (auto shot = m_reader.readCanvas()) return *std::move(shot);
        pause(200);
    }
    fail("no-window", "the game's window is gone: " + m_session.output());
}

void GameWindowDriver::waitFor(const ScreenText& screen, int timeoutMs) {
    waitFor(
        screen.name, [&](const Screenshot& shot) { return screen.shownOn(shot); }, timeoutMs);
}

void GameWindowDriver::waitFor(const std::string& name,
                               const std::function<bool(const Screenshot&)>& shows, int timeoutMs) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    Screenshot shot = shoot();
    while (!shows(shot)) {
        if (Clock::now() > deadline)
            fail(name + "-never", name + " never showed: " + describe(shot));
        pause(50);
        shot = shoot();
    }
    pause(800);
}

void GameWindowDriver::press(const std::string& key) {
    m_session.xdotool({"key", key});
}

void GameWindowDriver::reachMainMenu() {
    waitFor(SOUND_QUESTION, 15000);
    press("Return");  // yes
    // The splash takes its 6 s.
    waitFor(WARNING, 15000);
    // Each Return then turns a warning page, and the one after the last page
    // ends the title. A page and the title take their key once they have
    // faded in, and on the OpenGL path a page's text shows only then: so a
    // Return goes to a screen that has stayed the same for a moment, and the
    // next waits until the screen has changed.
    Screenshot before = shoot();
    const auto deadline = Clock::now() + START_TIME;
    for (int presses = 0; presses < START_PRESSES && Clock::now() < deadline;) {
        pause(300);
        const Screenshot shot = shoot();
        if (MAIN_MENU.shownOn(shot)) {
            pause(800);
            return;
        }
        if (shot.pixels != before.pixels) {
            before = shot;
            continue;
        }
        press("Return");
        ++presses;
        const auto changeDeadline = Clock::now() + std::chrono::seconds(3);
        do {
            pause(100);
            before = shoot();
        } while (before.pixels == shot.pixels && Clock::now() < changeDeadline);
    }
    fail("main-menu-never", "no main menu after the warning and the title: " + describe(shoot()));
}

void GameWindowDriver::enterFirstCareerLevel() {
    press("Return");  // Play
    waitFor(SELECT_MODE, 8000);
    press("Return");  // the career
    waitFor(LEVEL_MENU, 8000);
    press("Down");
    pause(300);
    press("Return");  // the first level
    waitFor("briefing", showsBriefing, 8000);
    press("Return");  // the briefing is read
    pause(1200);
}

UsageTotals GameWindowDriver::measureMainMenu(Clock::duration duration) {
    ScreenWatch watch(m_reader, m_session.programPid());
    bool moved = false;
    UsageTotals usage;
    try {
        usage = watch.throughout(
            "the main menu",
            [&](const Screenshot& shot, const Screenshot* previous) {
                if (previous && previous->pixels != shot.pixels) moved = true;
                return MAIN_MENU.shownOn(shot);
            },
            duration);
    } catch (const NotReached& e) {
        fail("main-menu-left", e.what());
    }
    // The scrolling landscape moves under the items of a game that runs.
    if (!moved) fail("main-menu-still", "the main menu stood still all along");
    return usage;
}

UsageTotals GameWindowDriver::measureFlights(Clock::duration wanted) {
    ScreenWatch watch(m_reader, m_session.programPid());
    FlapRhythm keys(m_session);
    UsageTotals usage;
    try {
        usage = watch.whileShown(
            "a flight under way",
            [](const Screenshot& shot, const Screenshot* previous) {
                return previous && integration::showsFlightUnderWay(shot, *previous);
            },
            wanted, FLIGHTS_LIMIT, [&](Clock::duration sinceStart) { keys.keysDue(sinceStart); });
    } catch (const NotReached& e) {
        fail("flights-short", e.what());
    }
    if (usage.longestStretchSeconds < LONGEST_FLIGHT_SECONDS)
        fail("flights-broken",
             "no flight was seen under way for " + std::to_string(LONGEST_FLIGHT_SECONDS) +
                 " s in a row; the longest: " + std::to_string(usage.longestStretchSeconds) + " s");
    return usage;
}

void GameWindowDriver::close() {
    const unsigned long window = m_reader.canvasWindow();
    if (!window) throw NotReached("no window to close");
    m_session.close(window);
    if (!m_session.waitForExit(5000)) throw NotReached("no exit after closing the window");
}

void GameWindowDriver::fail(const std::string& name, const std::string& why) {
    try {
        m_session.shoot(m_session.window(1000));
        m_session.keepShot(name);
    } catch (const std::exception&) {
        // Only the picture for a person to look at is lost.
    }
    throw NotReached(why);
}

}  // namespace bench
