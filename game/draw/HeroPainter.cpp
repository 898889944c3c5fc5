/*
 * Draws the hero in layers: his body picture, then pants or oil on his face, then puffs and stars.
 * His velocity is reduced to one of seven poses, which selects both the body picture and the face
 * offset, so the two stay aligned. Timers and the animation counter in the model drive the
 * effects, and nothing here advances them; only the stars around the head draw on the shared
 * random generator. The cannon is drawn by a separate call.
 */
#include "game/draw/HeroPainter.h"

#include <algorithm>

#include "emulator/profile/lcdui/Graphics.h"
#include "game/flight/FlightModel.h"
#include "game/flight/SineTable.h"
#include "toolkit/ResourceIDs.h"

namespace game {

using toolkit::ResourceIDs;

namespace {
constexpr int32_t kCentre = lcdui::Graphics::HCENTER | lcdui::Graphics::VCENTER;
}

// Works on the climb ratio in percent, in 64 bits so that the multiplication cannot overflow. The
// speed is raised to at least 1, which keeps the divisor positive for a hero standing still or
// moving backwards. For example, velocities 100 and 50 give 5000 / 101 = 49, which is pose 2.
int32_t HeroPainter::poseOf(int32_t velocityX, int32_t velocityY) {
    const int64_t vx = std::max(velocityX, 1);
    const int64_t r = int64_t(velocityY) * 100 / (vx + 1);
    if (r > 200) return 0;
    if (r > 60) return 1;
    if (r > 30) return 2;
    if (r > -10) return 3;
    if (r > -60) return 4;
    if (r > -200) return 5;
    return 6;
}

// Adding a pose to the first id relies on the flying and the falling pictures each having seven
// consecutive ids in pose order.
int32_t HeroPainter::pictureOf(const GameObject& hero) {
    const int32_t pose = poseOf(hero.m_velocityX, hero.m_velocityY);
    const int32_t c = hero.m_animationCounter;
    switch (hero.m_state) {
        case FlightModel::PLAYER_STATE_WAIT_FOR_LAUNCH:
            return ResourceIDs::RID_GFX_PLAYER_HEAD;
        case FlightModel::PLAYER_STATE_CRASHED:
            return ResourceIDs::RID_GFX_PLAYER_CRASH;
        case FlightModel::PLAYER_STATE_SIT_CRASHED:
        case FlightModel::PLAYER_STATE_LEG_CRASHED:
            return ResourceIDs::RID_GFX_PLAYER_HIT_LEG;
        case FlightModel::PLAYER_STATE_ASS_CRASHED:
            // Bouncing on the cow until it kicks him up.
            if (c >= 8000) return ResourceIDs::RID_GFX_PLAYER_HIT_LEG;
            // Alternates two pictures of the fixed pose 4 every 250 counter units: at 600 the
            // remainder is 100, which shows the falling one.
            return c % 500 < 250 ? ResourceIDs::RID_GFX_PLAYER_FALLING_1 + 4
                                 : ResourceIDs::RID_GFX_PLAYER_FLYING_1 + 4;
        case FlightModel::PLAYER_STATE_GLIDING:
            // Flaps by changing the picture every 200 counter units, 0 to 199 showing the flying
            // one.
            if (c / 200 % 2 == 0) return ResourceIDs::RID_GFX_PLAYER_FLYING_1 + pose;
            return ResourceIDs::RID_GFX_PLAYER_FALLING_1 + pose;
        default:
            return ResourceIDs::RID_GFX_PLAYER_FALLING_1 + pose;
    }
}

void HeroPainter::drawPlayer(lcdui::Graphics& g, const FlightModel& model, const Camera& camera) {
    const GameObject& hero = model.m_player;
    const int32_t x = camera.toScreenX(hero.getScreenX());
    const int32_t y = camera.toScreenY(hero.getScreenY());
    const int32_t picture = pictureOf(hero);
    m_pictures.draw(g, picture, x, y, kCentre);
    // Computed for each state, also for those whose picture ignores the pose, since the face
    // offsets below are indexed by it.
    const int32_t pose = poseOf(hero.m_velocityX, hero.m_velocityY);
    drawFace(g, model, x, y, pose, picture);
    drawPuffs(g, model, camera, x + FACE_X[size_t(pose)], y + FACE_Y[size_t(pose)]);
    for (const GameObject& star : model.m_particles) {
        if (!star.m_active) continue;
        m_pictures.draw(g, ResourceIDs::RID_GFX_STAR, camera.toScreenX(star.getScreenX()),
                        camera.toScreenY(star.getScreenY()), kCentre);
    }
}

void HeroPainter::drawFace(lcdui::Graphics& g, const FlightModel& model, int32_t x, int32_t y,
                           int32_t pose, int32_t picture) const {
    const int32_t faceX = x + FACE_X[size_t(pose)];
    const int32_t faceY = y + FACE_Y[size_t(pose)];
    const int32_t dress = model.m_playerDressTime;
    // Pants take precedence over oil. They cover the face until 500 is left and then slide away to
    // the left and down; at 500 the offsets below are zero, so there is no jump, and at 100 they
    // are -40 and 20.
    if (dress > 500) {
        m_pictures.draw(g, ResourceIDs::RID_GFX_PANTS, faceX, faceY, kCentre);
        return;
    }
    if (dress > 0) {
        m_pictures.draw(g, ResourceIDs::RID_GFX_PANTS, faceX - 50 + dress / 10,
                        faceY + 25 - dress / 20, kCentre);
        return;
    }
    const int32_t oil = model.m_playerOilTime;
    if (oil > 500) {
        const int32_t c = model.m_player.m_animationCounter;
        m_pictures.draw(g, ResourceIDs::RID_GFX_OIL2, faceX, faceY, kCentre);
        // Two drops run half a cycle apart, moving one pixel left for every two down. At counter
        // 200 their distances are 10 and 35.
        for (int32_t d : {c / 20 % 50, (c + 500) / 20 % 50}) {
            m_pictures.draw(g, ResourceIDs::RID_GFX_OIL1, faceX - d, faceY + 2 * d, kCentre);
        }
    } else if (oil > 0) {
        // The face offsets belong to the seven poses, so for this picture the oil goes to the
        // middle of its top edge instead.
        if (picture == ResourceIDs::RID_GFX_PLAYER_HIT_LEG) {
            m_pictures.draw(g, ResourceIDs::RID_GFX_OIL2, x, y - m_pictures.height(picture) / 2,
                            kCentre);
        } else {
            m_pictures.draw(g, ResourceIDs::RID_GFX_OIL2, faceX - 50 + oil / 10,
                            faceY + 50 - oil / 10, kCentre);
        }
    }
}

void HeroPainter::drawPuffs(lcdui::Graphics& g, const FlightModel& model, const Camera& camera,
                            int32_t headX, int32_t headY) {
    bool anyPuff = false;
    for (int32_t k = 0; k < FlightModel::PUFF_COUNT; ++k) {
        const int32_t time = model.m_puffTime[size_t(k)];
        if (time <= 0) continue;
        anyPuff = true;
        // Splits the last 1000 time units into thirds: 500 gives phase 1 and the second picture,
        // phases 0 and 2 the first. A longer time gives phase 3 or more, which draws no puff but
        // still lets the stars appear.
        const int32_t phase = time * 3 / 1000;
        const int32_t picture =
            phase == 1 ? ResourceIDs::RID_GFX_PUFF2 : ResourceIDs::RID_GFX_PUFF1;
        if (phase > 2) continue;
        // The puff's y carries 10 fraction bits, so it is shifted down to pixels, while its x is
        // used as it is.
        m_pictures.draw(g, picture, camera.toScreenX(model.m_puffX[size_t(k)]),
                        camera.toScreenY(model.m_puffY[size_t(k)] >> 10), kCentre);
    }
    if (!anyPuff) return;
    for (int32_t s = 0; s < model.m_starCount; ++s) {
        const int32_t dx = m_random.random(2 * STAR_SPREAD + 1) - STAR_SPREAD;
        const int32_t dy = m_random.random(2 * STAR_SPREAD + 1) - STAR_SPREAD;
        m_pictures.draw(g, ResourceIDs::RID_GFX_STAR, headX + dx, headY + dy, kCentre);
    }
}

void HeroPainter::drawStart(lcdui::Graphics& g, const FlightModel& model,
                            const Camera& camera) const {
    const int32_t i = model.angleIndex();
    const int64_t cosine = FlightModel::cos(i), sine = FlightModel::sin(i);
    const int32_t px = FlightModel::CANNON_PIVOT_X - camera.x;
    const int32_t py = camera.height - FlightModel::CANNON_PIVOT_Y + camera.y;
    const int32_t length = FlightModel::CANNON_LENGTH, radius = FlightModel::CANNON_RADIUS;
    const int64_t unit = SineTable::SIN_MAXIM;
    // Screen y grows downwards, so the barrel's upward direction is -sin.
    const int32_t ax = int32_t(cosine * length / unit), ay = int32_t(-sine * length / unit);
    const int32_t nx = int32_t(sine * radius / unit), ny = int32_t(cosine * radius / unit);
    g.setColor(CANNON_COLOUR);
    g.fillTriangle(px + nx, py + ny, px - nx, py - ny, px + ax - nx, py + ay - ny);
    g.fillTriangle(px + nx, py + ny, px + ax - nx, py + ay - ny, px + ax + nx, py + ay + ny);
    // Drawn last so that the base covers the barrel where they overlap.
    m_pictures.draw(g, ResourceIDs::RID_GFX_CANNON_BASE, -camera.x, camera.height + camera.y,
                    lcdui::Graphics::LEFT | lcdui::Graphics::BOTTOM);
}

}  // namespace game
