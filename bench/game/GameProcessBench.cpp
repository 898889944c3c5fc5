// The whole game process at its real pace with the music on, measured two
// ways, each against a reference in the same run.
//
// Headless: the game on the headless window system against the shell idling
// with the stand-in game (the same shell, host and pace without the game's
// work). For each: the time from the start to the application's own first
// drawn frame and the process's peak resident memory; for the game, its CPU
// time over wall time on the main menu and during scripted flights (fire,
// flap, land, fly again), for the reference on its main menu.
//
// In a window: the game executable itself in its window on a private Xvfb,
// played with keys and followed by its window's pixels, on the main menu and
// in the same kind of flights, against a bare SDL program presenting 800 x 600
// frames at the game's pace on a server of its own, the two taking turns in
// rounds. The window is captured four times a second, and only time in which
// it shows what is measured counts: the main menu in every capture, and
// flights while one is seen under way (a box over the flight, the results and
// the menus between flights do not count). For each: CPU time and context
// switches per wall second; the ratios' minimum, median and maximum over the
// rounds are the figures. With ZAVROSK_BASELINE_EXE naming another build's
// game executable, that build takes its turn in every round as well, so two
// builds compare under the same load.
//
// A run that does not get where it drives the game ends with an error, and
// the program then exits nonzero.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "bench/common/RatioReporter.h"
#include "bench/game/BareFrames.h"
#include "bench/game/GameWindowDriver.h"
#include "bench/game/NotReached.h"
#include "bench/game/ProcessUsage.h"
#include "bench/game/ScreenWatch.h"
#include "bench/game/UsageTotals.h"
#include "bench/game/WindowReader.h"
#include "tests/integration/DesktopSession.h"
#include "tests/integration/ShellProcess.h"
#include "tests/integration/WindowedSetting.h"

namespace {

using Clock = std::chrono::steady_clock;
using bench::GameWindowDriver;
using bench::NotReached;
using bench::ProcessUsage;
using bench::UsageTotals;
using integration::DesktopSession;
using integration::ShellProcess;
using integration::storeWindowedSetting;

// Long enough that even the idle shell's CPU time comes to a few dozen of
// the 10 ms ticks it is counted in.
constexpr auto MENU_TIME = std::chrono::seconds(20);
constexpr auto FLIGHT_TIME = std::chrono::seconds(20);

constexpr int KEY_ENTER = 10;
constexpr int KEY_DOWN = 40;

long peakResidentKb(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string key;
    while (status >> key) {
        if (key == "VmHWM:") {
            long kb = 0;
            status >> kb;
            return kb;
        }
        status.ignore(4096, '\n');
    }
    throw NotReached("process gone");
}

// The game on the headless window system, driven by window key codes sent
// as commands on its standard input and followed through the view lines it
// prints.
class HeadlessGame {
  public:
    explicit HeadlessGame(ShellProcess& process) : m_process(process) {}
    // Pressed and released.
    void key(int code) { m_process.send("key " + std::to_string(code)); }
    void press(int code) { m_process.send("press " + std::to_string(code)); }
    void release(int code) { m_process.send("release " + std::to_string(code)); }
    // The first line after the last one waited for that holds every text.
    std::optional<std::string> waitForAll(const std::vector<std::string>& texts, int timeoutMs) {
        return m_process.waitForAll(texts, timeoutMs);
    }
    pid_t pid() const { return m_process.pid(); }

