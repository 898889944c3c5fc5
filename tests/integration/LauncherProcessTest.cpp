// Runs the real launcher executables and checks what a user sees: the lines
// printed and the exit code.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/integration/ShellProcess.h"
#include "tests/support/HangGuard.h"

// POSIX leaves it to the program to declare this variable.
extern char** environ;

namespace {

struct Outcome {
    int exitCode = -1000;
    std::string out;
    std::string err;
};

// This process's environment without the variables that choose a display
// (or the headless host), plus the given entries.
std::vector<std::string> environmentWith(const std::vector<std::string>& extra) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        if (entry.rfind("DISPLAY=", 0) == 0 || entry.rfind("WAYLAND_DISPLAY=", 0) == 0 ||
            entry.rfind("ZAVROSK_HEADLESS=", 0) == 0 || entry.rfind("SDL_VIDEODRIVER=", 0) == 0) {
            continue;
        }
        env.push_back(entry);
    }
    env.insert(env.end(), extra.begin(), extra.end());
    return env;
}

// Runs the program in the environment (and the folder, when one is given)
// with a 10 s safety limit.
Outcome runProgramIn(std::vector<std::string> env, const std::string& program,
                     const std::vector<std::string>& args, const std::string& folder = "") {
    int outPipe[2], errPipe[2];
    EXPECT_EQ(pipe(outPipe), 0);
    EXPECT_EQ(pipe(errPipe), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, outPipe[1], 1);
    posix_spawn_file_actions_adddup2(&actions, errPipe[1], 2);
    posix_spawn_file_actions_addclose(&actions, outPipe[0]);
    posix_spawn_file_actions_addclose(&actions, errPipe[0]);
    if (!folder.empty()) posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());

    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::vector<std::string> argStore{program};
    argStore.insert(argStore.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : argStore) argv.push_back(a.data());
    argv.push_back(nullptr);

    Outcome outcome;
    auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(outPipe[1]);
    close(errPipe[1]);
    if (rc != 0) {
        ADD_FAILURE() << "cannot start " << program;
        return outcome;
    }
    pollfd fds[2] = {{outPipe[0], POLLIN, 0}, {errPipe[0], POLLIN, 0}};
    std::string* sinks[2] = {&outcome.out, &outcome.err};
    int open = 2;
    while (open > 0) {
        auto elapsed = std::chrono::steady_clock::now() - start;
        if (elapsed > testsupport::hangGuard(std::chrono::seconds(10))) {
            kill(pid, SIGKILL);
            ADD_FAILURE() << program << " did not end";
            break;
        }
        if (poll(fds, 2, 100) <= 0) continue;
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP))) continue;
            char buffer[4096];
            ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
            if (n > 0) {
                sinks[i]->append(buffer, static_cast<size_t>(n));
            } else {
                close(fds[i].fd);
                fds[i].fd = -1;
                --open;
            }
        }
    }
    int status = 0;
    waitpid(pid, &status, 0);
    if (WIFEXITED(status)) outcome.exitCode = static_cast<int8_t>(WEXITSTATUS(status));
    return outcome;
}

// Runs the program on the headless host.
Outcome runProgram(const std::string& program, const std::vector<std::string>& args) {
    return runProgramIn(environmentWith({"ZAVROSK_HEADLESS=1"}), program, args);
}

const std::string kBanner = " \nQuillibarEmu v2.1 - Rev.5\n-------------------------\n \nusage:\n";
const std::string kClosing = " \n---------------\nMIDlet Stopped!\n===============\n \n";

std::string startLines(const std::string& className) {
    return " \n \nStarting MIDlet\n---------------\nLaunching class: " + className + "\n";
}

