#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "game/flight/FlightHost.h"

namespace flighttest {

// Text boxes of a fixed page count that are never shown, and the level ready
// at once. It counts the boxes taken down and the ends of flights and replays;
// the boxes themselves are kept only when asked to record.
class ScriptedHost final : public game::FlightHost {
  public:
    bool loadLevelAssets() override { return true; }
    void openTextBox(const game::TextBoxRequest& box) override {
        if (recording) opened.push_back(box);
        page = 0;
    }
    bool textBoxOnLastPage() override { return page >= pages - 1; }
    void pageTextBox(int32_t direction) override { page = std::max(0, page + direction); }
    void removeTextBox() override { ++removed; }
    void flightFinished() override { ++finished; }
    void analysisClosed() override { ++analysisClosedCount; }
    void replayFinished() override { ++replaysFinished; }

    bool recording = false;
    int32_t pages = 1;
    int32_t page = 0;
    std::vector<game::TextBoxRequest> opened;
    int32_t removed = 0, finished = 0, analysisClosedCount = 0, replaysFinished = 0;
};

}  // namespace flighttest
