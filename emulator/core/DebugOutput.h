#pragma once

#include <mutex>
#include <set>
#include <string>
#include <string_view>

#include "base/ProcessState.h"

namespace core {

// The emulator's console lines. println and printlnClassOpen are debug output,
// shown only once the application has started and while debug output is on;
// printLine is always shown (banners, host reports).
class DebugOutput {
  public:
    static void println(std::u16string_view text);
    static void println(std::string_view text);
    // "class Opened: " + name, the line a profile class writes on first use.
    static void printlnClassOpen(std::string_view name);
    // printlnClassOpen the first time the class is used in this process; a
    // use while debug output is off still counts as the first.
    static void announceClassOpen(std::string_view name);
    static void printLine(std::string_view text);

  private:
    struct ProcessData {
        // Classes announce from any thread.
        std::mutex announcedLock;
        std::set<std::string, std::less<>> announced;
    };
    static ProcessData& processData() { return base::ProcessState::of<ProcessData>(); }
};

}  // namespace core
