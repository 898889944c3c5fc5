#include "game/draw/MenuBackground.h"

#include "emulator/profile/lcdui/Graphics.h"
#include "toolkit/ResourceIDs.h"

namespace game {

using lcdui::Graphics;
using toolkit::ResourceIDs;

void MenuBackground::updateMenuBackGround(int32_t deltaTime, int32_t, bool onGameScreen) {
    m_menuBackgroundTime += deltaTime;
    m_pictures.load({ResourceIDs::RID_GFX_MENU_BG1, ResourceIDs::RID_GFX_MENU_BG2,
                     ResourceIDs::RID_GFX_MENU_BG3});
    if (onGameScreen) return;
    const int32_t middle = m_pictures.width(ResourceIDs::RID_GFX_MENU_BG2) * MIDDLE_MS_PER_PIXEL;
    const int32_t near = m_pictures.width(ResourceIDs::RID_GFX_MENU_BG3) * NEAR_MS_PER_PIXEL;
    m_menuBgIndex = middle > 0 ? m_menuBackgroundTime % middle : 0;
    m_menuBgIndex2 = near > 0 ? m_menuBackgroundTime % near : 0;
    m_needsRedraw = true;
}

void MenuBackground::drawMenuBackGround(Graphics& g) const {
    g.setColor(BACKGROUND_COLOUR);
    g.setClip(0, 0, m_screenWidth, m_screenHeight);
    g.fillRect(0, 0, m_screenWidth, m_screenHeight);
    const int32_t nearTop = m_screenHeight - m_pictures.height(ResourceIDs::RID_GFX_MENU_BG3);
    const int32_t middleTop = nearTop - m_pictures.height(ResourceIDs::RID_GFX_MENU_BG2);
    tile(g, ResourceIDs::RID_GFX_MENU_BG1, 0, middleTop);
    tile(g, ResourceIDs::RID_GFX_MENU_BG2, -(m_menuBgIndex / MIDDLE_MS_PER_PIXEL), nearTop);
    tile(g, ResourceIDs::RID_GFX_MENU_BG3, -(m_menuBgIndex2 / NEAR_MS_PER_PIXEL), m_screenHeight);
}

void MenuBackground::tile(Graphics& g, int32_t id, int32_t startX, int32_t bottom) const {
    const int32_t width = m_pictures.width(id);
    if (width <= 0) return;
    for (int32_t x = startX; x < m_screenWidth; x += width) {
        m_pictures.draw(g, id, x, bottom, Graphics::LEFT | Graphics::BOTTOM);
    }
}

}  // namespace game
