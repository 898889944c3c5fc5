#include "emulator/core/DebugOutput.h"

#include <cstdio>
#include <mutex>

#include "base/Text.h"
#include "emulator/core/HostState.h"

namespace host {

namespace {

bool debugOutputOn() {
    return HostState::emuMIDletStarted.load() && HostState::emuShowDebugInfo.load();
}

std::mutex& outputLock() {
    static std::mutex lock;
    return lock;
}

void writeLine(std::string_view text) {
    std::lock_guard<std::mutex> guard(outputLock());
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

}  // namespace

void DebugOutput::announceClassOpen(std::string_view name) {
    ProcessData& state = processData();
    {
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
    if (!debugOutputOn()) return;
    println(std::string_view(base::toUtf8(text)));
}

void DebugOutput::printlnClassOpen(std::string_view name) {
    if (!debugOutputOn()) return;
    println(std::string_view("class Opened: " + std::string(name)));
}

}  // namespace host
