// Random input for the real game, headless, for a given time: keys, held
// keys, clicks, focus changes and frame times. Fails on a crash, a hang, a
// sanitizer report or memory that keeps growing; a clean exit (the random
// keys find the exit question now and then) starts the game again.
//
//   game_soak [--seconds N] [--seed N]
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "tests/integration/ShellProcess.h"

namespace {

using Clock = std::chrono::steady_clock;

// Longest time the count of "passes " in the output may stand still before the game is taken to
// hang.
constexpr int HANG_SECONDS = 20;
// Fixed slack on top of the relative growth limit, so that a small process is not failed for
// normal variation.
constexpr long GROWTH_ALLOWANCE_KB = 48 * 1024;

// Resident memory from the VmRSS line of /proc, in KB. Gives 0 when the process is gone or the
// line is absent, which cannot raise the maxima taken from the samples.
long residentKb(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string key;
    long value = 0;
    while (status >> key) {
        if (key == "VmRSS:") {
            status >> value;
            return value;
        }
        // Drops the rest of the line, so that the next word read is again a key.
        status.ignore(4096, '\n');
    }
    return 0;
}

// Builds one input command. After the rare Esc, each numbered case has a chance of 1 in 20 and the
// default takes the other 13. Repeated entries in the table raise a key's share: 10 fills 3 of its
// 17 places.
std::string randomCommand(std::mt19937& random) {
    static const int keys[] = {10, 10, 10, 32, 37, 38, 39, 40, 40, 48, 49, 50, 53, 57, 65, 67, 86};
    // Gives 0 to n - 1, so n must be above zero.
    const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    // Esc is rare: on the main menu it leads to the exit question, and a
    // run has to live long enough for its memory to tell.
    if (pick(60) == 0) return "key 27";
    switch (pick(20)) {
        case 0:
            return "press 10";
        case 1:
            return "release 10";
        case 2:
            return "click " + std::to_string(pick(800)) + " " + std::to_string(pick(600));
        case 3:
            return "mousedown " + std::to_string(pick(800)) + " " + std::to_string(pick(600));
        case 4:
            return "mouseup " + std::to_string(pick(800)) + " " + std::to_string(pick(600));
        case 5:
            // Focus changes come in one of eight draws of this case, about 1 in 160 commands; the
            // rest become a key.
            return pick(8) == 0 ? (pick(2) ? "focus lost" : "focus gained") : "key 40";
        case 6:
            // A quarter of the steps are forced to 0, so that frames without elapsed time come up
            // often; the others lie between 0 and 699.
            return "step " + std::to_string(pick(4) == 0 ? 0 : pick(700));
        default:
            return "key " + std::to_string(keys[pick(sizeof keys / sizeof keys[0])]);
    }
}

// Every thread's stack of a hung game, when gdb is at hand, so a hang found
// once can be read without reproducing it.
void printStacks(pid_t pid) {
    if (std::system("command -v gdb >/dev/null 2>&1") != 0) return;
    const std::string command =
        "gdb -p " + std::to_string(pid) + " -batch -nx -ex 'thread apply all bt' 2>/dev/null";
    // gdb writes to the same stdout from another process; flushing first keeps its stacks below
    // the message that announces them.
    std::fflush(stdout);
    if (std::system(command.c_str()) != 0) std::printf("soak: gdb could not read the stacks\n");
}

// Marks are tried in list order, so the one reported need not be the earliest in the output. On a
// match, what receives up to 400 characters from the mark on; otherwise it is left alone.
bool reportsAFault(const std::string& output, std::string& what) {
    for (const char* mark : {"ERROR: AddressSanitizer", "ERROR: LeakSanitizer",
                             "runtime error:", "catch-all", "terminate called"}) {
        const size_t at = output.find(mark);
        if (at != std::string::npos) {
            what = output.substr(at, 400);
            return true;
        }
    }
    return false;
}

}  // namespace

