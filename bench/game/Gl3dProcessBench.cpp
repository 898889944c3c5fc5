// The real game on the generic launcher in a window of a private Xvfb, drawn
// through OpenGL ("-3d", Mesa's llvmpipe) against the same game drawn by the
// raster path, both driven with xdotool in the same run and alternated round
// by round. For each: the launcher's CPU time over wall time on the main menu
// and during scripted flights; for the OpenGL path also the share of that
// time spent in llvmpipe's own rasteriser threads. A run that does not get
// where it drives the game (checked in screenshots) ends with an error, and
// the program then exits nonzero. At the end one line per figure gives the
// minimum, median and maximum of the rounds' ratios. With
// --other_launch=PATH each round also plays another build of the launcher on
// the OpenGL path against the same raster reference (a build from before a
// change, say), so both stand side by side in one run.
#include <benchmark/benchmark.h>
#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "bench/common/RatioReporter.h"
#include "tests/integration/DesktopSession.h"
#include "tests/integration/GameScreens.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace integration;

constexpr auto MENU_TIME = std::chrono::seconds(15);
constexpr auto FLIGHT_TIME = std::chrono::seconds(20);

// The level's briefing by its text alone: below where the level menu's
// title stands.
const ScreenText BRIEFING_TEXT{"briefing", 500, 150, 539};

// A step the game did not reach.
struct NotReached : std::runtime_error {
    using std::runtime_error::runtime_error;
};

void pause(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// The name and CPU seconds (user and system) of one stat file.
struct TaskTime {
    std::string name;
    double seconds = 0;
};

bool readTask(const std::string& statPath, TaskTime& task) {
    std::ifstream in(statPath);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t open = text.find('('), close = text.rfind(')');
    if (open == std::string::npos || close == std::string::npos) return false;
    task.name = text.substr(open + 1, close - open - 1);
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    double ticks = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i)
        if (i == 14 || i == 15) ticks += std::stod(field);
    task.seconds = ticks / double(sysconf(_SC_CLK_TCK));
    return true;
}

// The process's CPU seconds in all, and in llvmpipe's threads (alive ones).
struct CpuTimes {
    double total = 0, rasteriser = 0;
};

CpuTimes cpuOf(pid_t pid) {
    CpuTimes times;
    const std::string root = "/proc/" + std::to_string(pid);
    TaskTime task;
    if (!readTask(root + "/stat", task)) throw NotReached("the game's process is gone");
    times.total = task.seconds;
    if (DIR* tasks = opendir((root + "/task").c_str())) {
        while (dirent* entry = readdir(tasks)) {
            if (entry->d_name[0] == '.') continue;
            if (readTask(root + "/task/" + entry->d_name + "/stat", task) &&
                task.name.rfind("llvmpipe", 0) == 0)
                times.rasteriser += task.seconds;
        }
        closedir(tasks);
    }
    return times;
}

double serverCpu(pid_t pid) {
    TaskTime task;
    return readTask("/proc/" + std::to_string(pid) + "/stat", task) ? task.seconds : 0;
}

struct Share {
    double cpu = 0;         // the game's CPU seconds per wall second
    double rasteriser = 0;  // of which in llvmpipe's threads
    double server = 0;      // the X server's CPU seconds per wall second
};

template <typename Action>
Share measure(DesktopSession& session, Clock::duration duration, Action action) {
    const CpuTimes before = cpuOf(session.programPid());
    const double server0 = serverCpu(session.serverPid());
    const auto wall0 = Clock::now();
    while (Clock::now() - wall0 < duration) action();
    const CpuTimes after = cpuOf(session.programPid());
    const double wall = std::chrono::duration<double>(Clock::now() - wall0).count();
    return {(after.total - before.total) / wall, (after.rasteriser - before.rasteriser) / wall,
            (serverCpu(session.serverPid()) - server0) / wall};
}

// The launcher's window; the OpenGL display replaces the first one.
class GameWindow {
  public:
    explicit GameWindow(DesktopSession& session) : m_session(session), m_id(session.window(10000)) {
        if (m_id == 0) throw NotReached("no window: " + session.output());
    }
    Screenshot shoot() {
        try {
            return m_session.shoot(m_id);
        } catch (const std::runtime_error&) {
            m_id = m_session.window(5000);
            return m_session.shoot(m_id);
        }
    }
    void waitFor(const ScreenText& screen, int timeoutMs) {
        const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
        Screenshot shot = shoot();
        while (!screen.shownOn(shot)) {
            if (Clock::now() > deadline) {
                m_session.keepShot(std::string(screen.name) + "-never");
                throw NotReached(std::string(screen.name) + " never showed: " + describe(shot));
            }
            pause(50);
            shot = shoot();
        }
        // A screen takes keys a moment after it shows.
        pause(800);
    }
    void close() { m_session.close(m_id); }

  private:
    DesktopSession& m_session;
    unsigned long m_id;
};

void press(DesktopSession& session, const char* key) {
    session.xdotool({"key", key});
}

struct Figures {
    Share menu, flight;
};

