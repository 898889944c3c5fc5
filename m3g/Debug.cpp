/*
 * Keeps the enabled trace categories and an enable-all flag in one process-wide record and filters
 * printed lines against them. Each operation locks that record's mutex, so threads see a
 * consistent list. A line is printed when either the flag or the list admits its category.
 */
#include "m3g/Debug.h"

#include <algorithm>
#include <string>

#include "base/ConsoleOutput.h"
#include "base/Text.h"

namespace m3g {

void Debug::enable(std::u16string_view category) {
    ProcessData& data = processData();
    const std::lock_guard lock(data.mutex);
    if (data.enabled.empty()) {
        data.enabled.reserve(10);
    }
    data.enabled.emplace_back(category);
}

void Debug::disable(std::u16string_view category) {
    ProcessData& data = processData();
    const std::lock_guard lock(data.mutex);
    const auto pos = std::find(data.enabled.begin(), data.enabled.end(), category);
    if (pos != data.enabled.end()) {
        // Erases the first match only, so a category enabled twice needs a second disable before
        // its lines stop.
        data.enabled.erase(pos);
    }
}

void Debug::enableAll() {
    ProcessData& data = processData();
    const std::lock_guard lock(data.mutex);
    data.enableAll = true;
}

void Debug::disableAll() {
    ProcessData& data = processData();
    const std::lock_guard lock(data.mutex);
    data.enableAll = false;
    data.enabled.clear();
}

bool Debug::isEnabled(std::u16string_view category) {
    ProcessData& data = processData();
    const std::lock_guard lock(data.mutex);
    return std::find(data.enabled.begin(), data.enabled.end(), category) != data.enabled.end();
}

void Debug::println(std::u16string_view category, std::u16string_view text) {
    ProcessData& data = processData();
    {
        const std::lock_guard lock(data.mutex);
        if (!data.enableAll &&
            std::find(data.enabled.begin(), data.enabled.end(), category) == data.enabled.end()) {
            return;
        }
    }
    // The lock is released by now, so other threads can go on tracing while this one writes.
    base::ConsoleOutput::out().writeLine(base::toUtf8(category) + ":" + base::toUtf8(text));
}

}  // namespace m3g
