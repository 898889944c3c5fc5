/*
 * Paints the game with flat colours and plain rectangles, plus a few pictures from the pack. A
 * screen is first filled whole, and later shapes cover earlier ones: sky, ground, objects, then
 * the player. Flight positions are shifted by the model's scroll offsets, and y is turned over
 * because heights grow upward while screen rows grow downward. Pictures are fetched on first use
 * and kept in one map, which drawing and size queries share.
 */
#include "game/PlainDrawing.h"

#include "emulator/profile/lcdui/Graphics.h"
#include "emulator/profile/lcdui/Image.h"
#include "game/Scrapbook.h"
#include "game/StartupSequence.h"
#include "game/flight/FlightModel.h"
#include "toolkit/MenuDraw.h"
#include "toolkit/Resource.h"

namespace game {

using toolkit::MenuDraw;

namespace {

constexpr int32_t SKY = 0x64C3E6, GROUND = 0x8E5A2A, HERO = 0xFFD000, OBJECT = 0x404040,
                  MENU_BACKGROUND = 0x8E0606, SCRAPBOOK = 0x5A0303;
constexpr int32_t GROUND_HEIGHT = 40;

}  // namespace

std::shared_ptr<lcdui::Image> PlainDrawing::picture(int32_t resourceId) {
    if (resourceId < 0) return nullptr;
    auto& slot = m_pictures[resourceId];
    // A slot still null after loading is tried again on the next call; a loaded picture is not
    // fetched twice.
    if (!slot) slot = toolkit::Resource::getImage(resourceId);
    return slot;
}

int32_t PlainDrawing::pictureWidth(int32_t resourceId) {
    const auto image = picture(resourceId);
    return image ? image->getWidth() : 0;
}

int32_t PlainDrawing::pictureHeight(int32_t resourceId) {
    const auto image = picture(resourceId);
    return image ? image->getHeight() : 0;
}

void PlainDrawing::drawPicture(lcdui::Graphics& g, int32_t resourceId, int32_t x, int32_t y,
                               int32_t anchor) {
    const auto image = picture(resourceId);
    // The width test also leaves out a picture that exists but is empty.
    if (image && image->getWidth() > 0) g.drawImage(image, x, y, anchor);
}

void PlainDrawing::fill(lcdui::Graphics& g, int32_t rgb) {
    g.setColor(rgb);
    g.fillRect(0, 0, MenuDraw::sm_screenWidth, MenuDraw::sm_screenHeight);
}

void PlainDrawing::drawLoading(lcdui::Graphics& g, int32_t loaded, int32_t expected) {
    // Guards the division by expected below; nothing is painted in this case.
    if (expected <= 0) return;
    const int32_t w = MenuDraw::sm_screenWidth, h = MenuDraw::sm_screenHeight;
    fill(g, MENU_BACKGROUND);
    g.setColor(0xFFFFFF);
    g.fillRect(21, h - 36, w - 43, 15);
    g.setColor(0xFFFF00);
    // On a screen 240 wide the full bar is 196 pixels, so 5 of 10 loaded gives 98. The minimum
    // keeps the bar inside its frame when more is loaded than expected.
    g.fillRect(22, h - 35, (w - 44) * std::min(loaded, expected) / expected, 14);
}

void PlainDrawing::drawScene(lcdui::Graphics& g, const FlightModel& flight, bool) {
    const int32_t w = flight.screenWidth(), h = flight.screenHeight();
    fill(g, SKY);
    g.setColor(GROUND);
    // At m_screenY 0 the ground takes the bottom 40 rows; a value of 40 or more moves it out of
    // view.
    g.fillRect(0, h - GROUND_HEIGHT + flight.m_screenY, w, GROUND_HEIGHT);
}

void PlainDrawing::drawFlight(lcdui::Graphics& g, const FlightModel& flight) {
    const int32_t h = flight.screenHeight();
    // The flash covers the whole frame, so nothing else is drawn under it.
    if (flight.m_gameState == FlightModel::GAME_STATE_SNAPSHOT &&
        flight.m_snapShotState == FlightModel::SNAPSHOT_STATE_FLASH) {
        fill(g, 0xFFFFFF);
        return;
    }
    drawScene(g, flight, true);
    g.setColor(OBJECT);
    for (const auto* list : {&flight.m_obstacles, &flight.m_landings}) {
        for (const GameObject& o : *list) {
            const int32_t x = o.getScreenX() - flight.m_screenX;
            // The margin of 100 is wider than the 20-pixel box, so an object partly in view is not
            // skipped.
            if (x < -100 || x > flight.screenWidth() + 100) continue;
            // With h 320, height 50 and m_screenY 0 the centre lies at row 270 and the box starts
            // at 260.
            g.fillRect(x - 10, h - o.getScreenY() + flight.m_screenY - 10, 20, 20);
        }
    }
    const GameObject& hero = flight.m_player;
    g.setColor(HERO);
    g.fillRect(hero.getScreenX() - flight.m_screenX - FlightModel::PLAYER_SIZE / 2,
               h - hero.getScreenY() + flight.m_screenY - FlightModel::PLAYER_SIZE / 2,
               FlightModel::PLAYER_SIZE, FlightModel::PLAYER_SIZE);
}

void PlainDrawing::drawScrapbook(lcdui::Graphics& g, const Scrapbook&) {
    fill(g, SCRAPBOOK);
}

void PlainDrawing::drawStartup(lcdui::Graphics& g, const StartupSequence& sequence) {
    const int32_t w = MenuDraw::sm_screenWidth, h = MenuDraw::sm_screenHeight;
    switch (sequence.m_currentStartupScreen) {
        case StartupSequence::KELVO_SPLASH_SCREEN:
            fill(g, 0xFFFFFF);
            drawPicture(g, 5, w / 2, h / 2, lcdui::Graphics::HCENTER | lcdui::Graphics::VCENTER);
            break;
        case StartupSequence::WARNING_SCREEN: {
            fill(g, 0x303030);
            const auto& large = MenuDraw::sm_titleFont;
            const auto& small = MenuDraw::sm_textFont;
            // Without both fonts the screen stays a plain fill.
            if (!large || !small) break;
            int32_t y = 45;
            for (const auto& row : sequence.m_warningTitle) {
                large->drawString(g, row, w / 2, y,
                                  lcdui::Graphics::HCENTER | lcdui::Graphics::TOP);
                y += large->getHeight();
            }
            // The text follows the title's real height: two title rows of 20 pixels from 45 put
            // the first text row at 130.
            y += 45;
            const auto page = static_cast<size_t>(sequence.m_warningPage);
            // A negative page becomes a huge unsigned number and fails this test too, leaving only
            // the title.
            if (page < sequence.m_warningText.size()) {
                for (const auto& row : sequence.m_warningText[page]) {
                    small->drawString(g, row, w / 2, y,
                                      lcdui::Graphics::HCENTER | lcdui::Graphics::TOP);
                    y += small->getHeight();
                }
            }
            break;
        }
        case StartupSequence::TITLE_SCREEN:
            fill(g, 0x3E0400);
            drawPicture(g, 6, w / 2, h / 2, lcdui::Graphics::HCENTER | lcdui::Graphics::VCENTER);
            break;
        // Any other state paints nothing, so what was on the screen stays.
        default:
            break;
    }
}

void PlainDrawing::drawMenuBackground(lcdui::Graphics& g, int32_t) {
    fill(g, MENU_BACKGROUND);
}

}  // namespace game
