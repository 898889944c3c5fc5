/*
 * Holds the soft keys in one vector in the order they were bound, so that a test can compare
 * labels() with an expected list. Binding and removal compare the shared pointers, not the labels,
 * so two commands that read the same are separate keys.
 */
#include "tests/toolkit/RecordingCanvas.h"

#include <algorithm>

#include "base/Text.h"
#include "emulator/profile/lcdui/Canvas.h"
#include "emulator/profile/lcdui/Command.h"

namespace toolkittest {

int32_t RecordingCanvas::getGameAction(int32_t keyCode) {
    switch (keyCode) {
        case -1:
            return lcdui::Canvas::UP;
        case -2:
            return lcdui::Canvas::DOWN;
        case -3:
            return lcdui::Canvas::LEFT;
        case -4:
            return lcdui::Canvas::RIGHT;
        case -5:
            return lcdui::Canvas::FIRE;
        default:
            return 0;
    }
}

void RecordingCanvas::removeSoftkey(const std::shared_ptr<lcdui::Command>& c) {
    bound.erase(std::remove(bound.begin(), bound.end(), c), bound.end());
}

void RecordingCanvas::setSoftkey(const std::shared_ptr<lcdui::Command>& c,
                                 std::shared_ptr<lcdui::Image>) {
    // Null stays out because labels() dereferences each entry. A command bound again keeps its
    // first place.
    if (c && std::find(bound.begin(), bound.end(), c) == bound.end()) bound.push_back(c);
}

std::vector<std::string> RecordingCanvas::labels() const {
    std::vector<std::string> out;
    for (const auto& c : bound) out.push_back(base::toUtf8(c->getLabel()));
    return out;
}

}  // namespace toolkittest
