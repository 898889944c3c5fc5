#pragma once

#include <cstdint>
#include <vector>

namespace game {

// A text box the flight wants shown: the texts joined by two line breaks,
// the player number (1-based, 0 for none) as the parameter of the last one.
struct TextBoxRequest {
    std::vector<int32_t> textIds;
    int32_t playerNumber = 0;
    int32_t x = 0, y = 0, width = 0, height = 0;
};

// What the game class does for the flight: pictures and sounds before a
// level, the text boxes, and what follows the landing. What the flight only
// announces does nothing unless the host wants it.
class FlightHost {
  public:
    virtual ~FlightHost() = default;
    // One pass of the level loading; true once everything is there to start.
    virtual bool loadLevelAssets() = 0;
    // The level file has been read into the level (a step of the loading bar).
    virtual void levelRead() {}
    // A stunt of the scrapbook was photographed: its mark is set for good.
    virtual void stuntPhotographed() {}
    virtual void openTextBox(const TextBoxRequest& /*box*/) {}
    virtual bool textBoxOnLastPage() = 0;
    // -1 pages back, 1 forward.
    virtual void pageTextBox(int32_t /*direction*/) {}
    virtual void removeTextBox() {}
    // The landing time of a flight is over and ANALYSIS is requested.
    virtual void flightFinished() {}
    // The result box of ANALYSIS was closed.
    virtual void analysisClosed() {}
    // The landing time of a replay is over.
    virtual void replayFinished() {}
};

}  // namespace game
