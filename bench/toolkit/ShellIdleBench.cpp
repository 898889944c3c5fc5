// The real shell with the stand-in game idling on the main menu for 20 s on
// the headless window system at its own 33 ms pace: the process's CPU time
// over the wall time, as the counter cpu_over_wall.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "tests/integration/ShellProcess.h"

namespace {

// utime + stime of the process in seconds, from /proc.
double cpuSeconds(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::istringstream fields(text.substr(text.rfind(')') + 2));
    std::string field;
    double ticks = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i) {
        if (i == 14 || i == 15) ticks += std::stod(field);
    }
    return ticks / double(sysconf(_SC_CLK_TCK));
}

void idleOnTheMainMenu(benchmark::State& state) {
    char pattern[] = "/tmp/zavrosk-idle-XXXXXX";
    const std::string folder = mkdtemp(pattern);
    for (auto _ : state) {
        integration::ShellProcess shell(folder);
        if (!shell.waitFor("loadSplashAndTitle")) state.SkipWithError("no start");
        shell.send("key 10");
        if (!shell.waitFor("view mode=0 screen=4 state=1")) state.SkipWithError("no menu");
        const double cpu0 = cpuSeconds(shell.pid());
        const auto wall0 = std::chrono::steady_clock::now();
        std::this_thread::sleep_for(std::chrono::seconds(20));
        const double cpu = cpuSeconds(shell.pid()) - cpu0;
        const double wall =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();
        state.counters["cpu_over_wall"] = cpu / wall;
        shell.send("close");
        shell.waitForExit(3000);
    }
    std::filesystem::remove_all(folder);
}

}  // namespace

BENCHMARK(idleOnTheMainMenu)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_MAIN();
