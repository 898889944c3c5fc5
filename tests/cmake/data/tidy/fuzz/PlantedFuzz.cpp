// Not in the build's compile commands, and still checked: a copy taken only
// to be read.
#include <string>

namespace planted {

size_t copiedForNothing(const std::string& text) {
    const std::string copy = text;
    return copy.size();
}

}  // namespace planted
