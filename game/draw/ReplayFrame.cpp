/*
 * Paints a replay's overlay over a finished picture, using the screen size and the replay and
 * flight times read from the model. The mark's text is fetched at construction, so drawing keeps
 * no state between frames.
 */
#include "game/draw/ReplayFrame.h"

#include "emulator/profile/lcdui/Graphics.h"
#include "game/flight/FlightModel.h"
#include "toolkit/ImageFont.h"
#include "toolkit/Resource.h"
#include "toolkit/TextIDs.h"

namespace game {

using lcdui::Graphics;
using toolkit::TextIDs;

ReplayFrame::ReplayFrame(std::shared_ptr<toolkit::ImageFont> font) : m_font(std::move(font)) {
    m_mark = toolkit::Resource::getText(TextIDs::TID_REPLAY_TEXT).value_or(u"");
}

void ReplayFrame::drawReplay(Graphics& g, const FlightModel& model) const {
    const int32_t w = model.screenWidth(), h = model.screenHeight();
    const int32_t bar = FlightModel::REPLAY_VERTICAL_MARGIN;
    g.setColor(0);
    g.fillRect(0, 0, w, bar);
    g.fillRect(0, h - bar, w, bar);
    // Corner marks of a viewfinder just inside the picture.
    g.setColor(0xFFFFFF);
    const int32_t top = bar + 4, bottom = h - bar - 5, left = 4, right = w - 5;
    g.drawLine(left, top, left + CORNER, top);
    g.drawLine(left, top, left, top + CORNER);
    g.drawLine(right, top, right - CORNER, top);
    g.drawLine(right, top, right, top + CORNER);
    g.drawLine(left, bottom, left + CORNER, bottom);
    g.drawLine(left, bottom, left, bottom - CORNER);
    g.drawLine(right, bottom, right - CORNER, bottom);
    g.drawLine(right, bottom, right, bottom - CORNER);
    // Bit 1024 of the replay time makes the blink: the mark shows from 0 to 1023, is hidden from
    // 1024 to 2047, and so on. Without a font the mark is skipped.
    if ((model.m_replayTime & 1024) == 0 && m_font) {
        m_font->drawString(g, m_mark, MARK_X, MARK_Y, Graphics::LEFT | Graphics::TOP);
    }
    // The clock, one character at a time: m:ss of the flight.
    const int32_t seconds = model.m_flightTime / 1000;
    // Each entry is an index into m_clockCharacters, where 10 is the colon. 83000 gives 83 seconds
    // and the indexes 1, 10, 2, 3, drawn as 1:23. Minutes wrap after 9.
    const int32_t digits[4] = {seconds / 60 % 10, 10, seconds % 60 / 10, seconds % 10};
    int32_t x = w - 80;
    for (int32_t d : digits) {
        g.drawSubstring(m_clockCharacters, d, 1, x, MARK_Y, Graphics::LEFT | Graphics::TOP);
        x += 14;
    }
}

}  // namespace game