// Plays run after run until the time is up or something fails. Returns 0 on a pass, 1 on a failure
// and 2 when there is no folder to work in.
int main(int argc, char** argv) {
    int seconds = 60;
    unsigned seed = static_cast<unsigned>(std::random_device{}());
    // Options are read in pairs; a last name without a value is ignored, and so are unknown names.
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string name = argv[i];
        if (name == "--seconds") seconds = std::atoi(argv[i + 1]);
        if (name == "--seed") seed = static_cast<unsigned>(std::strtoul(argv[i + 1], nullptr, 10));
    }
    // Printed up front so that a failing run's random sequence can be drawn again with --seed.
    // Timing still varies, so the game may react differently.
    std::printf("soak: %d s, seed %u\n", seconds, seed);
    std::mt19937 random(seed);
    char pattern[] = "/tmp/zavrosk-soak-XXXXXX";
    if (!mkdtemp(pattern)) return 2;
    // One folder serves all runs, so a restarted game finds the files that the previous one left.
    const std::string folder = pattern;

    const auto end = Clock::now() + std::chrono::seconds(seconds);
    int runs = 0;
    long commands = 0;
    long peakKb = 0;
    int failures = 0;
    std::set<std::string> seen;  // screen and game state pairs reached
    while (Clock::now() < end && failures == 0) {
        ++runs;
        auto game = std::make_unique<integration::ShellProcess>(folder, "--launch-game");
        const auto started = Clock::now();
        auto lastBeat = started;
        size_t beats = 0;
        std::vector<long> samples;  // one a second
        auto nextSample = started;
        for (;;) {
            // A timeout of 0 just polls. Exit code 0 ends this run without a failure, and the
            // outer loop starts the next.
            if (const auto code = game->waitForExit(0)) {
                if (*code != 0) {
                    std::printf(
                        "soak: the game ended with %d\n%s\n", *code,
                        game->output()
                            .substr(game->output().size() > 4000 ? game->output().size() - 4000 : 0)
                            .c_str());
                    ++failures;
                }
                break;
            }
            if (Clock::now() >= end) break;
            game->send(randomCommand(random));
            ++commands;
            // Waits 3 to 10 ms between commands. The delay draws from the same generator as the
            // commands, so changing it shifts the whole sequence for a given seed.
            std::this_thread::sleep_for(std::chrono::milliseconds(3 + random() % 8));
            // The checks below run about once a second; the other rounds only send input.
            if (Clock::now() < nextSample) continue;
            // Advancing from the planned time rather than from now keeps the samples from drifting
            // apart.
            nextSample += std::chrono::seconds(1);
            const std::string output = game->output();
            std::string fault;
            if (reportsAFault(output, fault)) {
                std::printf("soak: %s\n", fault.c_str());
                ++failures;
                break;
            }
            size_t count = 0;
            for (size_t at = output.find("passes "); at != std::string::npos;
                 at = output.find("passes ", at + 1))
                ++count;
            // The count covers the output so far, so a live game keeps raising it; any rise
            // restarts the hang timer.
            if (count > beats) {
                beats = count;
                lastBeat = Clock::now();
            } else if (Clock::now() - lastBeat > std::chrono::seconds(HANG_SECONDS)) {
                std::printf("soak: no pass for %d s: the game hangs; its last output:\n%s\n",
                            HANG_SECONDS,
                            output.substr(output.size() > 3000 ? output.size() - 3000 : 0).c_str());
                // Has to happen while the hung process still exists, before the run is wound up
                // below.
                printStacks(game->pid());
                ++failures;
                break;
            }
            const long kb = residentKb(game->pid());
            samples.push_back(kb);
            peakKb = std::max(peakKb, kb);
        }
        // Memory of a run that lived long enough: its last tenth against the
        // highest point of its first third (after warming up).
        if (failures == 0 && samples.size() >= 30) {
            long early = 0;
            for (size_t i = samples.size() / 10; i < samples.size() / 3; ++i)
                early = std::max(early, samples[i]);
            long late = 0;
            for (size_t i = samples.size() * 9 / 10; i < samples.size(); ++i)
                late = std::max(late, samples[i]);
            std::printf(
                "soak: run %d lived %zu s, resident %ld KB after warming up, %ld KB at the end\n",
                runs, samples.size(), early, late);
            // For an early peak of 100000 KB the limit is 100000 + 25000 + 49152 = 174152 KB.
            if (late > early + early / 4 + GROWTH_ALLOWANCE_KB) {
                std::printf("soak: memory keeps growing\n");
                ++failures;
            }
        }
        const std::string output = game->output();
        for (size_t at = output.find(" screen="); at != std::string::npos;
             at = output.find(" screen=", at + 1)) {
            // The entry runs from "screen=" to the end of the game value: " screen=16 game=8
            // sel=1" yields "screen=16 game=8". The set keeps each pair once across all runs.
            const size_t stateEnd = output.find(' ', output.find(" game=", at) + 1);
            if (stateEnd != std::string::npos)
                seen.insert(output.substr(at + 1, stateEnd - at - 1));
        }
        game->send("close");
        game->waitForExit(3000);
    }
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    std::printf("soak: %s after %d runs, %ld inputs, peak resident %ld KB, %zu screens and states:",
                failures ? "FAILED" : "passed", runs, commands, peakKb, seen.size());
    for (const auto& s : seen) std::printf(" %s", s.c_str());
    std::printf("\n");
    return failures ? 1 : 0;
}
