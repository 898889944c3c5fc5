/*
 * Runs a program as a child process over pipes so that a test can drive it with lines of text. The
 * constructor spawns the child and then a reader thread, which cuts the output into m_lines under
 * m_lock and signals m_changed. The waits for text walk m_lines with m_next, so a line that one
 * wait has passed over is not offered to the next. Destruction closes the child's input, ends the
 * child if it still runs and joins the reader last.
 */
#include "tests/integration/ShellProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>

#include "base/SpawnAttributes.h"

extern char** environ;

namespace integration {

ShellProcess::ShellProcess(const std::string& folder, const std::string& mode)
    : ShellProcess(folder, LAUNCH_TEST_EXE, {mode}, WindowSystem::Headless) {}

ShellProcess::ShellProcess(const std::string& folder, const std::string& program,
                           const std::vector<std::string>& args, WindowSystem windows,
                           StandardOutput standardOutput) {
    // A process that has ended must not take the test down with it.
    signal(SIGPIPE, SIG_IGN);
    int in[2], out[2], unread[2];
    if (pipe(in) != 0 || pipe(out) != 0 || pipe(unread) != 0) throw std::runtime_error("no pipes");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(
        &actions, standardOutput == StandardOutput::ReaderGone ? unread[1] : out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, out[1], 2);
    // A child that kept the writing end of its own input would not see end of file when the test
    // closes m_input.
    posix_spawn_file_actions_addclose(&actions, in[1]);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addclose(&actions, unread[0]);
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());

    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) env.emplace_back(*e);
    if (windows == WindowSystem::Headless) env.emplace_back("ZAVROSK_HEADLESS=1");
    env.emplace_back("SDL_AUDIODRIVER=dummy");
    env.emplace_back("ZAVROSK_URL_HANDLER=" + folder + "/record-url");
    std::vector<char*> envp;
    // Pointers are taken only once env has stopped growing, since a reallocation would leave them
    // dangling.
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::vector<std::string> words{program};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    // The process starts with broken pipes at their default, as a shell
    // starts it, and not as this one ignores them.
    const base::SpawnAttributes attributes;
    const int rc =
        posix_spawn(&m_pid, program.c_str(), &actions, attributes.get(), argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // With out[1] still open here, readAll would not reach end of file after the child ends.
    close(in[0]);
    close(out[1]);
    // Only the process holds the unread pipe now, and only its writing end.
    close(unread[0]);
    close(unread[1]);
    // This check precedes the thread's start, because destroying a joinable std::thread while the
    // constructor unwinds would terminate the test.
    if (rc != 0) throw std::runtime_error("cannot start " + program);
    m_input = in[1];
    m_reader = std::thread([this, fd = out[0]] { readAll(fd); });
}

ShellProcess::~ShellProcess() {
    if (m_input >= 0) close(m_input);
    // A timeout of 0 polls once, so a child still running at this moment is killed.
    if (!waitForExit(0)) {
        kill(m_pid, SIGKILL);
        waitForExit(5000);
    }
    // The reader stops at end of file, so the child has to be gone before the join.
    if (m_reader.joinable()) m_reader.join();
}

void ShellProcess::readAll(int fd) {
    char buffer[4096];
    for (;;) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n <= 0) break;
        std::lock_guard<std::mutex> guard(m_lock);
        // A read may stop anywhere in a line: "ab\ncd" followed by "ef\n" gives the lines "ab" and
        // "cdef".
        for (ssize_t i = 0; i < n; ++i) {
            if (buffer[i] == '\n') {
                m_lines.push_back(std::move(m_partial));
                m_partial.clear();
            } else {
                m_partial.push_back(buffer[i]);
            }
        }
        m_changed.notify_all();
    }
    close(fd);
    std::lock_guard<std::mutex> guard(m_lock);
    m_ended = true;
    m_changed.notify_all();
}

void ShellProcess::send(const std::string& command) {
    const std::string line = command + "\n";
    if (write(m_input, line.data(), line.size()) != ssize_t(line.size())) {
        // The process has gone; the next wait reports it.
    }
}

std::optional<std::string> ShellProcess::waitFor(const std::string& text, int timeoutMs) {
    return waitForAll({text}, timeoutMs);
}

std::optional<std::string> ShellProcess::waitForAll(const std::vector<std::string>& texts,
                                                    int timeoutMs) {
    std::unique_lock<std::mutex> lock(m_lock);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    const auto matches = [&](const std::string& line) {
        for (const auto& t : texts)
            if (line.find(t) == std::string::npos) return false;
        return true;
    };
    for (;;) {
        // With lines a, b and c, a wait for b leaves m_next at 2, and a later wait for a fails.
        for (; m_next < m_lines.size(); ++m_next) {
            if (matches(m_lines[m_next])) return m_lines[m_next++];
        }
        // Checked after the lines, so output that came before the end can still match.
        if (m_ended) return std::nullopt;
        if (m_changed.wait_until(lock, deadline) == std::cv_status::timeout) return std::nullopt;
    }
}

std::optional<int> ShellProcess::waitForExit(int timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        int status = 0;
        const pid_t r = waitpid(m_pid, &status, WNOHANG);
        if (r == m_pid) {
            m_pid = -1;
            // Death by a signal is reported the way a shell does it: SIGKILL, 9, gives 137.
            m_exit = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        if (m_exit) return m_exit;
        if (m_pid < 0 || std::chrono::steady_clock::now() >= deadline) return std::nullopt;
        usleep(2000);
    }
}

std::string ShellProcess::output() {
    std::lock_guard<std::mutex> guard(m_lock);
    std::string all;
    // Lines already waited for are included, and an unfinished last line follows without a
    // newline.
    for (const auto& line : m_lines) all += line + "\n";
    return all + m_partial;
}

}  // namespace integration