Figures play(bool openGL, const std::string& launcher = LAUNCH_EXE) {
    DesktopSession session(1024, 768);
    std::vector<std::string> args = {"-canvas", "800", "600", "-zoom", "1"};
    if (openGL) args.push_back("-3d");
    args.insert(args.end(), {"-MIDletClass", "Zavrosk"});
    session.startProgram(launcher, args);
    GameWindow window(session);
    session.xdotool({"mousemove", "1000", "760"});
    window.waitFor(SOUND_QUESTION, 15000);
    // A failed OpenGL start falls back to the raster path, which is not
    // what is measured.
    if (openGL && session.output().find("OGL Error") != std::string::npos)
        throw NotReached("no OpenGL: " + session.output());
    press(session, "Return");
    // The splash takes its 6 s; each Return then turns a warning page, and
    // the one after the last page ends the title.
    window.waitFor(WARNING, 15000);
    for (int page = 0; page < 8 && WARNING.shownOn(window.shoot()); ++page) {
        press(session, "Return");
        pause(900);
    }
    press(session, "Return");
    window.waitFor(MAIN_MENU, 8000);

    Figures f;
    f.menu = measure(session, MENU_TIME, [] { pause(200); });
    // The scrolling landscape's outlines come and go below the items.
    window.waitFor(MAIN_MENU, 5000);

    press(session, "Return");  // Play
    window.waitFor(SELECT_MODE, 8000);
    press(session, "Return");  // the career
    window.waitFor(LEVEL_MENU, 8000);
    press(session, "Down");
    pause(300);
    press(session, "Return");  // the first level
    // The briefing's box lets the landscape under it tint its colour.
    window.waitFor(BRIEFING_TEXT, 8000);
    press(session, "Return");  // the briefing is read
    pause(1200);
    // Every key goes on (closes a box, fires, picks "Fly again"), and every
    // flight flaps for a while; the sky while the flap is held tells a
    // flight from a screen that took the keys.
    int flying = 0;
    f.flight = measure(session, FLIGHT_TIME, [&] {
        press(session, "Return");
        pause(700);
        session.xdotool({"keydown", "Return"});
        pause(600);
        if (showsMorningSky(window.shoot())) ++flying;
        pause(300);
        session.xdotool({"keyup", "Return"});
        pause(400);
    });
    if (flying == 0) throw NotReached("no flight seen: " + describe(window.shoot()));
    window.close();
    if (!session.waitForExit(5000)) throw NotReached("no exit after close");
    return f;
}

// Every round's ratios, for the summary at the end.
struct Rounds {
    std::vector<double> menu, flight, otherMenu, otherFlight;
};

// The other launcher's path, none when not asked for.
std::string& otherLauncher() {
    static std::string path;
    return path;
}

Rounds& rounds() {
    static Rounds r;
    return r;
}

void openGLAgainstRaster(benchmark::State& state) {
    static int round = 0;
    for (auto _ : state) {
        try {
            // Alternated, so a load that drifts over the run falls on both.
            Figures raster, openGL, other;
            const bool withOther = !otherLauncher().empty();
            if (round++ % 2 == 0) {
                raster = play(false);
                openGL = play(true);
                if (withOther) other = play(true, otherLauncher());
            } else {
                if (withOther) other = play(true, otherLauncher());
                openGL = play(true);
                raster = play(false);
            }
            if (withOther) {
                rounds().otherMenu.push_back(other.menu.cpu / raster.menu.cpu);
                rounds().otherFlight.push_back(other.flight.cpu / raster.flight.cpu);
                state.counters["other_menu_cpu_ratio"] = rounds().otherMenu.back();
                state.counters["other_flight_cpu_ratio"] = rounds().otherFlight.back();
            }
            const double menuRatio = openGL.menu.cpu / raster.menu.cpu;
            const double flightRatio = openGL.flight.cpu / raster.flight.cpu;
            rounds().menu.push_back(menuRatio);
            rounds().flight.push_back(flightRatio);
            state.counters["menu_cpu_ratio"] = menuRatio;
            state.counters["flight_cpu_ratio"] = flightRatio;
            state.counters["gl_menu_cpu"] = openGL.menu.cpu;
            state.counters["gl_flight_cpu"] = openGL.flight.cpu;
            state.counters["gl_menu_llvmpipe"] = openGL.menu.rasteriser;
            state.counters["gl_flight_llvmpipe"] = openGL.flight.rasteriser;
            state.counters["ref_menu_cpu"] = raster.menu.cpu;
            state.counters["ref_flight_cpu"] = raster.flight.cpu;
            state.counters["gl_menu_xvfb"] = openGL.menu.server;
            state.counters["ref_menu_xvfb"] = raster.menu.server;
        } catch (const std::exception& e) {
            state.SkipWithError(e.what());
            break;
        }
    }
}

void printSpread(const char* name, std::vector<double> ratios) {
    if (ratios.empty()) return;
    std::sort(ratios.begin(), ratios.end());
    const size_t n = ratios.size();
    const double median = n % 2 ? ratios[n / 2] : (ratios[n / 2 - 1] + ratios[n / 2]) / 2;
    std::printf("%s over %zu rounds: min %.2f median %.2f max %.2f\n", name, n, ratios.front(),
                median, ratios.back());
}

}  // namespace

BENCHMARK(openGLAgainstRaster)->Iterations(1)->Repetitions(3)->Unit(benchmark::kSecond);

int main(int argc, char** argv) {
    // Our own option goes before the library sees the arguments.
    const std::string option = "--other_launch=";
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.rfind(option, 0) == 0) {
            otherLauncher() = arg.substr(option.size());
        } else {
            argv[kept++] = argv[i];
        }
    }
    argv[kept] = nullptr;
    const int code = bench::runWithRatios(kept, argv);
    printSpread("menu cpu ratio (-3d / raster)", rounds().menu);
    printSpread("flight cpu ratio (-3d / raster)", rounds().flight);
    printSpread("menu cpu ratio (other -3d / raster)", rounds().otherMenu);
    printSpread("flight cpu ratio (other -3d / raster)", rounds().otherFlight);
    return code;
}
