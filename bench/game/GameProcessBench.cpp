// The whole game process on the headless window system at its real pace with
// the music on: time from the start to the first presented frame, then 30 s
// of scripted flights (fire, flap, land, fly again) measured as the process's
// CPU time over the wall time, and its peak resident memory. Goals: first
// frame under 300 ms, at most 10 % of one core, under 150 MB.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "tests/integration/ShellProcess.h"

namespace {

using Clock = std::chrono::steady_clock;

double cpuSeconds(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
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
    return 0;
}

void scriptedFlightsAtRealPace(benchmark::State& state) {
    char pattern[] = "/tmp/zavrosk-bench-XXXXXX";
    const std::string folder = mkdtemp(pattern);
    for (auto _ : state) {
        const auto start = Clock::now();
        integration::ShellProcess game(folder, "--launch-game-paced");
        double firstFrameMs = -1;
        while (firstFrameMs < 0 && Clock::now() - start < std::chrono::seconds(5)) {
            game.send("frames");
            const auto line = game.waitFor("frames ", 50);
            if (line && *line != "frames 0")
                firstFrameMs =
                    std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            else
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        game.send("key 10");  // sound on
        if (!game.waitFor("splash=1", 15000)) state.SkipWithError("no warning");
        // The warning's pages and the title give way to a key.
        bool menu = false;
        for (int i = 0; i < 20 && !menu; ++i) {
            game.send("key 10");
            menu = game.waitFor("mode=0 screen=4 ", 400).has_value();
        }
        for (const char* seen : {"screen=11 ", "screen=16 "}) {
            game.send("key 10");
            if (!game.waitFor(seen, 5000)) state.SkipWithError(seen);
        }
        game.send("key 40");
        game.waitFor("sel=1 ", 3000);
        game.send("key 10");
        game.waitFor("game=9 ", 5000);
        const double cpu0 = cpuSeconds(game.pid());
        const auto wall0 = Clock::now();
        // Flights for 30 s: every key goes on (closes a box, fires, picks
        // "Fly again"), and every flight flaps for a while.
        while (Clock::now() - wall0 < std::chrono::seconds(30)) {
            game.send("key 10");
            std::this_thread::sleep_for(std::chrono::milliseconds(700));
            game.send("press 10");
            std::this_thread::sleep_for(std::chrono::milliseconds(900));
            game.send("release 10");
            std::this_thread::sleep_for(std::chrono::milliseconds(400));
        }
        const double cpu = cpuSeconds(game.pid()) - cpu0;
        const double wall = std::chrono::duration<double>(Clock::now() - wall0).count();
        state.counters["cpu_over_wall"] = cpu / wall;
        state.counters["first_frame_ms"] = firstFrameMs;
        state.counters["peak_rss_mb"] = double(peakResidentKb(game.pid())) / 1024.0;
        game.send("close");
        game.waitForExit(3000);
    }
    std::filesystem::remove_all(folder);
}

}  // namespace

BENCHMARK(scriptedFlightsAtRealPace)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_MAIN();
