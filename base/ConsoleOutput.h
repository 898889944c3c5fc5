#pragma once

#include <cstdio>
#include <mutex>
#include <string_view>

namespace base {

// One of the process's standard streams, written a whole line at a time.
// What goes there is diagnostics, so a stream that fails (a reader that has
// gone, a full disk) is given up at its first failure: no later line tries it
// again, and none raises or ends the program.
class ConsoleOutput final {
  public:
    explicit ConsoleOutput(std::FILE* stream) : m_stream(stream) {}
    ConsoleOutput(const ConsoleOutput&) = delete;
    ConsoleOutput& operator=(const ConsoleOutput&) = delete;

    // The standard output and the standard error stream.
    static ConsoleOutput& out();
    static ConsoleOutput& err();

    // The text and a line end, flushed at once; lines of different threads
    // never mix.
    void writeLine(std::string_view text);
    bool failed() const;

  private:
    std::FILE* m_stream;
    mutable std::mutex m_lock;
    bool m_failed = false;
};

}  // namespace base
