#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <memory>

#include "toolkit/ResourceIDs.h"

namespace lcdui {
class Graphics;
class Image;
}  // namespace lcdui

namespace game {

// The game's pictures by resource id, decoded once when asked for and kept;
// a picture that is missing or could not be decoded stays empty, draws
// nothing and measures 0 x 0.
class GamePictures {
  public:
    static constexpr int32_t PICTURE_COUNT = toolkit::ResourceIDs::GRAPHICS_COUNT;

    // Decodes the ids not yet held, side by side; ids outside the pack are ignored.
    void load(std::initializer_list<int32_t> ids);
    void load(int32_t id);
    void loadRange(int32_t first, int32_t last);
    void free(int32_t id);

    // Null when missing.
    const std::shared_ptr<lcdui::Image>& get(int32_t id) const;
    int32_t width(int32_t id) const;
    int32_t height(int32_t id) const;

    // Draws the whole picture at the anchor; nothing when missing.
    void draw(lcdui::Graphics& g, int32_t id, int32_t x, int32_t y, int32_t anchor) const;

  private:
    // Keeps a decoded picture, or reports it missing.
    void keep(int32_t id, std::shared_ptr<lcdui::Image> image);

    std::array<std::shared_ptr<lcdui::Image>, PICTURE_COUNT> m_images{};
    std::array<bool, PICTURE_COUNT> m_tried{};
    // What get() answers for an id outside the set.
    const std::shared_ptr<lcdui::Image> m_none;
};

}  // namespace game
