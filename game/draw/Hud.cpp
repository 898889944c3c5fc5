/*
 * Lays the score, power bar, target marker and combo displays over a finished scene. Everything is
 * computed afresh from the model and the camera, so no state is kept between frames. Fixed items
 * are placed from the screen's edges, while the hovering score and the target marker go through
 * the camera and follow the world. Partial pictures, such as the filled bar and a single combo
 * digit, are made by clipping a whole picture.
 */
#include "game/draw/Hud.h"

#include <algorithm>

#include "emulator/profile/lcdui/ClipGuard.h"
#include "emulator/profile/lcdui/Graphics.h"
#include "game/flight/FlightModel.h"
#include "toolkit/ResourceIDs.h"

namespace game {

using lcdui::Graphics;
using toolkit::ResourceIDs;

void Hud::drawHud(Graphics& g, const FlightModel& model, const Camera& camera) const {
    const int32_t w = camera.width, h = camera.height;
    m_numbers.drawNumber(g, model.m_score.m_totalScore, w - MARGIN, MARGIN,
                         Graphics::TOP | Graphics::RIGHT);
    drawPowerBar(g, model);
    drawTargetBall(g, model, camera);
    const GameObject& hero = model.m_player;
    const int32_t time = model.m_score.m_hoveringScoreTime;
    if (time > 0) {
        const int32_t x = camera.toScreenX(hero.getScreenX());
        // The score climbs away from the hero as its time runs out: after 1000 units on a screen
        // 600 high it has risen 300 pixels.
        const int32_t y =
            h + camera.y - hero.getScreenY() - (FlightModel::HOVERING_SCORE_TIME - time) * h / 2000;
        drawComboScore(g, model.m_score.m_comboPower, model.m_score.m_hoveringScore, x, y,
                       Graphics::LEFT | Graphics::BOTTOM);
    }
    if (model.gameState() == FlightModel::GAME_STATE_SNAPSHOT &&
        model.m_score.m_comboDisplayTime > 0) {
        drawComboDigit(g, model.m_score.m_comboPower, w / 2, 4 * h / 5 - 168);
    }
}

// A combo below 2 is shown as the plain points with the caller's anchor. Otherwise power, sign and
// points are set in a row from x as the left edge, so the horizontal part of the anchor is
// ignored.
void Hud::drawComboScore(Graphics& g, int32_t comboPower, int32_t points, int32_t x, int32_t y,
                         int32_t anchor) const {
    if (comboPower < 2) {
        m_numbers.drawNumber(g, points, x, y, anchor);
        return;
    }
    const int32_t vertical = anchor & (Graphics::TOP | Graphics::BOTTOM | Graphics::VCENTER);
    m_numbers.drawNumber(g, comboPower, x, y, Graphics::LEFT | vertical);
    // The sign is always drawn by its top edge, so its y is moved up to line up with numbers
    // anchored at the bottom or the centre.
    const int32_t signY = (vertical & Graphics::BOTTOM)    ? y - 27
                          : (vertical & Graphics::VCENTER) ? y - 13
                                                           : y;
    m_pictures.draw(g, ResourceIDs::RID_GFX_MULTIP, x + 23, signY, Graphics::LEFT | Graphics::TOP);
    m_numbers.drawNumber(g, points, x + 52, y, Graphics::LEFT | vertical);
}

void Hud::drawComboDigit(Graphics& g, int32_t combo, int32_t x, int32_t y) const {
    const int32_t cellWidth = m_pictures.width(ResourceIDs::RID_GFX_COMBO_NUMBERS) / 3;
    const int32_t cellHeight = m_pictures.height(ResourceIDs::RID_GFX_COMBO_NUMBERS) / 3;
    if (combo < 1 || combo > 9 || cellWidth <= 0 || cellHeight <= 0) return;
    // The sheet holds 3 x 3 digits row by row. Combo 6 is cell 5, in column 2 and row 1, so the
    // sheet moves two cells left and one up until that digit lies in the clip.
    const int32_t cell = combo - 1;
    const int32_t left = x - cellWidth / 2;
    lcdui::ClipGuard keep(g);
    g.clipRect(left, y, cellWidth, cellHeight);
    m_pictures.draw(g, ResourceIDs::RID_GFX_COMBO_NUMBERS, left - cell % 3 * cellWidth,
                    y - cell / 3 * cellHeight, Graphics::LEFT | Graphics::TOP);
}

void Hud::drawPowerBar(Graphics& g, const FlightModel& model) const {
    const int32_t barWidth = m_pictures.width(ResourceIDs::RID_GFX_POWERBAR2);
    const int32_t barHeight = m_pictures.height(ResourceIDs::RID_GFX_POWERBAR2);
    m_pictures.draw(g, ResourceIDs::RID_GFX_POWERBAR, MARGIN, MARGIN,
                    Graphics::LEFT | Graphics::TOP);
    {
        // The block ends the guard's life before the flash below is drawn, as the flash spans the
        // whole bar and not just the filled part.
        lcdui::ClipGuard keep(g);
        // Clamping keeps the filled width between nothing and the full bar; half the maximum power
        // shows the left half.
        const int32_t power = std::clamp(model.m_glidePower, 0, FlightModel::GLIDE_MAX_POWER);
        g.clipRect(MARGIN, MARGIN, barWidth * power / FlightModel::GLIDE_MAX_POWER, barHeight);
        m_pictures.draw(g, ResourceIDs::RID_GFX_POWERBAR2, MARGIN, MARGIN,
                        Graphics::LEFT | Graphics::TOP);
    }
    if (model.m_skyFlash <= 0) return;
    const int32_t w = m_pictures.width(ResourceIDs::RID_GFX_POWERBAR),
                  h = m_pictures.height(ResourceIDs::RID_GFX_POWERBAR);
    // Changes colour within each 300 units of the remaining flash time: remainders 0 to 150 are
    // yellow, 151 to 299 green.
    if (model.m_skyFlash % 300 < 151) {
        g.setColor(0xFFFF00);
        g.fillRoundRect(MARGIN, MARGIN, w, h, w / 2, h / 2);
    } else {
        g.setColor(0x00FF00);
        g.fillRoundRect(MARGIN, MARGIN, w, h, w * 2 / 3, h * 2 / 3);
    }
}

void Hud::drawTargetBall(Graphics& g, const FlightModel& model, const Camera& camera) const {
    const int32_t n = model.m_currentNavi;
    if (model.m_missionCompleted || n < 0 || n >= model.m_naviCount ||
        n >= FlightModel::MAX_NAVI_AMOUNT) {
        return;
    }
    // The stored index counts within whichever list the type selects, so it can be checked only
    // after the list is chosen.
    const auto& list = model.m_naviObstacleType[size_t(n)] == FlightModel::NAVI_LIST_OBSTACLES
                           ? model.m_obstacles
                           : model.m_landings;
    const int32_t index = model.m_naviObstacleIndex[size_t(n)];
    if (index < 0 || index >= int32_t(list.size())) return;
    const GameObject& target = list[size_t(index)];
    const GameObject& hero = model.m_player;
    const int32_t ahead = target.getX() - hero.getX();
    if (ahead <= 25 || ahead >= 499) return;
    // Scales the distance to pixels, 57 units being 256, and holds the ball 15 pixels inside the
    // right edge while the target is still beyond it.
    const int32_t x =
        std::min(camera.width - 15, camera.toScreenX(hero.getScreenX()) + ahead * 256 / 57);
    // Keeps the ball on screen for targets too high or too low. std::clamp needs its lower bound
    // not above the upper, so the height must be at least 82.
    const int32_t y = std::clamp(camera.toScreenY(target.getScreenY()), 12, camera.height - 70);
    g.setColor(TARGET_COLOUR);
    g.fillArc(x - TARGET_BALL_SIZE / 2, y - TARGET_BALL_SIZE / 2, TARGET_BALL_SIZE,
              TARGET_BALL_SIZE, 0, 360);
    // The distance lies between 26 and 498 here, so the number is a single digit from 0 to 9.
    m_numbers.drawNumber(g, ahead / 50, x, y, Graphics::HCENTER | Graphics::VCENTER);
}

}  // namespace game
