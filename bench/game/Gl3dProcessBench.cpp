// The real game on the generic launcher in a window of a private Xvfb, drawn
// through OpenGL ("-3d", Mesa's llvmpipe) against the same game drawn by the
// raster path, both played with xdotool in the same run and alternated round
// by round, and followed by their window's pixels. For each: the launcher's
// CPU time and context switches per wall second while the window shows the
// main menu in every capture, and while it shows a flight under way (boxes,
// results and menus between flights do not count); for the OpenGL path also
// the share of the CPU time spent in llvmpipe's own rasteriser threads. A run
// that does not get where it drives the game ends with an error, and the
// program then exits nonzero. At the end one line per figure gives the
// minimum, median and maximum of the rounds' ratios. With
// --other_launch=PATH each round also plays another build of the launcher on
// the OpenGL path against the same raster reference (a build from before a
// change, say), so both stand side by side in one run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/common/RatioReporter.h"
#include "bench/game/GameWindowDriver.h"
#include "bench/game/NotReached.h"
#include "bench/game/ProcessUsage.h"
#include "bench/game/UsageTotals.h"
#include "tests/integration/DesktopSession.h"

namespace {

using bench::GameWindowDriver;
using bench::NotReached;
using bench::ProcessUsage;
using bench::UsageTotals;
using integration::DesktopSession;

constexpr auto MENU_TIME = std::chrono::seconds(15);
constexpr auto FLIGHT_TIME = std::chrono::seconds(20);

struct Figures {
    UsageTotals menu, flight;
    double menuServerCpu = 0;  // the X server's CPU seconds per wall second
};

Figures play(bool openGL, const std::string& launcher = LAUNCH_EXE) {
    DesktopSession session(1024, 768);
    std::vector<std::string> args = {"-canvas", "800", "600", "-zoom", "1"};
    if (openGL) args.push_back("-3d");
    args.insert(args.end(), {"-MIDletClass", "Zavrosk"});
    session.startProgram(launcher, args);
    GameWindowDriver driver(session);
    driver.reachMainMenu();
    // A failed OpenGL start falls back to the raster path, which is not
    // what is measured.
    if (openGL && session.output().find("OGL Error") != std::string::npos)
        throw NotReached("no OpenGL: " + session.output());
    Figures f;
    const ProcessUsage server0 = ProcessUsage::of(session.serverPid());
    f.menu = driver.measureMainMenu(MENU_TIME);
    const ProcessUsage server1 = ProcessUsage::of(session.serverPid());
    f.menuServerCpu = (server1.cpuSeconds - server0.cpuSeconds) /
                      std::chrono::duration<double>(server1.at - server0.at).count();
    driver.enterFirstCareerLevel();
    f.flight = driver.measureFlights(FLIGHT_TIME);
    driver.close();
    return f;
}

// Every round's ratios, for the summary at the end.
struct Rounds {
    std::vector<double> menu, flight, otherMenu, otherFlight;
    std::vector<double> menuSwitches, flightSwitches, otherMenuSwitches, otherFlightSwitches;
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

double cpuRatio(const UsageTotals& measured, const UsageTotals& reference) {
    return measured.cpuPerSecond() / reference.cpuPerSecond();
}

double switchRatio(const UsageTotals& measured, const UsageTotals& reference) {
    return measured.switchesPerSecond() / reference.switchesPerSecond();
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
                rounds().otherMenu.push_back(cpuRatio(other.menu, raster.menu));
                rounds().otherFlight.push_back(cpuRatio(other.flight, raster.flight));
                rounds().otherMenuSwitches.push_back(switchRatio(other.menu, raster.menu));
                rounds().otherFlightSwitches.push_back(switchRatio(other.flight, raster.flight));
                state.counters["other_menu_cpu_ratio"] = rounds().otherMenu.back();
                state.counters["other_flight_cpu_ratio"] = rounds().otherFlight.back();
                state.counters["other_menu_switches_per_s"] = other.menu.switchesPerSecond();
                state.counters["other_flight_switches_per_s"] = other.flight.switchesPerSecond();
            }
            rounds().menu.push_back(cpuRatio(openGL.menu, raster.menu));
            rounds().flight.push_back(cpuRatio(openGL.flight, raster.flight));
            rounds().menuSwitches.push_back(switchRatio(openGL.menu, raster.menu));
            rounds().flightSwitches.push_back(switchRatio(openGL.flight, raster.flight));
            state.counters["menu_cpu_ratio"] = rounds().menu.back();
            state.counters["flight_cpu_ratio"] = rounds().flight.back();
            state.counters["menu_switch_ratio"] = rounds().menuSwitches.back();
            state.counters["flight_switch_ratio"] = rounds().flightSwitches.back();
            state.counters["gl_menu_cpu"] = openGL.menu.cpuPerSecond();
            state.counters["gl_flight_cpu"] = openGL.flight.cpuPerSecond();
            state.counters["gl_menu_llvmpipe"] = openGL.menu.rasteriserPerSecond();
            state.counters["gl_flight_llvmpipe"] = openGL.flight.rasteriserPerSecond();
            state.counters["gl_menu_switches_per_s"] = openGL.menu.switchesPerSecond();
            state.counters["gl_flight_switches_per_s"] = openGL.flight.switchesPerSecond();
            state.counters["ref_menu_cpu"] = raster.menu.cpuPerSecond();
            state.counters["ref_flight_cpu"] = raster.flight.cpuPerSecond();
            state.counters["ref_menu_switches_per_s"] = raster.menu.switchesPerSecond();
            state.counters["ref_flight_switches_per_s"] = raster.flight.switchesPerSecond();
            state.counters["gl_menu_xvfb"] = openGL.menuServerCpu;
            state.counters["ref_menu_xvfb"] = raster.menuServerCpu;
            std::printf(
                "-3d: menu %.3f cpu %.0f switches/s, flight %.3f %.0f/s over %.1f s; raster: "
                "menu %.3f %.0f/s, flight %.3f %.0f/s over %.1f s\n",
                openGL.menu.cpuPerSecond(), openGL.menu.switchesPerSecond(),
                openGL.flight.cpuPerSecond(), openGL.flight.switchesPerSecond(),
                openGL.flight.wallSeconds, raster.menu.cpuPerSecond(),
                raster.menu.switchesPerSecond(), raster.flight.cpuPerSecond(),
                raster.flight.switchesPerSecond(), raster.flight.wallSeconds);
            std::fflush(stdout);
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
    printSpread("menu context switch ratio (-3d / raster)", rounds().menuSwitches);
    printSpread("flight context switch ratio (-3d / raster)", rounds().flightSwitches);
    printSpread("menu cpu ratio (other -3d / raster)", rounds().otherMenu);
    printSpread("flight cpu ratio (other -3d / raster)", rounds().otherFlight);
    printSpread("menu context switch ratio (other -3d / raster)", rounds().otherMenuSwitches);
    printSpread("flight context switch ratio (other -3d / raster)", rounds().otherFlightSwitches);
    return code;
}
