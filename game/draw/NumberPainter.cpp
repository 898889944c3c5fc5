/*
 * Splits a number into decimal digits, lowest first, and draws their pictures in reverse so that
 * they read from left to right.
 */
#include "game/draw/NumberPainter.h"

#include <array>

#include "emulator/profile/lcdui/Graphics.h"
#include "toolkit/ResourceIDs.h"

namespace game {

using toolkit::ResourceIDs;

void NumberPainter::drawNumber(lcdui::Graphics& g, int32_t value, int32_t x, int32_t y,
                               int32_t anchor) const {
    using lcdui::Graphics;
    std::array<int32_t, 12> digits{};
    int32_t count = 0;
    // Widened before negating, because the lowest int32_t has no positive counterpart in 32 bits.
    int64_t rest = value < 0 ? -int64_t(value) : int64_t(value);
    // Tested at the end so that 0 still yields one digit; 305 is stored as 5, 0, 3.
    do {
        digits[size_t(count++)] = int32_t(rest % 10);
        rest /= 10;
    } while (rest > 0);
    const int32_t width = count * DIGIT_ALIGN_WIDTH;
    if (anchor & Graphics::RIGHT) x -= width;
    if (anchor & Graphics::HCENTER) x -= width / 2;
    if (anchor & Graphics::BOTTOM) y -= 27;
    if (anchor & Graphics::VCENTER) y -= 13;
    for (int32_t i = count - 1; i >= 0; --i) {
        const int32_t id = ResourceIDs::RID_GFX_NUMBER_0 + digits[size_t(i)];
        m_pictures.draw(g, id, x, y, Graphics::LEFT | Graphics::TOP);
        x += m_pictures.width(id) + 1;
    }
}

}  // namespace game