TEST(LauncherProcess, ExitCodesTellHowTheApplicationEnded) {
    struct Case {
        const char* className;
        int exitCode;
        const char* errorLine;
    } cases[] = {
        {"SelfEnding", 0, ""},
        // "Close MIDlet" while the game thread repaints: the thread ends and
        // the host loop with it.
        {"MenuClose", 0, ""},
        {"NoSuchApplication", -2, "ClassNotFoundException: NoSuchApplication\n"},
        {"NotAMIDlet", -3, "ClassCastException: NotAMIDlet is not a MIDlet\n"},
        {"ThrowingStart", -3, "IllegalStateException: startApp failed on purpose\n"},
        {"ThrowingConstructor", -3, "RuntimeException: constructor failed on purpose\n"},
    };
    for (const Case& c : cases) {
        Outcome o = runProgram(LAUNCH_TEST_EXE, {"-MIDletClass", c.className});
        EXPECT_EQ(o.exitCode, c.exitCode) << c.className;
        EXPECT_EQ(o.err, c.errorLine) << c.className;
        EXPECT_EQ(o.out.rfind(kBanner, 0), 0u) << o.out;
        EXPECT_NE(o.out.find(startLines(c.className)), std::string::npos) << o.out;
        // The length is tested first because the subtraction would wrap around for output shorter
        // than the closing text.
        bool closed = o.out.size() >= kClosing.size() &&
                      o.out.compare(o.out.size() - kClosing.size(), kClosing.size(), kClosing) == 0;
        // The closing lines must appear exactly when the exit code is 0: a failed start prints its
        // error and ends without them.
        EXPECT_EQ(closed, c.exitCode == 0) << o.out;
    }
}

TEST(LauncherProcess, PrintsTheConfigurationChosen) {
    // The values of -softkeys begin with a dash themselves and must still be taken as numbers, not
    // as options; the expected text shows both.
    Outcome o = runProgram(LAUNCH_TEST_EXE, {"-canvas", "176", "208", "-zoom", "3", "-softkeys",
                                             "-21", "-22", "-MIDletClass", "SelfEnding"});
    EXPECT_NE(o.out.find("Current configuration:\n----------------------\nCanvas: 176x208\n"
                         "Zoom: x3\nSoftkeys: (-21)(-22)\nFont: NK-6600\nKeymap: Generic\n \n"),
              std::string::npos)
        << o.out;
}

TEST(LauncherProcess, AnOptionMissingItsValueEndsBeforeAnyWindow) {
    // -zoom stands last, so nothing is left to be its value. The class before it is valid, so the
    // exit code 1 comes from the option alone.
    Outcome o = runProgram(LAUNCH_TEST_EXE, {"-MIDletClass", "SelfEnding", "-zoom"});
    EXPECT_EQ(o.exitCode, 1);
    EXPECT_EQ(o.err, "launch-test: option -zoom is missing its value\n");
    EXPECT_EQ(o.out.find("Current configuration:"), std::string::npos);
    EXPECT_EQ(o.out.find("Starting MIDlet"), std::string::npos);
}

TEST(LauncherProcess, AZoomBelowOneEndsBeforeAnyWindow) {
    for (const char* zoom : {"0", "-3"}) {
        Outcome o = runProgram(LAUNCH_TEST_EXE, {"-MIDletClass", "SelfEnding", "-zoom", zoom});
        EXPECT_EQ(o.exitCode, 1) << zoom;
        EXPECT_EQ(o.err,
                  std::string("launch-test: option -zoom needs 1 or more, not ") + zoom + "\n");
        EXPECT_EQ(o.out.find("Starting MIDlet"), std::string::npos) << zoom;
    }
}

TEST(LauncherProcess, TheManifestNamesTheApplication) {
    // The built-in manifest names Zavrosk, which the shipped launcher has not
    // registered: the class is looked up and not found.
    Outcome o = runProgram(LAUNCH_TEST_EXE, {});
    // The same code as for an unknown class given with -MIDletClass in the table above.
    EXPECT_EQ(o.exitCode, -2);
    EXPECT_NE(o.out.find("Launching class: Zavrosk\n"), std::string::npos) << o.out;
}

// A display name no X server answers on: no socket and no lock file.
std::string unansweredDisplay() {
    for (int n = 917;; ++n) {
        const std::string number = std::to_string(n);
        if (!std::filesystem::exists("/tmp/.X11-unix/X" + number) &&
            !std::filesystem::exists("/tmp/.X" + number + "-lock")) {
            return ":" + number;
        }
    }
}

