#pragma once

#include <string>
#include <string_view>

namespace host {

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
};

}  // namespace host
