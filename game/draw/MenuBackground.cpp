/*
 * Scrolls three picture layers behind the menus, stacked upwards from the bottom of the screen
 * over a plain colour. An update advances the clock and turns it into one scroll index for each
 * moving layer; drawing only reads those indexes and changes nothing. Translucent layers are
 * blended onto the colour once and kept until their picture changes.
 */
#include "game/draw/MenuBackground.h"

#include "emulator/profile/lcdui/Graphics.h"
#include "emulator/profile/lcdui/Image.h"
#include "platform/raster/RasterGraphics.h"
#include "platform/raster/RasterImage.h"
#include "toolkit/ResourceIDs.h"

namespace game {

using lcdui::Graphics;
using toolkit::ResourceIDs;

namespace {

bool isOpaque(const lcdui::Image& image) {
    return image.image && image.image->isOpaque();
}

}  // namespace

void MenuBackground::updateMenuBackGround(int32_t deltaTime, int32_t, bool onGameScreen) {
    m_menuBackgroundTime += deltaTime;
    m_pictures.load({ResourceIDs::RID_GFX_MENU_BG1, ResourceIDs::RID_GFX_MENU_BG2,
                     ResourceIDs::RID_GFX_MENU_BG3});
    for (Layer& layer : m_layers) flatten(layer);
    // The clock has already moved on by now, so the indexes stand still only while the game screen
    // shows; the next menu frame jumps to where the clock has got to.
    if (onGameScreen) return;
    // Each index wraps after the time one whole picture needs to pass: 100 px at 64 ms per pixel
    // give 6400 ms. The wrap is seamless because the tiles repeat at that distance. A width of 0
    // would divide by zero, hence the tests below.
    const int32_t middle = m_pictures.width(ResourceIDs::RID_GFX_MENU_BG2) * MIDDLE_MS_PER_PIXEL;
    const int32_t near = m_pictures.width(ResourceIDs::RID_GFX_MENU_BG3) * NEAR_MS_PER_PIXEL;
    m_menuBgIndex = middle > 0 ? m_menuBackgroundTime % middle : 0;
    m_menuBgIndex2 = near > 0 ? m_menuBackgroundTime % near : 0;
    m_needsRedraw = true;
}

// Compares the picture's address with the one handled last, so an unchanged picture costs nothing.
// Otherwise the old blend is dropped first, and drawn() falls back to the picture itself.
void MenuBackground::flatten(Layer& layer) {
    const std::shared_ptr<lcdui::Image>& picture = m_pictures.get(layer.id);
    if (picture.get() == layer.source) return;
    layer.source = picture.get();
    layer.flat = nullptr;
    // A picture the GL path draws keeps its own blending there.
    if (!picture || !picture->image || picture->glTexture || isOpaque(*picture)) return;
    // The layers never overlap, so a translucent one always lies on the plain
    // colour: blended onto it once, it is copied every frame instead.
    const platform::RasterImage& source = *picture->image;
    auto flat = std::make_shared<platform::RasterImage>(source.width(), source.height(),
                                                        0xFF000000u | BACKGROUND_COLOUR);
    platform::RasterGraphics(flat).drawImage(source, 0, 0);
    layer.flat = lcdui::Image::createDecodedImage(std::move(flat));
}

void MenuBackground::drawMenuBackGround(Graphics& g) const {
    g.setColor(BACKGROUND_COLOUR);
    g.setClip(0, 0, m_screenWidth, m_screenHeight);
    const int32_t nearTop = m_screenHeight - m_pictures.height(ResourceIDs::RID_GFX_MENU_BG3);
    const int32_t middleTop = nearTop - m_pictures.height(ResourceIDs::RID_GFX_MENU_BG2);
    const int32_t farTop = middleTop - m_pictures.height(ResourceIDs::RID_GFX_MENU_BG1);
    // The colour shows above the layers and through a translucent one; under
    // an opaque layer it would only be painted over.
    g.fillRect(0, 0, m_screenWidth, farTop);
    // The fourth entry closes the near layer's strip, so tops[i + 1] exists for each layer.
    const int32_t tops[] = {farTop, middleTop, nearTop, m_screenHeight};
    for (size_t i = 0; i < m_layers.size(); ++i) {
        const std::shared_ptr<lcdui::Image>& picture = drawn(m_layers[i]);
        if (!picture || !isOpaque(*picture)) {
            g.fillRect(0, tops[i], m_screenWidth, tops[i + 1] - tops[i]);
        }
    }
    tile(g, m_layers[0], 0, middleTop);
    tile(g, m_layers[1], -(m_menuBgIndex / MIDDLE_MS_PER_PIXEL), nearTop);
    tile(g, m_layers[2], -(m_menuBgIndex2 / NEAR_MS_PER_PIXEL), m_screenHeight);
}

const std::shared_ptr<lcdui::Image>& MenuBackground::drawn(const Layer& layer) const {
    return layer.flat ? layer.flat : m_pictures.get(layer.id);
}

void MenuBackground::tile(Graphics& g, const Layer& layer, int32_t startX, int32_t bottom) const {
    const std::shared_ptr<lcdui::Image>& picture = drawn(layer);
    const int32_t width = picture ? picture->getWidth() : 0;
    // A step of 0 would keep the loop below from ever reaching the right edge.
    if (width <= 0) return;
    for (int32_t x = startX; x < m_screenWidth; x += width) {
        g.drawImage(picture, x, bottom, Graphics::LEFT | Graphics::BOTTOM);
    }
}

}  // namespace game