TEST(LauncherProcess, WithoutADisplayOnlyTheHeadlessHostRuns) {
    const std::string noDisplay =
        ": no display: DISPLAY is not set or its server does not answer "
        "(ZAVROSK_HEADLESS=1 runs without one)\n";
    struct Case {
        const char* program;
        const char* name;
        std::vector<std::string> env;
    } cases[] = {
        {ZAVROSK_EXE, "zavrosk", {}},
        {LAUNCH_EXE, "launch", {}},
        {ZAVROSK_EXE, "zavrosk", {"DISPLAY=" + unansweredDisplay()}},
        {LAUNCH_EXE, "launch", {"DISPLAY=" + unansweredDisplay()}},
    };
    for (const Case& c : cases) {
        const std::string label = std::string(c.name) + (c.env.empty() ? "" : " " + c.env[0]);
        Outcome o = runProgramIn(environmentWith(c.env), c.program, {});
        EXPECT_EQ(o.exitCode, 1) << label;
        // SDL may say something of its own first; ours is the last line.
        const std::string expected = c.name + noDisplay;
        EXPECT_TRUE(o.err.size() >= expected.size() &&
                    o.err.compare(o.err.size() - expected.size(), expected.size(), expected) == 0)
            << label << ": " << o.err;
        EXPECT_EQ(o.out.find("Starting MIDlet"), std::string::npos) << label;
    }
    // The headless host is the one way to run without a display.
    Outcome headless = runProgram(LAUNCH_TEST_EXE, {"-MIDletClass", "SelfEnding"});
    EXPECT_EQ(headless.exitCode, 0) << headless.err;
}

TEST(LauncherProcess, ACanvasBeyondTheLimitIsRefusedBeforeAnythingIsMade) {
    const std::string limit =
        " is too large: the canvas times the zoom may be at most 8192 pixels on each side\n";
    struct Case {
        std::vector<std::string> args;
        const char* reported;
    } cases[] = {
        {{"-canvas", "100000", "100000"}, "canvas 100000x100000 at zoom 2"},
        {{"-canvas", "100000", "100000", "-3d"}, "canvas 100000x100000 at zoom 2"},
        {{"-canvas", "2147483647", "2147483647"}, "canvas 2147483647x2147483647 at zoom 2"},
        {{"-canvas", "20000", "20000", "-zoom", "1"}, "canvas 20000x20000 at zoom 1"},
        {{"-canvas", "30000", "30000"}, "canvas 30000x30000 at zoom 2"},
        // Each side alone fits; at its zoom the width does not.
        {{"-canvas", "4097", "2048", "-zoom", "2"}, "canvas 4097x2048 at zoom 2"},
        {{"-canvas", "100", "3000", "-zoom", "3"}, "canvas 100x3000 at zoom 3"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"-MIDletClass", "SelfEnding"});
        Outcome o = runProgram(LAUNCH_EXE, args);
        EXPECT_EQ(o.exitCode, 1) << c.reported;
        EXPECT_EQ(o.err, std::string("launch: ") + c.reported + limit);
        EXPECT_EQ(o.out.find("Current configuration:"), std::string::npos) << c.reported;
    }
    // At the limit exactly, the application runs.
    Outcome largest = runProgram(
        LAUNCH_TEST_EXE, {"-canvas", "4096", "2048", "-zoom", "2", "-MIDletClass", "SelfEnding"});
    EXPECT_EQ(largest.exitCode, 0) << largest.err;
    EXPECT_NE(largest.out.find("Canvas: 4096x2048\nZoom: x2\n"), std::string::npos) << largest.out;
}

// The resident size of a running process in kB, from /proc; 0 when gone.
int64_t residentKb(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmRSS:", 0) == 0) return std::stoll(line.substr(6));
    }
    return 0;
}

TEST(LauncherProcess, TheHeadlessHostDoesNotGrowWithTheFramesItPresents) {
    // The probe presents an 800 x 600 frame about every 10 ms, 1.9 MB each.
    std::vector<std::string> env = environmentWith({"ZAVROSK_HEADLESS=1"});
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::vector<std::string> argStore{LAUNCH_TEST_EXE, "-canvas",      "800",
                                      "600",           "-MIDletClass", "HostProbe"};
    std::vector<char*> argv;
    for (auto& a : argStore) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()), 0);
    posix_spawn_file_actions_destroy(&actions);
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    const int64_t early = residentKb(pid);
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    const int64_t late = residentKb(pid);
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    ASSERT_GT(early, 0) << "the host ended early";
    // A few hundred frames went by; keeping them would be hundreds of MB.
    EXPECT_LT(late - early, 32 * 1024) << early << " kB, then " << late << " kB";
}

