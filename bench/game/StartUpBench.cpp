// The game executable's start-up on the X display that DISPLAY names (run it
// under Xvfb): the time from starting the process to the moment its window
// shows the game's first screen, the sound question, read back from the X
// server; against a bare SDL2 program that opens the same 800 x 600 window and
// presents its first frame the same way. Each round starts both, one after
// the other, in alternating order; counters hold both times and their ratio,
// with min, median and max over the rounds. A process whose window never
// shows its first screen ends the run with an error, and the program then
// exits nonzero.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "bench/common/RatioReporter.h"
#include "bench/game/BareFrames.h"
#include "bench/game/NotReached.h"
#include "bench/game/WindowReader.h"
#include "tests/integration/GameScreens.h"
#include "tests/integration/ShellProcess.h"
#include "tests/integration/WindowedSetting.h"

namespace {

using Clock = std::chrono::steady_clock;
using bench::NotReached;
using bench::WindowReader;
using integration::ShellProcess;
using integration::storeWindowedSetting;
using Shows = std::function<bool(const integration::Screenshot&)>;

bool showsSoundQuestion(const integration::Screenshot& shot) {
    return integration::SOUND_QUESTION.shownOn(shot);
}

bool showsBareFrame(const integration::Screenshot& shot) {
    return bench::showsBareFirstFrame(shot);
}

// Milliseconds from start until a window of the process shows the screen.
// The window is read back every millisecond or so, which places the frame
// within about the time one read takes.
double msToScreen(WindowReader& reader, ShellProcess& process, Clock::time_point start,
                  const Shows& shows, const std::string& name) {
    const auto deadline = start + std::chrono::seconds(10);
    while (Clock::now() < deadline) {
        const auto picture = reader.readCanvas();
        if (picture && shows(*picture))
            return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        if (process.waitForExit(0)) throw NotReached(name + " ended: " + process.output());
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    throw NotReached(name + " never showed its first screen: " + process.output());
}

// The previous process's window must be gone before the next one is timed.
void waitForNoWindow(WindowReader& reader) {
    const auto deadline = Clock::now() + std::chrono::seconds(5);
    while (reader.canvasWindow()) {
        if (Clock::now() > deadline) throw NotReached("a window of 800 x 600 stays on the display");
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

double timeToFirstScreen(WindowReader& reader, const std::string& folder,
                         const std::string& program, const Shows& shows, const std::string& name) {
    waitForNoWindow(reader);
    const auto start = Clock::now();
    ShellProcess process(folder, program, {}, ShellProcess::WindowSystem::Display);
    const double ms = msToScreen(reader, process, start, shows, name);
    // The destructor ends it.
    return ms;
}

struct Round {
    double game = 0, reference = 0, baseline = 0;
};

// ZAVROSK_BASELINE_EXE may name an earlier build of the game, timed in the
// same rounds, for a before-and-after comparison in one run.
const char* baselineGame() {
    const char* path = std::getenv("ZAVROSK_BASELINE_EXE");
    return path && *path ? path : nullptr;
}

// The programs of a round start in an order that turns from round to round.
Round oneRound(WindowReader& reader, const std::string& folder, int round) {
    Round r;
    std::vector<std::function<void()>> runs{
        [&] {
            r.reference = timeToFirstScreen(reader, folder, BARE_SDL_WINDOW_EXE, showsBareFrame,
                                            "the bare program");
        },
        [&] {
            r.game = timeToFirstScreen(reader, folder, ZAVROSK_EXE, showsSoundQuestion, "the game");
        },
    };
    if (const char* baseline = baselineGame()) {
        runs.push_back([&, baseline] {
            r.baseline = timeToFirstScreen(reader, folder, baseline, showsSoundQuestion,
                                           "the baseline game");
        });
    }
    std::rotate(runs.begin(), runs.begin() + round % static_cast<int>(runs.size()), runs.end());
    for (auto& run : runs) run();
    return r;
}

void startUpOnDisplay(benchmark::State& state) {
    static int round = 0;
    char pattern[] = "/tmp/zavrosk-start-bench-XXXXXX";
    const std::string folder = mkdtemp(pattern);
    try {
        WindowReader reader;
        storeWindowedSetting(folder);
        // Each program once for the file cache before anything is timed.
        if (round == 0) oneRound(reader, folder, 0);
        for (auto _ : state) {
            const Round r = oneRound(reader, folder, round++);
            state.counters["first_screen_ms"] = r.game;
            state.counters["ref_first_frame_ms"] = r.reference;
            state.counters["first_screen_ratio"] = r.game / r.reference;
            if (baselineGame()) {
                state.counters["baseline_first_screen_ms"] = r.baseline;
                state.counters["baseline_ratio"] = r.baseline / r.reference;
            }
        }
    } catch (const NotReached& e) {
        state.SkipWithError(e.what());
    }
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

double minimum(const std::vector<double>& v) {
    return *std::min_element(v.begin(), v.end());
}

double maximum(const std::vector<double>& v) {
    return *std::max_element(v.begin(), v.end());
}

}  // namespace

BENCHMARK(startUpOnDisplay)
    ->Iterations(1)
    ->Repetitions(15)
    ->ComputeStatistics("min", minimum)
    ->ComputeStatistics("max", maximum)
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    return bench::runWithRatios(argc, argv);
}
