/*
 * Chooses what a frame shows from the model's game state and hands the drawing to the painters,
 * which share one picture store and, for the hero and the objects, one random generator. Loading,
 * menu, result and scrapbook states are drawn and left at once, while the flight states fall
 * through to the scene, with the HUD, photo, help box or replay frame on top. Pictures must be
 * loaded before they show: loadImages covers the common ones, setExtendedSky the back layer of the
 * current sky. A picture not held draws nothing.
 */
#include "game/draw/FlightFrame.h"

#include "emulator/profile/lcdui/Graphics.h"
#include "game/draw/MenuBackground.h"
#include "game/flight/FlightModel.h"
#include "toolkit/DataStorage.h"
#include "toolkit/MenuDraw.h"
#include "toolkit/ResourceIDs.h"

namespace game {

using lcdui::Graphics;
using toolkit::ResourceIDs;

// Members are built in the order the class declares them, so m_pictures already exists when
// m_scrapbook and the painters take references to it. Keep it declared ahead of them.
FlightFrame::FlightFrame(std::shared_ptr<toolkit::ImageFont> smallFont,
                         const MenuBackground& menuBackground, int32_t screenWidth,
                         int32_t screenHeight)
    : m_menuBackground(menuBackground),
      m_replayFrame(std::move(smallFont)),
      m_scrapbook(screenWidth, screenHeight, m_pictures, menuBackground) {}

void FlightFrame::setEndingPicture(int32_t resourceId) {
    if (resourceId == m_endingPicture) return;
    // Both calls ignore an id of -1, so setting the first picture and clearing the last one need
    // no special case.
    m_pictures.free(m_endingPicture);
    m_endingPicture = resourceId;
    m_pictures.load(resourceId);
}

void FlightFrame::drawMenu(Graphics& g, const FlightModel& model) const {
    const int32_t w = model.screenWidth(), h = model.screenHeight();
    m_menuBackground.drawMenuBackGround(g);
    toolkit::MenuDraw::drawWholeScreen(g);
    if (!m_pictures.get(m_endingPicture)) return;
    // A tall picture hangs from y 50, a shorter one sits in the middle.
    if (m_pictures.height(m_endingPicture) > h - 51) {
        m_pictures.draw(g, m_endingPicture, w / 2, 50, Graphics::HCENTER | Graphics::TOP);
    } else {
        m_pictures.draw(g, m_endingPicture, w / 2, h / 2, Graphics::HCENTER | Graphics::VCENTER);
    }
}

// Each done() reports one group, and the eight calls have to agree with IMAGE_GROUPS if a caller
// measures progress by it. Pictures already tried are skipped, so a second call decodes only what
// was freed meanwhile, yet still reports eight groups.
void FlightFrame::loadImages(const std::function<void()>& groupLoaded) {
    const auto done = [&] {
        // Calling an empty std::function throws, and the default argument is empty.
        if (groupLoaded) groupLoaded();
    };
    m_pictures.load(ResourceIDs::RID_GFX_MENU_SCROLL);
    m_pictures.loadRange(ResourceIDs::RID_GFX_CLOUD, ResourceIDs::RID_GFX_CLOUD_DARK);
    done();
    m_pictures.loadRange(ResourceIDs::RID_GFX_MIDDLE, ResourceIDs::RID_GFX_BACK_BUILDING);
    done();
    m_pictures.loadRange(ResourceIDs::RID_GFX_BUILDING, ResourceIDs::RID_GFX_COMBO_NUMBERS);
    done();
    loadPelmarImages();
    done();
    m_pictures.loadRange(ResourceIDs::RID_GFX_PLAYER_HEAD, ResourceIDs::RID_GFX_SNAP);
    done();
    m_pictures.loadRange(ResourceIDs::RID_GFX_NUMBER_0, ResourceIDs::RID_GFX_STAR);
    done();
    m_pictures.loadRange(ResourceIDs::RID_GFX_VULTURE1, ResourceIDs::RID_GFX_OIL_PIPE_GROUND);
    done();
    m_pictures.loadRange(ResourceIDs::RID_GFX_PUFF1, ResourceIDs::RID_GFX_OIL3);
    done();
}

void FlightFrame::loadPelmarImages() {
    m_pictures.loadRange(ResourceIDs::RID_GFX_PLAYER_FLYING_1,
                         ResourceIDs::RID_GFX_PLAYER_FALLING_7);
}

// Freeing also clears the store's record of having tried these ids, which is what lets
// loadPelmarImages decode them again.
void FlightFrame::freePelmarImages() {
    for (int32_t id = ResourceIDs::RID_GFX_PLAYER_FLYING_1;
         id <= ResourceIDs::RID_GFX_PLAYER_FALLING_7; ++id) {
        m_pictures.free(id);
    }
}

const SkySet& FlightFrame::skyOf(const FlightModel& model) const {
    return SkySet::forMission(model.mission(), model.m_lastOpenLevel);
}

void FlightFrame::setExtendedSky(const FlightModel& model) {
    const int32_t wanted = skyOf(model).backPicture;
    // Compares picture ids rather than sets, so a back layer that is wanted again stays decoded.
    // The others are dropped before the new one is loaded, which keeps the memory peak down.
    for (const SkySet* set : {&SkySet::MORNING, &SkySet::STORM, &SkySet::SUNSET}) {
        if (set->backPicture != wanted) m_pictures.free(set->backPicture);
    }
    m_pictures.load(wanted);
}

Camera FlightFrame::cameraOf(const FlightModel& model) const {
    return Camera{model.m_screenX, model.m_screenY, model.screenWidth(), model.screenHeight()};
}

void FlightFrame::drawBackground(Graphics& g, const FlightModel& model,
                                 const Camera& camera) const {
    m_background.draw(g, camera, skyOf(model));
}

void FlightFrame::drawScene(Graphics& g, const FlightModel& model, const Camera& camera) {
    drawBackground(g, model, camera);
    // The order decides what hides what: landing layers 1 to 3 and obstacle layer 3 lie behind the
    // hero, layer 4 of both in front of him.
    for (int32_t layer = 1; layer <= 3; ++layer) m_objects.drawLandings(g, model, camera, layer);
    m_objects.drawObstacles(g, model, camera, 3);
    m_hero.drawPlayer(g, model, camera);
    // The cannon base starts at world x 0, so it has left the screen once the camera has moved by
    // its width. Drawn after the hero, the cannon covers him where they overlap.
    if (camera.x < m_pictures.width(ResourceIDs::RID_GFX_CANNON_BASE)) {
        m_hero.drawStart(g, model, camera);
    }
    m_objects.drawObstacles(g, model, camera, 4);
    m_objects.drawLandings(g, model, camera, 4);
}

void FlightFrame::drawLoading(Graphics& g, const FlightModel& model) const {
    // Without an expected count there is no bar, and the division below would be by zero.
    if (m_expected <= 0) return;
    const int32_t w = model.screenWidth(), h = model.screenHeight();
    m_menuBackground.drawMenuBackGround(g);
    g.setColor(0xFFFFFF);
    g.drawRect(21, h - 36, w - 43, 15);
    g.setColor(0xFFFF00);
    // The fill is capped at the full bar even if more was loaded than expected. With width 800 and
    // 3 of 8 loaded it is 756 * 3 / 8 = 283 pixels wide.
    g.fillRect(22, h - 35, (w - 44) * std::min(m_loaded, m_expected) / m_expected, 14);
}

void FlightFrame::doDraw(Graphics& g, const FlightModel& model) {
    const int32_t w = model.screenWidth(), h = model.screenHeight();
    g.setClip(0, 0, w, h);
    switch (model.gameState()) {
        case FlightModel::GAME_STATE_LOADING:
        case FlightModel::GAME_STATE_PORTFOLIO_LOADING:
            drawLoading(g, model);
            return;
        case FlightModel::GAME_STATE_SHOOT_ANGLE:
        case FlightModel::GAME_STATE_FLIGHT:
        case FlightModel::GAME_STATE_SNAPSHOT:
        case FlightModel::GAME_STATE_LANDING:
        case FlightModel::GAME_STATE_SMART_HELPER:
            break;
        case FlightModel::GAME_STATE_INSTRUCTIONS: {
            const Camera camera = cameraOf(model);
            drawBackground(g, model, camera);
            m_hero.drawStart(g, model, camera);
            toolkit::MenuDraw::drawWholeScreen(g);
            return;
        }
        case FlightModel::GAME_STATE_PORTFOLIO:
            m_scrapbook.draw(g);
            return;
        case FlightModel::GAME_STATE_MENU:
            drawMenu(g, model);
            return;
        case FlightModel::GAME_STATE_ANALYSIS:
            drawBackground(g, model, cameraOf(model));
            toolkit::MenuDraw::drawWholeScreen(g);
            // While no rating is set the id is -1, which the picture store draws as nothing.
            m_pictures.draw(g, m_ratingPicture, 45, h - 22, Graphics::LEFT | Graphics::BOTTOM);
            return;
        default:
            return;
    }
    // Reached only by the flight states, whose scene needs the level's objects.
    if (!model.m_levelLoaded) return;
    const bool snapshot = model.gameState() == FlightModel::GAME_STATE_SNAPSHOT;
    if (snapshot && model.m_snapShot.m_snapShotState == FlightModel::SNAPSHOT_STATE_FLASH) {
        g.setColor(0xFFFFFF);
        g.fillRect(0, 0, w, h);
        return;
    }
    Camera camera = cameraOf(model);
    // Only this local copy is shifted, so the shake never adds up over frames. The scene and the
    // HUD get the same copy and jitter together.
    if (model.m_shakeTime > 0) {
        camera.x += m_random.random(3) * 2 - 2;
        camera.y += m_random.random(3);
    }
    drawScene(g, model, camera);
    if (!model.m_replay) m_hud.drawHud(g, model, camera);
    if (snapshot &&
        (model.m_snapShot.m_snapShotState == FlightModel::SNAPSHOT_STATE_PICTURE_LOADING ||
         model.m_snapShot.m_snapShotState == FlightModel::SNAPSHOT_STATE_PICTURE_SHOW)) {
        m_photo.draw(g, model);
    }
    if (model.gameState() == FlightModel::GAME_STATE_SMART_HELPER)
        toolkit::MenuDraw::drawWholeScreen(g);
    if (model.m_replay) m_replayFrame.drawReplay(g, model);
}

}  // namespace game
