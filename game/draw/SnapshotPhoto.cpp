/*
 * Shows the current snapshot as a framed picture in the lower part of the screen, with the combo
 * score below it. draw sets the frame and its position from the model, and drawPhoto cuts one
 * picture out of the shared strip.
 */
#include "game/draw/SnapshotPhoto.h"

#include <algorithm>

#include "emulator/profile/lcdui/ClipGuard.h"
#include "emulator/profile/lcdui/Graphics.h"
#include "game/flight/FlightModel.h"
#include "toolkit/ResourceIDs.h"

namespace game {

using lcdui::Graphics;
using toolkit::ResourceIDs;

void SnapshotPhoto::draw(Graphics& g, const FlightModel& model) const {
    const int32_t w = model.screenWidth(), h = model.screenHeight();
    const int32_t x = (w - PHOTO_WIDTH) / 2;
    const int32_t bottom = 4 * h / 5;
    // The 15 keeps the frame on a low screen: a height of 200 would give 160 - 168 = -8.
    const int32_t top = std::max(bottom - PHOTO_HEIGHT, 15);
    g.setColor(0xFFFFFF);
    g.fillRect(x - 4, top - 4, PHOTO_WIDTH + 8, PHOTO_HEIGHT + 8);
    g.setColor(BORDER_COLOUR);
    // drawRect covers one pixel more than its width and height, so 9 puts the outline just outside
    // the white area.
    g.drawRect(x - 5, top - 5, PHOTO_WIDTH + 9, PHOTO_HEIGHT + 9);
    drawPhoto(g, model.m_snapShot.m_currentSnapShot, x, top);
    const int32_t numbersY = top + PHOTO_HEIGHT + 10;
    if (model.m_score.m_comboPower < 2) {
        m_hud.drawComboScore(g, model.m_score.m_comboPower, model.m_snapShot.m_snapShotPoints,
                             w / 2, numbersY, Graphics::HCENTER | Graphics::TOP);
    } else {
        m_hud.drawComboScore(g, model.m_score.m_comboPower, model.m_snapShot.m_snapShotPoints,
                             w / 2 - 76, numbersY, Graphics::LEFT | Graphics::TOP);
    }
}

void SnapshotPhoto::drawPhoto(Graphics& g, int32_t kind, int32_t x, int32_t y) const {
    const int32_t stripWidth = m_pictures.width(ResourceIDs::RID_GFX_SNAP);
    // With no strip or an unknown kind the frame stays white.
    if (stripWidth <= 0 || kind < 0 || kind >= PHOTO_COUNT) return;
    lcdui::ClipGuard keep(g);
    g.clipRect(x, y, stripWidth / PHOTO_COUNT, PHOTO_HEIGHT);
    // Kind 2 of a 918 pixel strip moves it left by 306.
    m_pictures.draw(g, ResourceIDs::RID_GFX_SNAP, x - kind * stripWidth / PHOTO_COUNT, y,
                    Graphics::LEFT | Graphics::TOP);
}

}  // namespace game
