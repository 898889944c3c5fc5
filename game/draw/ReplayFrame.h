#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace lcdui {
class Graphics;
}

namespace toolkit {
class ImageFont;
}

namespace game {

class FlightModel;

// The frame of a replay: black bars above and below with corner marks, the
// blinking replay mark and the flight clock.
class ReplayFrame {
  public:
    static constexpr int32_t MARK_X = 8, MARK_Y = 111, CORNER = 20;

    // The mark's text is read once here.
    explicit ReplayFrame(std::shared_ptr<toolkit::ImageFont> font);

    void drawReplay(lcdui::Graphics& g, const FlightModel& model) const;

  private:
    std::shared_ptr<toolkit::ImageFont> m_font;
    std::u16string m_mark;
    // The clock's characters, drawn one at a time.
    const std::u16string m_clockCharacters = u"0123456789:";
};

}  // namespace game
