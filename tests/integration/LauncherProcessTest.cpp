// Runs the real launcher executables and checks what a user sees: the lines
// printed and the exit code.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

#include "tests/support/HangGuard.h"

extern char** environ;

namespace {

struct Outcome {
    int exitCode = -1000;
    std::string out;
    std::string err;
};

// Runs the program with a virtual-display-free host and a hang guard.
Outcome runProgram(const std::string& program, const std::vector<std::string>& args) {
    int outPipe[2], errPipe[2];
    EXPECT_EQ(pipe(outPipe), 0);
    EXPECT_EQ(pipe(errPipe), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, outPipe[1], 1);
    posix_spawn_file_actions_adddup2(&actions, errPipe[1], 2);
    posix_spawn_file_actions_addclose(&actions, outPipe[0]);
    posix_spawn_file_actions_addclose(&actions, errPipe[0]);

    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) env.emplace_back(*e);
    env.emplace_back("ZAVROSK_HEADLESS=1");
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
        bool closed = o.out.size() >= kClosing.size() &&
                      o.out.compare(o.out.size() - kClosing.size(), kClosing.size(), kClosing) == 0;
        EXPECT_EQ(closed, c.exitCode == 0) << o.out;
    }
}

TEST(LauncherProcess, PrintsTheConfigurationChosen) {
    Outcome o = runProgram(LAUNCH_TEST_EXE, {"-canvas", "176", "208", "-zoom", "3", "-softkeys",
                                             "-21", "-22", "-MIDletClass", "SelfEnding"});
    EXPECT_NE(o.out.find("Current configuration:\n----------------------\nCanvas: 176x208\n"
                         "Zoom: x3\nSoftkeys: (-21)(-22)\nFont: NK-6600\nKeymap: Generic\n \n"),
              std::string::npos)
        << o.out;
}

TEST(LauncherProcess, AnOptionMissingItsValueEndsBeforeAnyWindow) {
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
    EXPECT_EQ(o.exitCode, -2);
    EXPECT_NE(o.out.find("Launching class: Zavrosk\n"), std::string::npos) << o.out;
}

}  // namespace
