#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "game/flight/FlightHost.h"

namespace game {

// The flight's text boxes on the menu renderer: the level's instructions,
// the help and the developer notice composed from their texts, and the
// analysis with its text composed by the game. A box the in-game menu covers
// is remembered with its page and shown again when the level goes on.
class FlightTextBoxes {
  public:
    void open(const TextBoxRequest& box);
    // The analysis box; the request carries no texts.
    void openAnalysis(const TextBoxRequest& box, const std::u16string& body);
    void remove();
    // The flight is over: no box is up any more.
    void forget() { m_textBox.reset(); }
    bool onLastPage() const;
    // -1 pages back, 1 forward.
    void page(int32_t direction);

    // The in-game menu covers the flight: the box up, if the flight shows
    // one, is kept with its page.
    void remember(bool flightShowsBox);
    // Back in the flight: the box kept, at its page; with none the menu's
    // screen comes down.
    void restore();

  private:
    void show(const TextBoxRequest& box, const std::u16string& body);

    std::optional<TextBoxRequest> m_textBox;
    std::optional<TextBoxRequest> m_hiddenTextBox;
    int32_t m_hiddenTextBoxPage = 0;
    std::u16string m_analysisText;
};

}  // namespace game
