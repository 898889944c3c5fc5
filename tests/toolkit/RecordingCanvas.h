#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "toolkit/KelvoCanvas.h"

namespace toolkittest {

// A canvas service that keeps the bound soft keys and maps the handset's
// navigation codes (-1 up, -2 down, -3 left, -4 right, -5 fire) to actions.
class RecordingCanvas final : public toolkit::KelvoCanvas {
  public:
    int32_t getGameAction(int32_t keyCode) override;
    int32_t getHeight() override { return 600; }
    int32_t getWidth() override { return 800; }
    void removeSoftkey(const std::shared_ptr<lcdui::Command>& c) override;
    void setBacklight(bool) override {}
    void setOwner(toolkit::GameMIDlet*) override {}
    void setSoftkey(const std::shared_ptr<lcdui::Command>& c,
                    std::shared_ptr<lcdui::Image>) override;
    void setSoftkeyLabelColor(int32_t rgb) override { labelColor = rgb; }
    void setVisible(bool visible) override { visibility.push_back(visible); }

    // Labels of the bound keys in binding order.
    std::vector<std::string> labels() const;

    std::vector<std::shared_ptr<lcdui::Command>> bound;
    std::vector<bool> visibility;
    int32_t labelColor = -1;
};

}  // namespace toolkittest
