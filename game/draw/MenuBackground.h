#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "game/draw/GamePictures.h"

namespace lcdui {
class Graphics;
class Image;
}  // namespace lcdui

namespace game {

// The landscape behind every menu: three layers, the middle one scrolling a
// pixel per 64 ms and the near one a pixel per 16 ms.
class MenuBackground {
  public:
    static constexpr int32_t BACKGROUND_COLOUR = 0x8E0606, MIDDLE_MS_PER_PIXEL = 64,
                             NEAR_MS_PER_PIXEL = 16;

    MenuBackground(int32_t screenWidth, int32_t screenHeight)
        : m_screenWidth(screenWidth), m_screenHeight(screenHeight) {}

    // Each frame while a menu is current; onGameScreen keeps the phase.
    void updateMenuBackGround(int32_t deltaTime, int32_t timeInMode, bool onGameScreen);
    void drawMenuBackGround(lcdui::Graphics& g) const;
    // Set by an update that moved the layers; the menu clears it once drawn.
    bool needsRedraw() const { return m_needsRedraw; }
    void redrawn() { m_needsRedraw = false; }

    int32_t m_menuBackgroundTime = 0;
    int32_t m_menuBgIndex = 0;
    int32_t m_menuBgIndex2 = 0;

  private:
    // A layer's picture, and for a translucent one on the raster path the same
    // picture blended onto the background colour, made when the picture is.
    struct Layer {
        explicit Layer(int32_t pictureId) : id(pictureId) {}
        int32_t id;
        const lcdui::Image* source = nullptr;
        std::shared_ptr<lcdui::Image> flat;
    };

    void flatten(Layer& layer);
    const std::shared_ptr<lcdui::Image>& drawn(const Layer& layer) const;
    void tile(lcdui::Graphics& g, const Layer& layer, int32_t startX, int32_t bottom) const;

    GamePictures m_pictures;
    // Far, middle and near, from the top down.
    std::array<Layer, 3> m_layers{Layer(toolkit::ResourceIDs::RID_GFX_MENU_BG1),
                                  Layer(toolkit::ResourceIDs::RID_GFX_MENU_BG2),
                                  Layer(toolkit::ResourceIDs::RID_GFX_MENU_BG3)};
    int32_t m_screenWidth;
    int32_t m_screenHeight;
    bool m_needsRedraw = true;
};

}  // namespace game
