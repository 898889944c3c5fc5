#pragma once

#include <sys/types.h>

#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/HangGuard.h"

namespace integration {

// launch-test started as the game with the stand-in on the real shell, on the
// headless window system, in a folder of its own: commands go to its standard
// input, its output lines are collected as they come. Any other executable
// can be started the same way, on the display that DISPLAY names.
class ShellProcess {
  public:
    enum class WindowSystem { Headless, Display };
    // Where the standard output goes: collected with the errors, or into a
    // pipe that nobody reads from any more (the errors are still collected).
    enum class StandardOutput { Collected, ReaderGone };

    // folder holds rms.dat and a recorder that stands in for the browser;
    // mode is launch-test's first argument.
    explicit ShellProcess(const std::string& folder, const std::string& mode = "--launch-shell");
    // program started with the arguments in the folder, on the window system.
    ShellProcess(const std::string& folder, const std::string& program,
                 const std::vector<std::string>& args, WindowSystem windows,
                 StandardOutput standardOutput = StandardOutput::Collected);
    ~ShellProcess();
    ShellProcess(const ShellProcess&) = delete;
    ShellProcess& operator=(const ShellProcess&) = delete;

    void send(const std::string& command);
    // The first line after the last one waited for that contains the text;
    // none after the timeout.
    std::optional<std::string> waitFor(const std::string& text,
                                       int timeoutMs = testsupport::hangGuardMs(5000));
    // Like waitFor, but the line must contain every one of the texts.
    std::optional<std::string> waitForAll(const std::vector<std::string>& texts,
                                          int timeoutMs = testsupport::hangGuardMs(5000));
    // The exit code once the process has ended within the timeout.
    std::optional<int> waitForExit(int timeoutMs);
    // Everything printed so far, standard output and error.
    std::string output();
    pid_t pid() const { return m_pid; }

  private:
    void readAll(int fd);

    pid_t m_pid = -1;
    std::optional<int> m_exit;
    int m_input = -1;
    std::mutex m_lock;
    std::condition_variable m_changed;
    std::vector<std::string> m_lines;
    std::string m_partial;
    size_t m_next = 0;
    bool m_ended = false;
    std::thread m_reader;
};

}  // namespace integration
