/*
 * Draws the objects of a flight, each in the look its kind and state call for. The two public
 * calls walk a window of a list, turn each position into screen pixels and hand the object to
 * drawObject, which picks the picture or the method for its kind. Movement is worked out afresh
 * from animation counters, so no frame number is stored here. Jitter that may change with every
 * frame comes from the shared generator, while patterns that must hold for a while come from a
 * local one seeded from a counter or a height.
 */
#include "game/draw/ObjectPainter.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <numeric>

#include "emulator/profile/lcdui/Graphics.h"
#include "game/flight/FlightModel.h"
#include "toolkit/ResourceIDs.h"

namespace game {

using toolkit::ResourceIDs;

namespace {

using lcdui::Graphics;
constexpr int32_t kCentre = Graphics::HCENTER | Graphics::VCENTER;
constexpr int32_t kStanding = Graphics::HCENTER | Graphics::BOTTOM;
constexpr int32_t kHanging = Graphics::HCENTER | Graphics::TOP;
constexpr int32_t kBrown = 0x643200, kDarkGrey = 0x303030, kGrey = 0x404040, kRoof = 0xAC4A47,
                  kRig = 0x353535, kStroke = 0x6D6666, kYellow = 0xFFFF00;

// These kinds are placed by their centre; the others stand with their foot at y.
bool isObstacleKind(int32_t type) {
    return type == GameObject::TYPE_CLOUD || type == GameObject::TYPE_BIRD ||
           type == GameObject::TYPE_PLANE || type == GameObject::TYPE_THUNDERCLOUD ||
           type == GameObject::TYPE_VULTURE || type == GameObject::TYPE_BALLOON ||
           type == GameObject::TYPE_TORNADO;
}

}  // namespace

void ObjectPainter::drawObstacles(Graphics& g, const FlightModel& model, const Camera& camera,
                                  int32_t layer) {
    // The bolt belongs to layer 4 and is drawn before its objects, so those cover the bolt where
    // they overlap.
    if (layer == 4 && model.m_thunderActive) drawLightning(g, model, camera);
    drawList(g, model, camera, model.m_obstacles, model.m_firstVisibleObstacle,
             model.m_firstInvisibleObstacle, layer);
    drawCarriedVulture(g, model, camera);
}

void ObjectPainter::drawLandings(Graphics& g, const FlightModel& model, const Camera& camera,
                                 int32_t layer) {
    drawList(g, model, camera, model.m_landings, model.m_firstVisibleLanding,
             model.m_firstInvisibleLanding, layer);
}

void ObjectPainter::drawList(Graphics& g, const FlightModel& model, const Camera& camera,
                             const std::vector<GameObject>& list, int32_t first,
                             int32_t firstInvisible, int32_t layer) {
    // The window runs from first up to, but not including, firstInvisible. Both ends are clamped
    // to the list, so a negative start or an end past the last object reads nothing outside it,
    // and an empty list draws nothing.
    const int32_t end = std::min<int32_t>(firstInvisible, int32_t(list.size()));
    // Runs backwards, so an object with a lower index is painted over one with a higher index.
    for (int32_t i = end - 1; i >= std::max(first, 0); --i) {
        const GameObject& o = list[size_t(i)];
        // Layer 0 stands for no filter and takes the whole window.
        if (layer != 0 && o.m_behindPlayer != layer) continue;
        drawObject(g, model, camera, o, camera.toScreenX(o.getScreenX()),
                   camera.toScreenY(o.getScreenY()));
    }
}

// Expects x and y already in screen pixels. A kind without a case draws nothing, so a new kind
// needs an entry here, and one in isObstacleKind if it is to be placed by its centre.
void ObjectPainter::drawObject(Graphics& g, const FlightModel& model, const Camera& camera,
                               const GameObject& o, int32_t x, int32_t y) {
    const int32_t c = o.m_animationCounter;
    const int32_t anchor = isObstacleKind(o.m_type) ? kCentre : kStanding;
    switch (o.m_type) {
        case GameObject::TYPE_CLOUD:
            m_pictures.draw(g, ResourceIDs::RID_GFX_CLOUD, x, y, anchor);
            // The last digit of the cloud's height decides whether bushes go with it, which needs
            // no extra field: 123 gives 3 and has them, 127 gives 7 and has none. They stand near
            // the lower screen edge, shifted by camera.y, and not at the cloud's own height.
            if (o.getScreenY() % 10 < 5) {
                m_pictures.draw(g, ResourceIDs::RID_GFX_BUSHES, x, camera.height - 3 + camera.y,
                                kStanding);
            }
            break;
        // A live bird beats its wings in a cycle of 400, with the first picture for 0 to 200 and
        // the second for 201 to 399; an inactive one keeps the third.
        case GameObject::TYPE_BIRD:
            m_pictures.draw(g,
                            !o.m_active      ? ResourceIDs::RID_GFX_BIRD3
                            : c % 400 <= 200 ? ResourceIDs::RID_GFX_BIRD1
                                             : ResourceIDs::RID_GFX_BIRD2,
                            x, y, anchor);
            break;
        case GameObject::TYPE_PLANE:
            drawPlane(g, o, x, y);
            break;
        case GameObject::TYPE_THUNDERCLOUD:
            m_pictures.draw(g, ResourceIDs::RID_GFX_CLOUD_DARK, x, y, anchor);
            break;
        case GameObject::TYPE_VULTURE: {
            // An inactive vulture disappears from the list's drawing; the one in m_playerVulture
            // is drawn by drawCarriedVulture.
            if (!o.m_active) break;
            // The frames go 3, 2, 1, 2, 3 within 800 counts. Frame 3 sits at both ends, so it runs
            // on across the wrap: from 641 to 799 and again from 0 to 159.
            const int32_t phase = c % 800;
            const int32_t id = phase < 160    ? ResourceIDs::RID_GFX_VULTURE3
                               : phase <= 320 ? ResourceIDs::RID_GFX_VULTURE2
                               : phase < 480  ? ResourceIDs::RID_GFX_VULTURE1
                               : phase <= 640 ? ResourceIDs::RID_GFX_VULTURE2
                                              : ResourceIDs::RID_GFX_VULTURE3;
            m_pictures.draw(g, id, x, y, anchor);
            break;
        }
        case GameObject::TYPE_BALLOON:
            drawBalloon(g, model, o, x, y);
            break;
        case GameObject::TYPE_TORNADO:
            drawTornado(g, o, x, y);
            break;
        case GameObject::TYPE_OILWELL:
            drawOilWell(g, model, o, x, y);
            break;
        case GameObject::TYPE_LAUNDRY:
            drawLaundry(g, o, x, y);
            break;
        case GameObject::TYPE_WINDMILL:
            drawWindmill(g, model, o, x, y);
            break;
        case GameObject::TYPE_HOUSE:
            m_pictures.draw(g, ResourceIDs::RID_GFX_HOUSE, x, y, anchor);
            break;
        case GameObject::TYPE_TRAILER:
            m_pictures.draw(g, ResourceIDs::RID_GFX_TRAILER, x, y, anchor);
            break;
        case GameObject::TYPE_BUILDING:
            m_pictures.draw(g, ResourceIDs::RID_GFX_BUILDING, x, y, anchor);
            break;
        case GameObject::TYPE_BACK_BUILDING:
            m_pictures.draw(g, ResourceIDs::RID_GFX_BACK_BUILDING, x, y, anchor);
            break;
        case GameObject::TYPE_BARREL:
            m_pictures.draw(g, ResourceIDs::RID_GFX_BARREL, x, y, anchor);
            break;
        case GameObject::TYPE_DERRICK:
            drawDerrick(g, model, o, x, y);
            break;
        case GameObject::TYPE_COWBOY:
            drawCowboy(g, model, o, x, y);
            break;
        case GameObject::TYPE_CACTUS:
            drawCactus(g, model, o, x, y);
            break;
        case GameObject::TYPE_COW:
            // The picture follows the player's counter, not the cow's own, and changes once that
            // passes 1000.
            m_pictures.draw(g,
                            model.m_player.m_animationCounter > 1000 ? ResourceIDs::RID_GFX_COW2
                                                                     : ResourceIDs::RID_GFX_COW,
                            x, y, anchor);
            break;
        case GameObject::TYPE_CAR:
            drawCar(g, o, x, y);
            break;
        default:
            break;
    }
}

// Draws a bolt of three joined pieces with random bends, which normally change on each call.
void ObjectPainter::drawLightning(Graphics& g, const FlightModel& model, const Camera& camera) {
    RandomGenerator still;
    // On a photo the bolt keeps its shape: its bends follow the hero's height.
    const bool frozen = model.gameState() == FlightModel::GAME_STATE_SNAPSHOT;
    if (frozen) still.setSeed(model.m_player.m_y);
    // A reference, so live draws advance the shared generator, while a photo leaves it untouched
    // and draws from the local one.
    RandomGenerator& r = frozen ? still : m_random;
    const int32_t x = camera.toScreenX(model.m_thunderX);
    // The bolt spans the strip the flight tests for a hit: 45 to 135 px
    // below the cloud's centre.
    const int32_t top = camera.toScreenY(model.m_thunderY) + 45;
    // The three draws follow one another in this order. Swapping them would give the same seed
    // another shape.
    const int32_t x1 = x + r.random(9), x2 = x - r.random(39) + 19, x3 = x + r.random(67) - 33;
    // Three pieces of 30 px make up the 90 px between 45 and 135.
    const int32_t y1 = top + 30, y2 = top + 60, y3 = top + 90;
    g.setColor(kYellow);
    // The second pass, one pixel to the right, makes the line two pixels thick.
    for (int32_t d = 0; d < 2; ++d) {
        g.drawLine(x + d, top, x1 + d, y1);
        g.drawLine(x1 + d, y1, x2 + d, y2);
        g.drawLine(x2 + d, y2, x3 + d, y3);
    }
}

// The picture is lifted by half its height and then centred, so its lower edge lies on the
// vulture's position. The wings beat in 200 counts, four times as fast as those of a vulture in
// the list.
void ObjectPainter::drawCarriedVulture(Graphics& g, const FlightModel& model,
                                       const Camera& camera) {
    const GameObject& v = model.m_playerVulture;
    if (!v.m_active) return;
    const int32_t id = v.m_animationCounter % 200 <= 100 ? ResourceIDs::RID_GFX_VULTURE2
                                                         : ResourceIDs::RID_GFX_VULTURE1;
    m_pictures.draw(g, id, camera.toScreenX(v.getScreenX()),
                    camera.toScreenY(v.getScreenY()) - m_pictures.height(id) / 2, kCentre);
}

void ObjectPainter::drawPlane(Graphics& g, const GameObject& o, int32_t x, int32_t y) {
    const int32_t c = o.m_animationCounter;
    const int32_t w = m_pictures.width(ResourceIDs::RID_GFX_PLANE);
    // The right edge of the picture: the smoke starts here and the propeller turns at the left
    // edge.
    const int32_t tail = x + w / 2;
    if (o.m_active) {
        // Maps m_x to 1 to 15000, growing as m_x falls. The second remainder keeps a negative m_x
        // in range, where a single one would give a negative result.
        const int32_t v = 15000 - (o.m_x % 15000 + 15000) % 15000;
        // Each row is the open range of v in which one puff shows. While v crosses it, the puff
        // drifts up to 40 px away from the tail. At m_x 12000, v is 3000: the first puff is 20 px
        // out, the second 10, and the third has not started yet.
        static constexpr int32_t kBands[4][2] = {
            {-1, 6000}, {1500, 7500}, {3000, 9000}, {4500, 10500}};
        for (int32_t k = 0; k < 4; ++k) {
            if (v <= kBands[k][0] || v >= kBands[k][1]) continue;
            const int32_t shift = (v - kBands[k][0]) / 150;
            m_pictures.draw(g, k % 2 == 0 ? ResourceIDs::RID_GFX_PUFF1 : ResourceIDs::RID_GFX_PUFF2,
                            tail + shift + m_random.random(3), y + m_random.random(3) - 1, kCentre);
        }
        // The propeller is seen from the side as an upright line whose length falls from 48 to 0
        // and grows again: counter 0 gives 48, 36 gives 24 and 72 gives 0. It repeats every 144
        // counts.
        const int32_t length = std::abs(48 - 2 * (c / 3 % 48));
        g.setColor(0);
        g.drawLine(x - w / 2, y - length / 2, x - w / 2, y + length / 2);
    } else {
        // Here each row is the span of a 100-count cycle in which one puff shows, both ends
        // included. The spans overlap, so the trail builds up away from the plane: at 30 the first
        // three show, at 40 the last three, and from 70 on none. Each puff sits 20 px further
        // right and 10 px higher than the one before.
        static constexpr int32_t kPhases[4][2] = {{0, 36}, {11, 47}, {21, 59}, {31, 69}};
        const int32_t phase = c % 100;
        for (int32_t k = 0; k < 4; ++k) {
            if (phase < kPhases[k][0] || phase > kPhases[k][1]) continue;
            m_pictures.draw(g, k % 2 == 0 ? ResourceIDs::RID_GFX_PUFF2 : ResourceIDs::RID_GFX_PUFF1,
                            tail + 20 * k, y - 10 * k, kCentre);
        }
    }
    // Last, so that the plane covers the near ends of smoke and propeller.
    m_pictures.draw(g, ResourceIDs::RID_GFX_PLANE, x, y, kCentre);
}

// Once the balloon is inactive, the basket sinks away from it by one pixel per 15 counts of the
// player's counter, 20 px at 300. The ropes are drawn between the two and stretch with the gap,
// while their upper ends tremble.
void ObjectPainter::drawBalloon(Graphics& g, const FlightModel& model, const GameObject& o,
                                int32_t x, int32_t y) {
    const int32_t balloonHalf = m_pictures.height(ResourceIDs::RID_GFX_BALLOON2) / 2;
    const int32_t basketHalfWidth = m_pictures.width(ResourceIDs::RID_GFX_BALLOON1) / 2;
    const int32_t sink = o.m_active ? 0 : model.m_player.m_animationCounter / 15;
    // Ropes, rope ends and basket all take their height from this value, which keeps them joined
    // as it sinks.
    const int32_t basketTop = y + balloonHalf + 12 + sink;
    const int32_t shake = o.m_active ? 0 : m_random.random(3);
    m_pictures.draw(g, ResourceIDs::RID_GFX_BALLOON2, x, y, kCentre);
    g.setColor(kGrey);
    g.drawLine(x - basketHalfWidth + shake, y + balloonHalf - 6, x - basketHalfWidth, basketTop);
    g.drawLine(x + basketHalfWidth - shake, y + balloonHalf - 6, x + basketHalfWidth, basketTop);
    g.setColor(0);
    g.fillRect(x - basketHalfWidth - 1, basketTop - 4, 3, 4);
    g.fillRect(x + basketHalfWidth - 1, basketTop - 4, 3, 4);
    m_pictures.draw(g, ResourceIDs::RID_GFX_BALLOON1, x, basketTop, kHanging);
}

void ObjectPainter::drawTornado(Graphics& g, const GameObject& o, int32_t x, int32_t y) {
    const int32_t c = o.m_animationCounter;
    m_pictures.draw(g,
                    c % 200 <= 100 ? ResourceIDs::RID_GFX_TORNADO : ResourceIDs::RID_GFX_TORNADO2,
                    x, y + m_random.random(3) - 1, kCentre);
    // The strokes hold still for 200 ms at a time.
    RandomGenerator strokes;
    strokes.setSeed(c / 200);
    // At least 1 each, since both are passed on as random limits and the height is also a divisor.
    const int32_t w = std::max(1, m_pictures.width(ResourceIDs::RID_GFX_TORNADO));
    const int32_t h = std::max(1, m_pictures.height(ResourceIDs::RID_GFX_TORNADO));
    g.setColor(kStroke);
    for (int32_t pass = 0; pass < 5; ++pass) {
        for (int32_t line = 0; line < 2; ++line) {
            // The stroke's reach shrinks evenly from three quarters of the width at the top to one
            // quarter at the bottom. With a picture of 80 by 100, a stroke 50 px above the centre
            // gets 80 * 150 / 200 = 60 px, and one 50 px below it gets 80 * 50 / 200 = 20.
            const int32_t sy = y - h / 2 + strokes.random(h);
            // The funnel narrows towards the ground.
            const int32_t reach = std::max(1, w * (h / 2 + (y - sy) + h / 2) / (2 * h));
            const int32_t sx = x - reach / 2 + strokes.random(reach);
            g.drawLine(sx, sy, sx + 4 + strokes.random(12), sy + strokes.random(3) - 1);
        }
    }
}

void ObjectPainter::drawOil(Graphics& g, int32_t x, int32_t y, int32_t counter) const {
    // A fountain of splashes climbing and falling back over a 1 s cycle.
    for (int32_t k = 0; k < 3; ++k) {
        // The splashes are a third of a cycle apart. The rise is a parabola, 0 at either end and
        // 500 * 500 / 2500 = 100 px at mid-cycle; with counter 0 the three stand at 0, 88 and 88
        // px.
        const int32_t t = (counter + 333 * k) % 1000;
        const int32_t rise = t * (1000 - t) / 2500;
        m_pictures.draw(g, k == 1 ? ResourceIDs::RID_GFX_OIL2 : ResourceIDs::RID_GFX_OIL1,
                        x - 12 + 12 * k, y - rise, kCentre);
    }
}

// An active well pumps through a whole pipe on its own counter. An inactive one follows the
// player's counter: a broken pipe without oil below 6350, then a pipe on the ground with a
// fountain and smoke.
void ObjectPainter::drawOilWell(Graphics& g, const FlightModel& model, const GameObject& o,
                                int32_t x, int32_t y) {
    const int32_t half = std::max(o.m_width / 2, 1);
    drawOilWellTower(g, x, y, half);
    // Pipes are centred on their x, so half a pipe's width is added to set the left edge against
    // the tower's right foot.
    const int32_t pipeX = x + half + m_pictures.width(ResourceIDs::RID_GFX_OIL_PIPE) / 2;
    if (o.m_active) {
        m_pictures.draw(g, ResourceIDs::RID_GFX_OIL_PIPE, pipeX, y, kStanding);
        drawOil(g, pipeX, y - m_pictures.height(ResourceIDs::RID_GFX_OIL_PIPE),
                o.m_animationCounter);
        return;
    }
    const int32_t c = model.m_player.m_animationCounter;
    if (c < 6350) {
        m_pictures.draw(g, ResourceIDs::RID_GFX_OIL_PIPE_BROKEN, pipeX, y, kStanding);
        return;
    }
    m_pictures.draw(g, ResourceIDs::RID_GFX_OIL_PIPE_GROUND, pipeX, y, kStanding);
    drawOil(g, pipeX, y - 10, c);
    // The smoke spreads by a pixel per 20 counts until 7000, where it has reached 40 px, and then
    // more slowly by a pixel per 30: at 7400 it is 40 + 10 = 50.
    const int32_t drift = c <= 7000 ? (c - 6200) / 20 : (7000 - 6200) / 20 + (c - 7100) / 30;
    // Two mirrored columns, each puff 25 px higher and 15 px closer to the middle than the one
    // below it.
    for (int32_t k = 0; k < 3; ++k) {
        m_pictures.draw(g, ResourceIDs::RID_GFX_PUFF1, pipeX - 30 - drift + 15 * k, y - 20 - 25 * k,
                        kCentre);
        m_pictures.draw(g, ResourceIDs::RID_GFX_PUFF2, pipeX + 30 + drift - 15 * k, y - 20 - 25 * k,
                        kCentre);
    }
}

void ObjectPainter::drawOilWellTower(Graphics& g, int32_t x, int32_t y, int32_t half) const {
    // A lattice tower: two splayed legs outlined in black on black footings,
    // tied by struts and crossed braces in sections that shorten towards the
    // top, and the crown block as a disc on the top beam.
    constexpr int32_t kTopHalf = 14;
    // Each section a quarter shorter than the one below it.
    static constexpr std::array<int32_t, 5> kSectionShare = {1024, 768, 576, 432, 324};
    constexpr int32_t kShareTotal = std::accumulate(kSectionShare.begin(), kSectionShare.end(), 0);
    const int32_t height = FlightModel::OILWELL_TOP_LANDING;
    const int32_t top = y - height;
    // The inner edge of a leg at h above the base, from the middle.
    auto innerAt = [&](int32_t h) { return half - (half - kTopHalf) * h / height - 2; };
    g.setColor(kBrown);
    // Heights come from the running sum of the shares, not from adding rounded sections, so the
    // last one ends exactly at the full height. For a tower of 300 px the shares total 3124 and
    // the first two sections end at 98 and 172.
    int32_t low = 0, share = 0;
    for (int32_t part : kSectionShare) {
        share += part;
        const int32_t high = height * share / kShareTotal;
        // The inner edge moves in linearly with height, from half - 2 at the base to 12 at the
        // top, so the braces meet the sloping legs. With a half of 50, that is from 48 to 12.
        const int32_t lowX = innerAt(low), highX = innerAt(high);
        for (int32_t d = 0; d < 2; ++d) {
            g.drawLine(x - lowX, y - low - d, x + highX, y - high - d);
            g.drawLine(x + lowX, y - low - d, x - highX, y - high - d);
            g.drawLine(x - highX, y - high - d, x + highX, y - high - d);
        }
        low = high;
    }
    // Legs come after the braces and cover their ends. The black lines lie 3 px either side of the
    // five brown ones and frame them, and the footing goes over the foot of each leg.
    for (int32_t side : {-1, 1}) {
        const int32_t baseX = x + side * half, topX = x + side * kTopHalf;
        g.setColor(0);
        g.drawLine(baseX - 3, y, topX - 3, top);
        g.drawLine(baseX + 3, y, topX + 3, top);
        g.setColor(kBrown);
        for (int32_t d = -2; d <= 2; ++d) g.drawLine(baseX + d, y, topX + d, top);
        g.setColor(0);
        for (int32_t d = 0; d < 3; ++d) g.drawLine(baseX - 8, y - d, baseX + 8, y - d);
    }
    g.setColor(kBrown);
    for (int32_t d = 0; d < 3; ++d)
        g.drawLine(x - kTopHalf - 6, top - d, x + kTopHalf + 6, top - d);
    g.setColor(0);
    // Ends just above the three rows of the top beam, so the disc seems to rest on it.
    g.fillArc(x - kTopHalf, top - 14, 2 * kTopHalf, 12, 0, 360);
}

void ObjectPainter::drawLaundry(Graphics& g, const GameObject& o, int32_t x, int32_t y) const {
    // The lower limit of 4 keeps w / 2 from being 0 as a divisor in the swing below.
    const int32_t w = std::max(o.m_width, 4);
    const int32_t h = std::max(o.m_height, 2);
    const int32_t left = x - w / 2, right = x + w / 2, top = y - h;
    g.setColor(kGrey);
    g.fillRect(left - 1, top, 3, h);
    g.fillRect(right - 1, top, 3, h);
    // How far the line sags. It is fixed at a fifth of the width while the laundry hangs;
    // afterwards it swings between a quarter of the width and 1: for 40 px it goes from 10 down to
    // 1 and back up to 9.
    const int32_t depth =
        o.m_active ? w / 5 : std::max(1, std::abs(w / 4 - o.m_animationCounter / 10 % (w / 2)));
    g.setColor(0);
    // The half turn from 180 degrees is the lower half of the oval, so the line leaves both post
    // tops and hangs down by depth.
    g.drawArc(left, top - depth, w, 2 * depth, 180, 180);
    // Hung from the lowest point of the line, and gone once the object is inactive.
    if (o.m_active) m_pictures.draw(g, ResourceIDs::RID_GFX_PANTS, x, top + depth, kHanging);
}

void ObjectPainter::drawWindmill(Graphics& g, const FlightModel& model, const GameObject& o,
                                 int32_t x, int32_t y) const {
    const int32_t w = std::max(o.m_width, 3);
    int32_t sink = 0;
    if (!o.m_active) {
        // The top comes down while the base stays at y, so the mill gets flatter. It starts at a
        // pixel per 20 counts of its own counter; after 5000 on the player's counter a quicker
        // fall is added, 50 px at 5100, which stops at half the mill's height.
        sink = o.m_animationCounter / 20;
        const int32_t c = model.m_player.m_animationCounter;
        if (c > 5000) sink += std::min((c - 5000) / 2, FlightModel::WINDMILL_TOP_LANDING / 2);
    }
    const int32_t top = y - FlightModel::WINDMILL_TOP_LANDING + sink;
    g.setColor(kBrown);
    g.fillTriangle(x - w / 2, y, x + w / 2, y, x, top);
    g.setColor(kDarkGrey);
    g.drawLine(x - w / 2, y, x, top);
    g.drawLine(x + w / 2, y, x, top);
    g.setColor(kRoof);
    g.fillRect(x - 12, top - 10, 24, 14);
    // Both sails share this half length, which shrinks and grows to look like turning: a width of
    // 90 takes it from 15 to 0 and up to 14 in 90 counts.
    const int32_t length = std::abs(w / 6 - o.m_animationCounter / 3 % std::max(w / 3, 1));
    g.setColor(kDarkGrey);
    for (int32_t d = 0; d < 3; ++d) {
        g.drawLine(x - length, top - 3 + d - length, x + length, top - 3 + d + length);
        g.drawLine(x - length, top - 3 + d + length, x + length, top - 3 + d - length);
    }
}

void ObjectPainter::drawDerrick(Graphics& g, const FlightModel& model, const GameObject& o,
                                int32_t x, int32_t y) const {
    const int32_t frame = o.m_animationCounter % 600 < 300 ? ResourceIDs::RID_GFX_DERRICK1
                                                           : ResourceIDs::RID_GFX_DERRICK2;
    const int32_t w = std::max(o.m_width, 2), h = std::max(o.m_height, 2);
    g.setColor(kDarkGrey);
    g.drawLine(x - w / 2, y - 1, x + w / 2, y - 1);
    g.setColor(kGrey);
    // The legs lean inwards, from a third of the width at the foot to a sixth at the top, where
    // the crossbar joins them.
    g.drawLine(x - w / 3, y, x - w / 6, y - h);
    g.drawLine(x + w / 3, y, x + w / 6, y - h);
    g.setColor(kRig);
    g.drawLine(x - w / 6, y - h, x + w / 6, y - h);
    m_pictures.draw(g, frame, x, y, kStanding);
    // Oil spouts from the top only during the landing state and once the derrick is inactive,
    // timed by the player's counter.
    if (!o.m_active && model.gameState() == FlightModel::GAME_STATE_LANDING) {
        drawOil(g, x, y - h, model.m_player.m_animationCounter);
    }
}

void ObjectPainter::drawCowboy(Graphics& g, const FlightModel& model, const GameObject& o,
                               int32_t x, int32_t y) {
    if (o.m_active) {
        m_pictures.draw(g,
                        o.m_animationCounter % 300 <= 150 ? ResourceIDs::RID_GFX_MAN1
                                                          : ResourceIDs::RID_GFX_MAN2,
                        x, y, kStanding);
        return;
    }
    // The fight cloud holds its pattern for 200 ms at a time.
    RandomGenerator fight;
    // Counters 400 to 599 all give seed 2 and so the same cloud. A local generator also leaves the
    // shared sequence alone.
    fight.setSeed(model.m_player.m_animationCounter / 200);
    m_pictures.draw(g, ResourceIDs::RID_GFX_MAN2, x + fight.random(10) - 5,
                    y + fight.random(10) - 5, kStanding);
    const int32_t h = m_pictures.height(ResourceIDs::RID_GFX_MAN2);
    // Six puffs at 16 px steps from 40 px left to 40 px right, alternately above and below the
    // man's mid-height, each with a small random offset.
    for (int32_t k = 0; k < 6; ++k) {
        const int32_t px = x - 40 + 16 * k + fight.random(10);
        const int32_t py = y - h / 2 + (k % 2 == 0 ? -20 : 20) + fight.random(7);
        m_pictures.draw(g, k == 2 ? ResourceIDs::RID_GFX_PUFF1 : ResourceIDs::RID_GFX_PUFF2, px, py,
                        kCentre);
    }
}

void ObjectPainter::drawCactus(Graphics& g, const FlightModel& model, const GameObject& o,
                               int32_t x, int32_t y) const {
    m_pictures.draw(g, ResourceIDs::RID_GFX_CACTUS, x, y, kStanding);
    // What follows is the scene of a landing on the cactus, so it is left out while the cactus is
    // active and in other game states.
    if (o.m_active || model.gameState() != FlightModel::GAME_STATE_LANDING) return;
    const int32_t w = model.screenWidth(), h = model.screenHeight();
    const int32_t time = model.m_landingTime;
    const int32_t raise = model.m_replay ? FlightModel::REPLAY_VERTICAL_MARGIN : 0;
    const int32_t bird =
        o.m_animationCounter % 300 < 151 ? ResourceIDs::RID_GFX_BIRD2 : ResourceIDs::RID_GFX_BIRD1;
    // Placed by screen size and landing time, not by the cactus: the bird is at the left edge at
    // time 0 and at w when the time equals LANDING_TIME. In a replay it is raised by the replay's
    // margin.
    m_pictures.draw(g, bird, w * time / FlightModel::LANDING_TIME, h / 2 - 3 - raise,
                    Graphics::LEFT | Graphics::TOP);
    if (time > 1250 && time < 1900) {
        // Its dropping is the third oil splash.
        m_pictures.draw(g, ResourceIDs::RID_GFX_OIL3, w / 2 - 15,
                        h / 2 + h * (2000 - time) / 4000 - raise, Graphics::LEFT | Graphics::TOP);
    }
}

void ObjectPainter::drawCar(Graphics& g, const GameObject& o, int32_t x, int32_t y) {
    const int32_t c = o.m_animationCounter;
    const int32_t halfWidth = m_pictures.width(ResourceIDs::RID_GFX_CAR) / 2;
    if (o.m_active) {
        const int32_t shake = m_random.random(2) - 1;
        for (int32_t k = 0; k < 2; ++k) {
            // The two puffs are half a cycle apart and move right while rising a quarter as fast.
            // At counter 160 they are 10 and 40 px behind the car and have risen 2 and 10 px.
            const int32_t back = (c / 16 + 30 * k) % 60;
            m_pictures.draw(g, ResourceIDs::RID_GFX_PUFF1, x + halfWidth + back, y - 12 - back / 4,
                            kCentre);
        }
        m_pictures.draw(g, ResourceIDs::RID_GFX_CAR, x, y + shake, kStanding);
        return;
    }
    // The wreck stands 2 px lower than the car did, and the smoke is measured from its top edge,
    // so both use the same offset.
    const int32_t wreckTop = y + 2 - m_pictures.height(ResourceIDs::RID_GFX_CAR_CRASH);
    for (int32_t k = 0; k < 3; ++k) {
        // Three puffs a third of a cycle apart climb up to 59 px and start again. The wreck is
        // drawn after them and hides their start.
        const int32_t rise = (c / 16 + 20 * k) % 60;
        // One of the three has the second picture at a time, and it changes every 100 counts.
        const int32_t id =
            (c / 100 + k) % 3 == 0 ? ResourceIDs::RID_GFX_PUFF2 : ResourceIDs::RID_GFX_PUFF1;
        m_pictures.draw(g, id, x - 20 + 20 * k, wreckTop - rise, kCentre);
    }
    m_pictures.draw(g, ResourceIDs::RID_GFX_CAR_CRASH, x, y + 2, kStanding);
}

}  // namespace game
