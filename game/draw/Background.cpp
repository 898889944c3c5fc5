/*
 * Paints the landscape from the ground upwards: the front layer's top follows from the camera, the
 * middle layer rests on it, the back layer rests on that, and coloured bands fill the sky left
 * above. A missing picture measures 0, so the layers above it simply sink by its height. The sky
 * is painted first and the front layer last, so nearer layers cover farther ones.
 */
#include "game/draw/Background.h"

#include <algorithm>

#include "emulator/profile/lcdui/Graphics.h"
#include "toolkit/ResourceIDs.h"

namespace game {

using toolkit::ResourceIDs;

namespace {

// The remainder of a negative value is negative in C++, so it is lifted into 0 to divisor - 1: -3
// with divisor 10 gives 7. Otherwise a negative camera x would start the tiles right of the
// screen's left edge and leave a gap.
int32_t positiveModulo(int32_t value, int32_t divisor) {
    const int32_t r = value % divisor;
    return r < 0 ? r + divisor : r;
}

int32_t blend(int32_t from, int32_t to, int32_t step) {
    return from + step * (to - from) / Background::BLEND_BANDS;
}

}  // namespace

// Bands from 200 up match neither branch and keep the zeroed channels, which is black.
int32_t Background::bandColour(const SkySet& sky, int32_t band) {
    std::array<int32_t, 3> c{};
    if (band < BLEND_BANDS) {
        for (size_t i = 0; i < 3; ++i) c[i] = blend(sky.colour1[i], sky.colour2[i], band);
    } else if (band < 2 * BLEND_BANDS) {
        for (size_t i = 0; i < 3; ++i) c[i] = blend(sky.colour2[i], 0, band - BLEND_BANDS);
    }
    return c[0] << 16 | c[1] << 8 | c[2];
}

void Background::draw(lcdui::Graphics& g, const Camera& camera, const SkySet& sky) const {
    const int32_t frontTop =
        camera.height + camera.y - m_pictures.height(ResourceIDs::RID_GFX_FRONT);
    const int32_t middleTop = frontTop - m_pictures.height(ResourceIDs::RID_GFX_MIDDLE);
    const int32_t backTop = middleTop - m_pictures.height(sky.backPicture);
    drawExtendedSky(g, camera, sky, backTop);
    tile(g, sky.backPicture, 0, backTop, camera.width);
    const int32_t middleWidth = m_pictures.width(ResourceIDs::RID_GFX_MIDDLE);
    // A missing picture has width 0, and the modulo would then divide by zero.
    if (middleWidth > 0) {
        tile(g, ResourceIDs::RID_GFX_MIDDLE,
             -positiveModulo(camera.x / MIDDLE_LAYER_DIVISOR, middleWidth), middleTop,
             camera.width);
    }
    const int32_t frontWidth = m_pictures.width(ResourceIDs::RID_GFX_FRONT);
    if (frontWidth > 0) {
        tile(g, ResourceIDs::RID_GFX_FRONT, -positiveModulo(camera.x, frontWidth), frontTop,
             camera.width);
    }
}

void Background::drawExtendedSky(lcdui::Graphics& g, const Camera& camera, const SkySet& sky,
                                 int32_t topOfBack) const {
    if (topOfBack <= 0) return;
    // Band k covers the rows [topOfBack - 4(k + 1), topOfBack - 4k).
    const int32_t lastBand = std::min(2 * BLEND_BANDS, (topOfBack - 1) / BAND_HEIGHT);
    // Skips bands wholly below the screen: with topOfBack 700 and height 600 the first is band 25,
    // rows 596 to 599.
    const int32_t firstBand = std::max(0, (topOfBack - camera.height) / BAND_HEIGHT);
    for (int32_t k = firstBand; k < lastBand + 1 && k < 2 * BLEND_BANDS; ++k) {
        g.setColor(bandColour(sky, k));
        g.fillRect(0, topOfBack - BAND_HEIGHT * (k + 1), camera.width, BAND_HEIGHT);
    }
    const int32_t blackBottom = topOfBack - BAND_HEIGHT * 2 * BLEND_BANDS;
    if (blackBottom > 0) {
        g.setColor(0);
        g.fillRect(0, 0, camera.width, blackBottom);
    }
}

void Background::tile(lcdui::Graphics& g, int32_t id, int32_t startX, int32_t y,
                      int32_t screenWidth) const {
    const int32_t width = m_pictures.width(id);
    if (width <= 0) return;
    for (int32_t x = startX; x < screenWidth; x += width) {
        m_pictures.draw(g, id, x, y, lcdui::Graphics::LEFT | lcdui::Graphics::TOP);
    }
}

}  // namespace game
