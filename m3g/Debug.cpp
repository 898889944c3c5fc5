#include "m3g/Debug.h"

#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

#include "base/ConsoleOutput.h"
#include "base/Text.h"

namespace m3g {

namespace {

// Any thread may trace.
struct State {
    std::mutex mutex;
    bool enableAll = false;
    std::vector<std::u16string> enabled;
};

State& state() {
    static State s;
    return s;
}

}  // namespace

void Debug::enable(std::u16string_view category) {
    State& s = state();
    const std::lock_guard lock(s.mutex);
    if (s.enabled.empty()) {
        s.enabled.reserve(10);
    }
    s.enabled.emplace_back(category);
}

void Debug::disable(std::u16string_view category) {
    State& s = state();
    const std::lock_guard lock(s.mutex);
    const auto pos = std::find(s.enabled.begin(), s.enabled.end(), category);
    if (pos != s.enabled.end()) {
        s.enabled.erase(pos);
    }
}

void Debug::enableAll() {
    State& s = state();
    const std::lock_guard lock(s.mutex);
    s.enableAll = true;
}

void Debug::disableAll() {
    State& s = state();
    const std::lock_guard lock(s.mutex);
    s.enableAll = false;
    s.enabled.clear();
}

bool Debug::isEnabled(std::u16string_view category) {
    State& s = state();
    const std::lock_guard lock(s.mutex);
    return std::find(s.enabled.begin(), s.enabled.end(), category) != s.enabled.end();
}

void Debug::println(std::u16string_view category, std::u16string_view text) {
    State& s = state();
    {
        const std::lock_guard lock(s.mutex);
        if (!s.enableAll &&
            std::find(s.enabled.begin(), s.enabled.end(), category) == s.enabled.end()) {
            return;
        }
    }
    base::ConsoleOutput::out().writeLine(base::toUtf8(category) + ":" + base::toUtf8(text));
}

}  // namespace m3g