TEST(LauncherProcess, StartingRemovesTheTemporarySavesOfEndedProcessesOnly) {
    char pattern[] = "/tmp/zavrosk-leftovers-XXXXXX";
    const std::string folder = ::mkdtemp(pattern);
    const pid_t ended = ::fork();
    if (ended == 0) std::_Exit(0);
    ::waitpid(ended, nullptr, 0);
    const std::string leftover = folder + "/rms.dat." + std::to_string(ended) + ".tmp";
    const std::string live = folder + "/rms.dat." + std::to_string(::getpid()) + ".tmp";
    std::ofstream(leftover) << "half a save";
    std::ofstream(live) << "a save under way";
    Outcome o = runProgramIn(environmentWith({"ZAVROSK_HEADLESS=1"}), LAUNCH_TEST_EXE,
                             {"-MIDletClass", "SelfEnding"}, folder);
    EXPECT_EQ(o.exitCode, 0) << o.err;
    EXPECT_FALSE(std::filesystem::exists(leftover));
    EXPECT_TRUE(std::filesystem::exists(live));
    std::filesystem::remove_all(folder);
}

// Waits under a hang guard until the file exists and holds more than its
// head (a save of the game's stores).
bool waitForSave(const std::string& file) {
    const auto deadline =
        std::chrono::steady_clock::now() + testsupport::hangGuard(std::chrono::seconds(10));
    std::error_code error;
    while (!(std::filesystem::is_regular_file(file, error) &&
             std::filesystem::file_size(file, error) > 20)) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

// What is written on the standard output is diagnostics: with nobody left to
// read it (as after "| head -1"), every write fails, and the program plays on
// and ends as it always does.
TEST(LauncherProcess, AStandardOutputNobodyReadsEndsNothing) {
    char pattern[] = "/tmp/zavrosk-unread-XXXXXX";
    const std::string folder = ::mkdtemp(pattern);
    {
        // The game's start-up writes its lines, then saves its stores.
        integration::ShellProcess game(folder, LAUNCH_TEST_EXE, {"--launch-game"},
                                       integration::ShellProcess::WindowSystem::Headless,
                                       integration::ShellProcess::StandardOutput::ReaderGone);
        EXPECT_TRUE(waitForSave(folder + "/rms.dat"));
        game.send("key 10");
        game.send("close");
        EXPECT_EQ(game.waitForExit(testsupport::hangGuardMs(5000)), 0);
        EXPECT_EQ(game.output(), "");  // no failure reported
    }
    {
        // The launcher's banner, and its debug lines on top.
        integration::ShellProcess launcher(folder, LAUNCH_TEST_EXE,
                                           {"-debug", "-MIDletClass", "SelfEnding"},
                                           integration::ShellProcess::WindowSystem::Headless,
                                           integration::ShellProcess::StandardOutput::ReaderGone);
        EXPECT_EQ(launcher.waitForExit(testsupport::hangGuardMs(5000)), 0);
        EXPECT_EQ(launcher.output(), "");
    }
    std::filesystem::remove_all(folder);
}

// A save that is not a plain file, a FIFO (which would wait for a writer for
// ever) or a folder, is one that cannot be read: the game starts with no
// stores, and its first save keeps what was there before it writes a file.
TEST(LauncherProcess, ASaveThatIsNoPlainFileStartsTheGameWithTheMessage) {
    struct Case {
        const char* what;
        int (*make)(const char* path);
        std::filesystem::file_type kept;
    } cases[] = {
        {"a FIFO", [](const char* path) { return ::mkfifo(path, 0644); },
         std::filesystem::file_type::fifo},
        {"a folder", [](const char* path) { return ::mkdir(path, 0755); },
         std::filesystem::file_type::directory},
    };
    for (const Case& c : cases) {
        char pattern[] = "/tmp/zavrosk-save-XXXXXX";
        const std::string folder = ::mkdtemp(pattern);
        ASSERT_EQ(c.make((folder + "/rms.dat").c_str()), 0) << c.what;
        {
            integration::ShellProcess game(folder, "--launch-game");
            EXPECT_TRUE(game.waitFor("rms.dat could not be read; kept as rms.dat.unreadable"))
                << c.what << "\n"
                << game.output();
            EXPECT_TRUE(game.waitFor("view mode=5")) << c.what << "\n" << game.output();
            game.send("close");
            EXPECT_EQ(game.waitForExit(testsupport::hangGuardMs(5000)), 0) << c.what;
        }
        EXPECT_TRUE(std::filesystem::is_regular_file(folder + "/rms.dat")) << c.what;
        EXPECT_EQ(std::filesystem::symlink_status(folder + "/rms.dat.unreadable").type(), c.kept)
            << c.what;
        std::filesystem::remove_all(folder);
    }
}

}  // namespace
