// Included by two sources: its finding is named once.
#pragma once

#include <string>
#include <utility>

namespace planted {

// The string is read after it was moved from.
inline std::string movedFrom(std::string text) {
    std::string taken = std::move(text);
    return taken + text;
}

}  // namespace planted
