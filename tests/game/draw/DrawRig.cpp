/*
 * Builds the scripted flights that the drawing tests paint. The scripts drive the flight model
 * with key presses and 33 ms passes, and drawFrame then paints whatever state they leave into the
 * rig's one canvas.
 */
#include "tests/game/draw/DrawRig.h"

#include <climits>

#include "platform/raster/RasterGraphics.h"
#include "toolkit/MenuDraw.h"
#include "toolkit/MenuFile.h"

namespace drawtest {

namespace {
// Runs while the rig's members are being initialised, because the frame takes the font in its
// constructor. The screen size is set before initialize.
std::shared_ptr<toolkit::ImageFont> smallFont() {
    toolkit::MenuDraw::sm_screenWidth = 800;
    toolkit::MenuDraw::sm_screenHeight = 600;
    toolkit::MenuDraw::initialize(toolkit::MenuFile::readHeader().colors);
    return toolkit::MenuDraw::sm_textFont;
}
}  // namespace

DrawRig::DrawRig()
    : canvas(std::make_shared<platform::RasterImage>(800, 600)),
      graphics(std::make_shared<platform::RasterGraphics>(canvas)),
      frame(smallFont(), menuBackground) {
    frame.loadImages();
}

const platform::RasterImage& DrawRig::drawFrame() {
    frame.doDraw(graphics, flight.model);
    return *canvas;
}

// Runs firePass + 1 + passes passes in all, since the key is held down for one pass of its own.
void DrawRig::fireAndFly(int32_t mission, int32_t firePass, int32_t passes) {
    flight.startMission(mission, mission);
    frame.setExtendedSky(flight.model);
    for (int32_t p = 0; p < firePass; ++p) flight.pass(33);
    flight.pressAction();
    flight.pass(33);
    flight.releaseAction();
    for (int32_t p = 0; p < passes; ++p) flight.pass(33);
}

void DrawRig::tapAlong(int32_t passes) {
    for (int32_t p = 0; p < passes; ++p) {
        // Taps fall on passes 2, 62, 122 and so on, so 128 passes hold three.
        if (p % 60 == 2) {
            flight.pressAction();
            flight.releaseAction();
        }
        if (flight.model.gameState() == game::FlightModel::GAME_STATE_SMART_HELPER) {
            // The clock jumps by the help delay before the press, so the box can be closed without
            // waiting out that time in passes.
            flight.clock.now += game::FlightModel::SMARTHELP_DELAY;
            flight.pressAction();
        }
        flight.pass(33);
    }
}

void DrawRig::busyBlockThree() {
    fireAndFly(10, 20, 0);
    tapAlong(128);
    game::FlightModel& m = flight.model;
    // The bolt from the thundercloud in view, as a flight past it sets it.
    for (int32_t i = m.m_firstVisibleObstacle; i < m.m_firstInvisibleObstacle; ++i) {
        const game::GameObject& o = m.m_obstacles[size_t(i)];
        if (o.m_type != game::GameObject::TYPE_THUNDERCLOUD) continue;
        // If several thunderclouds are in view, the last one sets the bolt's position.
        m.m_thunderActive = true;
        m.m_thunderX = o.getScreenX();
        m.m_thunderY = o.getScreenY();
    }
    m.m_score.m_comboPower = 3;
    m.m_score.m_hoveringScore = 700;
    m.m_score.m_hoveringScoreTime = 600;
    m.m_skyFlash = 200;
}

}  // namespace drawtest
