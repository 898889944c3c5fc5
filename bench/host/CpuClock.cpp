/*
 * Takes CPU times from two sources and returns them all in nanoseconds: the system's CPU clocks
 * for this process and thread, and the /proc stat line for the display server, which counts in
 * clock ticks. The readings are running totals, so a cost is the difference between two of them.
 */
#include "bench/host/CpuClock.h"

#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

namespace bench {
namespace {

// The pid of the Xvfb whose command line names the display, or 0.
long findDisplayServer() {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) return 0;
    const std::string wanted = display;
    // With an error code, a /proc that cannot be opened gives an empty loop instead of an
    // exception.
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
        const std::string name = entry.path().filename().string();
        // Only all-digit names are processes, which also lets stol below parse the name.
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        std::ifstream in(entry.path() / "cmdline", std::ios::binary);
        std::string cmdline((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // Arguments are separated by zero bytes. One must equal $DISPLAY exactly: an Xvfb started
        // with :99 is not found for :99.0.
        std::stringstream args(cmdline);
        std::string program;
        std::getline(args, program, '\0');
        if (program.find("Xvfb") == std::string::npos) continue;
        for (std::string arg; std::getline(args, arg, '\0');) {
            if (arg == wanted) return std::stol(name);
        }
    }
    return 0;
}

}  // namespace

int64_t processCpuNanos() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

int64_t threadCpuNanos() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

int64_t displayServerCpuNanos() {
    // Searched for on the first call only; a result of 0 is kept as well.
    static const long server = findDisplayServer();
    if (server == 0) return -1;
    std::ifstream in("/proc/" + std::to_string(server) + "/stat");
    std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Fields after the command name in parentheses: utime and stime are the
    // 12th and 13th of them.
    const size_t close = stat.rfind(')');
    if (close == std::string::npos) return -1;
    // Skips the parenthesis and the space after it, so field 1 is the process state.
    std::stringstream fields(stat.substr(close + 2));
    std::string field;
    long long user = 0, system = 0;
    for (int i = 1; i <= 13 && fields >> field; ++i) {
        if (i == 12) user = std::stoll(field);
        if (i == 13) system = std::stoll(field);
    }
    const long ticks = sysconf(_SC_CLK_TCK);
    // At 100 ticks a second one tick is 10,000,000 ns, so 250 ticks give 2.5 s, and shorter spans
    // than a tick do not show.
    return (user + system) * (1000000000LL / ticks);
}

}  // namespace bench
