/*
 * Writes console lines, with the debug ones gated by two host flags that are read again at every
 * call. Class announcements also pass through a locked set of names, so that repeats stay silent.
 */
#include "emulator/core/DebugOutput.h"

#include <mutex>

#include "base/ConsoleOutput.h"
#include "base/Text.h"
#include "emulator/core/HostConfiguration.h"
#include "emulator/core/HostState.h"

namespace core {

namespace {

bool debugOutputOn() {
    return HostState::emuMIDletStarted.load() && HostConfiguration::emuShowDebugInfo.load();
}

void writeLine(std::string_view text) {
    base::ConsoleOutput::out().writeLine(text);
}

}  // namespace

void DebugOutput::announceClassOpen(std::string_view name) {
    ProcessData& state = processData();
    {
        // Lookup and insertion share one lock, so two threads cannot both announce a name; it is
        // released before the console write.
        std::lock_guard<std::mutex> guard(state.announcedLock);
        if (state.announced.contains(name)) return;
        state.announced.emplace(name);
    }
    printlnClassOpen(name);
}

void DebugOutput::printLine(std::string_view text) {
    writeLine(text);
}

void DebugOutput::println(std::string_view text) {
    if (!debugOutputOn()) return;
    std::string line;
    line.reserve(text.size() + 6);
    line.append("[EMU ").append(text).append("]");
    writeLine(line);
}

void DebugOutput::println(std::u16string_view text) {
    // Checked here as well, so that no UTF-8 conversion is made for a line that would be dropped.
    if (!debugOutputOn()) return;
    println(std::string_view(base::toUtf8(text)));
}

void DebugOutput::printlnClassOpen(std::string_view name) {
    if (!debugOutputOn()) return;
    println(std::string_view("class Opened: " + std::string(name)));
}

}  // namespace core