  private:
    ShellProcess& m_process;
};

// The next line holding every text.
std::string expect(HeadlessGame& game, const std::vector<std::string>& texts, int timeoutMs) {
    if (auto line = game.waitForAll(texts, timeoutMs)) return *line;
    std::string wanted;
    for (const auto& t : texts) wanted += " \"" + t + "\"";
    throw NotReached("no line with" + wanted);
}

// Milliseconds from start to the first frame presented after the line that
// starts with marker: the application prints it in the pass that draws its
// first frame, before drawing. Presents before the marker are the host's own.
// The present count is polled every millisecond, so the frame is placed
// within about that.
double firstDrawnFrameMs(ShellProcess& process, const std::string& marker,
                         Clock::time_point start) {
    const auto deadline = start + std::chrono::seconds(10);
    while (Clock::now() < deadline) {
        process.send("frames");
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        std::istringstream lines(process.output());
        long before = -1;
        bool marked = false;
        for (std::string line; std::getline(lines, line);) {
            if (!marked && line.rfind(marker, 0) == 0) marked = true;
            if (line.rfind("frames ", 0) != 0) continue;
            const long count = std::stol(line.substr(7));
            if (!marked) {
                before = count;
            } else if (count > before) {
                return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            }
        }
    }
    throw NotReached("no frame drawn after \"" + marker + "\"");
}

// CPU time over wall time while the action runs for the duration.
template <typename Action>
double cpuOverWall(pid_t pid, Clock::duration duration, Action action) {
    const double cpu0 = ProcessUsage::of(pid).cpuSeconds;
    const auto wall0 = Clock::now();
    while (Clock::now() - wall0 < duration) action();
    const double cpu = ProcessUsage::of(pid).cpuSeconds - cpu0;
    return cpu / std::chrono::duration<double>(Clock::now() - wall0).count();
}

void idle() {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
}

// Yes to the sound question; the splash ends by itself; the warning's pages
// and the title give way to a key.
void reachMainMenu(HeadlessGame& game) {
    game.key(KEY_ENTER);
    expect(game, {"splash=0"}, 5000);
    expect(game, {"splash=1"}, 15000);
    bool menu = false;
    for (int i = 0; i < 20 && !menu; ++i) {
        game.key(KEY_ENTER);
        menu = game.waitForAll({"mode=0 screen=4 ", "menu=1", "items=Play|"}, 400).has_value();
    }
    if (!menu) throw NotReached("no main menu");
}

// The first career level from the main menu: Play, the career, the second row.
void enterFirstCareerLevel(HeadlessGame& game) {
    game.key(KEY_ENTER);
    expect(game, {"screen=11 ", "title=Select mode"}, 5000);
    game.key(KEY_ENTER);
    expect(game, {"screen=16 ", "game=8 ", "items=Scrapbook|"}, 5000);
    game.key(KEY_DOWN);
    expect(game, {"screen=16 ", "sel=1 "}, 3000);
    game.key(KEY_ENTER);
    expect(game, {"game=9 ", "menu=3"}, 5000);
}

// CPU over wall time in flights: every key goes on (closes a box, fires,
// picks "Fly again"), and every flight flaps for a while.
double flightCpu(HeadlessGame& game) {
    const double cpu = cpuOverWall(game.pid(), FLIGHT_TIME, [&] {
        game.key(KEY_ENTER);
        std::this_thread::sleep_for(std::chrono::milliseconds(700));
        game.press(KEY_ENTER);
        std::this_thread::sleep_for(std::chrono::milliseconds(900));
        game.release(KEY_ENTER);
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
    });
    // Flown, not stuck on a screen: the shot left the cannon meanwhile.
    expect(game, {"game=3 "}, 1000);
    return cpu;
}

struct Figures {
    double firstFrameMs = 0;
    double menuCpu = 0;
    double flightCpu = 0;
    double peakMb = 0;
};

void close(ShellProcess& process) {
    process.send("close");
    if (!process.waitForExit(5000)) throw NotReached("no exit after close");
}

Figures shellIdling(const std::string& folder) {
    Figures f;
    const auto start = Clock::now();
    ShellProcess shell(folder, "--launch-shell");
    f.firstFrameMs = firstDrawnFrameMs(shell, "loadSplashAndTitle", start);
    shell.send("key 10");
    if (!shell.waitForAll({"view mode=0 screen=4 state=1"}, 5000))
        throw NotReached("no stand-in menu");
    f.menuCpu = cpuOverWall(shell.pid(), MENU_TIME, idle);
    f.peakMb = double(peakResidentKb(shell.pid())) / 1024.0;
    close(shell);
    return f;
}

Figures gameFlying(const std::string& folder) {
    Figures f;
    const auto start = Clock::now();
    ShellProcess process(folder, "--launch-game-paced");
    HeadlessGame game(process);
    f.firstFrameMs = firstDrawnFrameMs(process, "view mode=5", start);
    reachMainMenu(game);
    f.menuCpu = cpuOverWall(game.pid(), MENU_TIME, idle);
    enterFirstCareerLevel(game);
    f.flightCpu = flightCpu(game);
    f.peakMb = double(peakResidentKb(game.pid())) / 1024.0;
    close(process);
    return f;
}

void gameAgainstIdleShell(benchmark::State& state) {
    char pattern[] = "/tmp/zavrosk-bench-XXXXXX";
    const std::string folder = mkdtemp(pattern);
    for (auto _ : state) {
        try {
            const Figures reference = shellIdling(folder);
            const Figures game = gameFlying(folder);
            state.counters["first_frame_ms"] = game.firstFrameMs;
            state.counters["first_frame_ratio"] = game.firstFrameMs / reference.firstFrameMs;
            state.counters["menu_cpu"] = game.menuCpu;
            state.counters["menu_cpu_ratio"] = game.menuCpu / reference.menuCpu;
            state.counters["flight_cpu"] = game.flightCpu;
            state.counters["flight_cpu_ratio"] = game.flightCpu / reference.menuCpu;
            state.counters["peak_rss_mb"] = game.peakMb;
            state.counters["peak_rss_ratio"] = game.peakMb / reference.peakMb;
            state.counters["ref_first_frame_ms"] = reference.firstFrameMs;
            state.counters["ref_cpu"] = reference.menuCpu;
        } catch (const NotReached& e) {
            state.SkipWithError(e.what());
            break;
        }
    }
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

// --- in a window ---------------------------------------------------------------

// The size of the servers: room for the 800 x 600 window with a margin.
constexpr int SCREEN_WIDTH = 1024;
constexpr int SCREEN_HEIGHT = 768;

// The window mapped and painting before its usage counts.
constexpr auto SETTLE = std::chrono::seconds(1);

// The bare program's usage while every capture shows a new frame of its own.
UsageTotals bareSdlUsage() {
    DesktopSession session(SCREEN_WIDTH, SCREEN_HEIGHT);
    session.startProgram(BARE_SDL_WINDOW_EXE, {"--paced"});
    if (!session.waitForLine("presenting", 10000) || !session.window())
        throw NotReached("the bare SDL program shows no window: " + session.output());
    std::this_thread::sleep_for(SETTLE);
    bench::WindowReader reader(session.display());
    const UsageTotals usage =
        bench::ScreenWatch(reader, session.programPid())
            .throughout(
                "the bare program's frames",
                [](const integration::Screenshot& shot, const integration::Screenshot* previous) {
                    return bench::showsBarePacedFrame(shot) &&
                           (!previous || previous->pixels != shot.pixels);
                },
                MENU_TIME);
    const unsigned long window = reader.canvasWindow();
    if (!window) throw NotReached("no window to close");
    session.close(window);
    if (!session.waitForExit(5000)) throw NotReached("no exit after closing the window");
    return usage;
}

struct WindowFigures {
    UsageTotals menu, flight;
};

WindowFigures gameInWindow(const std::string& game) {
    DesktopSession session(SCREEN_WIDTH, SCREEN_HEIGHT);
    storeWindowedSetting(session.folder());
    session.startProgram(game, {});
    GameWindowDriver driver(session);
    driver.reachMainMenu();
    WindowFigures f;
    f.menu = driver.measureMainMenu(MENU_TIME);
    driver.enterFirstCareerLevel();
    f.flight = driver.measureFlights(FLIGHT_TIME);
    driver.close();
    return f;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

void setSpread(benchmark::State& state, const std::string& name, const std::vector<double>& v) {
    state.counters[name + "_min"] = *std::min_element(v.begin(), v.end());
    state.counters[name + "_median"] = median(v);
    state.counters[name + "_max"] = *std::max_element(v.begin(), v.end());
}

// One game's figures over the rounds: per wall second, and as ratios to the
// reference's.
struct Contender {
    Contender(std::string name, std::string program)
        : prefix(std::move(name)), executable(std::move(program)) {}
    std::string prefix, executable;
    std::vector<double> menuCpu, flightCpu, menuSwitches, flightSwitches;
    std::vector<double> menuCpuRatios, flightCpuRatios, menuSwitchRatios, flightSwitchRatios;
};

// A reference figure for a game's turn: the mean of the reference's turns
// before and after it, so that a drift in the machine's load falls on both.
struct Reference {
    double cpu = 0, switches = 0;
};

void gameInWindowAgainstBareSdl(benchmark::State& state) {
    std::vector<Contender> games = {Contender("", ZAVROSK_EXE)};
    if (const char* baseline = std::getenv("ZAVROSK_BASELINE_EXE"); baseline && *baseline)
        games.emplace_back("baseline_", baseline);
    const int rounds = static_cast<int>(state.range(0));
    std::vector<UsageTotals> references;
    for (auto _ : state) {
        try {
            // Every game between two turns of the reference; with a baseline
            // the two change places every round.
            references.push_back(bareSdlUsage());
            for (int round = 0; round < rounds; ++round) {
                if (round % 2 && games.size() > 1) std::swap(games[0], games[1]);
                for (Contender& game : games) {
                    const WindowFigures f = gameInWindow(game.executable);
                    references.push_back(bareSdlUsage());
                    const UsageTotals& before = references[references.size() - 2];
                    const UsageTotals& after = references.back();
                    const Reference reference{
                        (before.cpuPerSecond() + after.cpuPerSecond()) / 2,
                        (before.switchesPerSecond() + after.switchesPerSecond()) / 2};
                    game.menuCpu.push_back(f.menu.cpuPerSecond());
                    game.flightCpu.push_back(f.flight.cpuPerSecond());
                    game.menuSwitches.push_back(f.menu.switchesPerSecond());
                    game.flightSwitches.push_back(f.flight.switchesPerSecond());
                    game.menuCpuRatios.push_back(f.menu.cpuPerSecond() / reference.cpu);
                    game.flightCpuRatios.push_back(f.flight.cpuPerSecond() / reference.cpu);
                    game.menuSwitchRatios.push_back(f.menu.switchesPerSecond() /
                                                    reference.switches);
                    game.flightSwitchRatios.push_back(f.flight.switchesPerSecond() /
                                                      reference.switches);
                    std::printf(
                        "round %d %s: reference %.3f cpu %.0f switches/s; menu %.3f (%.2f) "
                        "%.0f/s (%.2f); flight %.3f (%.2f) %.0f/s (%.2f) over %.1f s, the longest "
                        "%.1f s\n",
                        round, game.prefix.empty() ? "game" : game.prefix.c_str(), reference.cpu,
                        reference.switches, f.menu.cpuPerSecond(), game.menuCpuRatios.back(),
                        f.menu.switchesPerSecond(), game.menuSwitchRatios.back(),
                        f.flight.cpuPerSecond(), game.flightCpuRatios.back(),
                        f.flight.switchesPerSecond(), game.flightSwitchRatios.back(),
                        f.flight.wallSeconds, f.flight.longestStretchSeconds);
                    std::fflush(stdout);
                }
            }
        } catch (const NotReached& e) {
            state.SkipWithError(e.what());
            return;
        }
    }
    std::vector<double> referenceCpu, referenceSwitches;
    for (const UsageTotals& r : references) {
        referenceCpu.push_back(r.cpuPerSecond());
        referenceSwitches.push_back(r.switchesPerSecond());
    }
    setSpread(state, "ref_cpu", referenceCpu);
    setSpread(state, "ref_switches_per_s", referenceSwitches);
    for (const Contender& game : games) {
        setSpread(state, game.prefix + "menu_ratio", game.menuCpuRatios);
        setSpread(state, game.prefix + "flight_ratio", game.flightCpuRatios);
        setSpread(state, game.prefix + "menu_switch_ratio", game.menuSwitchRatios);
        setSpread(state, game.prefix + "flight_switch_ratio", game.flightSwitchRatios);
        state.counters[game.prefix + "menu_cpu_median"] = median(game.menuCpu);
        state.counters[game.prefix + "flight_cpu_median"] = median(game.flightCpu);
        state.counters[game.prefix + "menu_switches_per_s_median"] = median(game.menuSwitches);
        state.counters[game.prefix + "flight_switches_per_s_median"] = median(game.flightSwitches);
    }
}

}  // namespace

BENCHMARK(gameAgainstIdleShell)->Iterations(1)->Repetitions(3)->Unit(benchmark::kSecond);
BENCHMARK(gameInWindowAgainstBareSdl)
    ->ArgName("rounds")
    ->Arg(5)
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

int main(int argc, char** argv) {
    return bench::runWithRatios(argc, argv);
}
