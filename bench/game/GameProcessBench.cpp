// The whole game process on the headless window system at its real pace with
// the music on, against the shell idling with the stand-in game (the same
// shell, host and pace without the game's work), both measured in the same
// run. For each: the time from the start to the application's own first drawn
// frame and the process's peak resident memory; for the game, its CPU time
// over wall time on the main menu and during scripted flights (fire, flap,
// land, fly again), for the reference on its main menu. Counters hold the
// figures and their ratios to the reference; a run that does not get where
// it drives the game ends with an error, and the program then exits nonzero.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "bench/common/RatioReporter.h"
#include "tests/integration/ShellProcess.h"

namespace {

using Clock = std::chrono::steady_clock;
using integration::ShellProcess;

// Long enough that even the idle shell's CPU time comes to a few dozen of
// the 10 ms ticks it is counted in.
constexpr auto MENU_TIME = std::chrono::seconds(20);
constexpr auto FLIGHT_TIME = std::chrono::seconds(20);

// A step the process did not reach.
struct NotReached : std::runtime_error {
    using std::runtime_error::runtime_error;
};

double cpuSeconds(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (text.empty()) throw NotReached("process gone");
    std::istringstream fields(text.substr(text.rfind(')') + 2));
    std::string field;
    double ticks = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i)
        if (i == 14 || i == 15) ticks += std::stod(field);
    return ticks / double(sysconf(_SC_CLK_TCK));
}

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

// The next line holding every text.
std::string expect(ShellProcess& process, const std::vector<std::string>& texts, int timeoutMs) {
    if (auto line = process.waitForAll(texts, timeoutMs)) return *line;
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
double cpuOverWall(ShellProcess& process, Clock::duration duration, Action action) {
    const double cpu0 = cpuSeconds(process.pid());
    const auto wall0 = Clock::now();
    while (Clock::now() - wall0 < duration) action();
    const double cpu = cpuSeconds(process.pid()) - cpu0;
    return cpu / std::chrono::duration<double>(Clock::now() - wall0).count();
}

void idle() {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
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
    expect(shell, {"view mode=0 screen=4 state=1"}, 5000);
    f.menuCpu = cpuOverWall(shell, MENU_TIME, idle);
    f.peakMb = double(peakResidentKb(shell.pid())) / 1024.0;
    close(shell);
    return f;
}

Figures gameFlying(const std::string& folder) {
    Figures f;
    const auto start = Clock::now();
    ShellProcess game(folder, "--launch-game-paced");
    f.firstFrameMs = firstDrawnFrameMs(game, "view mode=5", start);
    // Yes to the sound question; the splash ends by itself; the warning's
    // pages and the title give way to a key.
    game.send("key 10");
    expect(game, {"splash=0"}, 5000);
    expect(game, {"splash=1"}, 15000);
    bool menu = false;
    for (int i = 0; i < 20 && !menu; ++i) {
        game.send("key 10");
        menu = game.waitForAll({"mode=0 screen=4 ", "menu=1", "items=Play|"}, 400).has_value();
    }
    if (!menu) throw NotReached("no main menu");
    f.menuCpu = cpuOverWall(game, MENU_TIME, idle);
    // The first career level: Play, the career, the second row.
    game.send("key 10");
    expect(game, {"screen=11 ", "title=Select mode"}, 5000);
    game.send("key 10");
    expect(game, {"screen=16 ", "game=8 ", "items=Scrapbook|"}, 5000);
    game.send("key 40");
    expect(game, {"screen=16 ", "sel=1 "}, 3000);
    game.send("key 10");
    expect(game, {"game=9 ", "menu=3"}, 5000);
    // Every key goes on (closes a box, fires, picks "Fly again"), and every
    // flight flaps for a while.
    f.flightCpu = cpuOverWall(game, FLIGHT_TIME, [&] {
        game.send("key 10");
        std::this_thread::sleep_for(std::chrono::milliseconds(700));
        game.send("press 10");
        std::this_thread::sleep_for(std::chrono::milliseconds(900));
        game.send("release 10");
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
    });
    // Flown, not stuck on a screen: the shot left the cannon meanwhile.
    expect(game, {"game=3 "}, 1000);
    f.peakMb = double(peakResidentKb(game.pid())) / 1024.0;
    close(game);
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

}  // namespace

BENCHMARK(gameAgainstIdleShell)->Iterations(1)->Repetitions(3)->Unit(benchmark::kSecond);

int main(int argc, char** argv) {
    return bench::runWithRatios(argc, argv);
}
