/*
 * Writes whole lines to the standard streams under a lock for each stream, and drops later lines
 * once a stream has failed.
 */
#include "base/ConsoleOutput.h"

#include <string>

namespace base {

ConsoleOutput& ConsoleOutput::out() {
    static auto* stream = new ConsoleOutput(stdout);  // used until the process ends
    return *stream;
}

ConsoleOutput& ConsoleOutput::err() {
    static auto* stream = new ConsoleOutput(stderr);  // used until the process ends
    return *stream;
}

void ConsoleOutput::writeLine(std::string_view text) {
    std::string line;
    line.reserve(text.size() + 1);
    // The line end joins the text first, so a single fwrite carries both.
    line.append(text).push_back('\n');
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_failed) return;
    const bool written = std::fwrite(line.data(), 1, line.size(), m_stream) == line.size();
    // A short write marks the stream failed without trying the flush.
    if (!written || std::fflush(m_stream) != 0) m_failed = true;
}

bool ConsoleOutput::failed() const {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_failed;
}

}  // namespace base
