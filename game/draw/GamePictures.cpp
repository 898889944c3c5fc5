/*
 * Holds each picture in a slot indexed by its resource id, next to a flag telling whether decoding
 * was already tried. Loading sets the flag even when decoding fails, so a broken picture is not
 * decoded again on each request; only free clears it. Reading goes through get, which turns
 * unknown ids into null, so measuring and drawing need no checks of their own.
 */
#include "game/draw/GamePictures.h"

#include <string_view>

#include "emulator/core/DebugOutput.h"
#include "emulator/profile/lcdui/Graphics.h"
#include "emulator/profile/lcdui/Image.h"
#include "toolkit/Resource.h"

namespace game {

void GamePictures::load(int32_t id) {
    if (id < 0 || id >= PICTURE_COUNT || m_tried[size_t(id)]) return;
    m_tried[size_t(id)] = true;
    keep(id, toolkit::Resource::getImage(id));
}

void GamePictures::keep(int32_t id, std::shared_ptr<lcdui::Image> image) {
    if (image && image->image) {
        m_images[size_t(id)] = std::move(image);
    } else {
        core::DebugOutput::println(std::string_view("--- Image is null!!!"));
    }
}

void GamePictures::load(std::initializer_list<int32_t> ids) {
    std::vector<int32_t> wanted;
    for (int32_t id : ids) {
        if (id < 0 || id >= PICTURE_COUNT || m_tried[size_t(id)]) continue;
        // Set inside the loop, so an id listed twice is requested once.
        m_tried[size_t(id)] = true;
        wanted.push_back(id);
    }
    // The index i counts within wanted and is not a resource id. The callback refers to the local
    // wanted, so it must not run after this function has returned.
    toolkit::Resource::getImages(wanted, [&](size_t i, std::shared_ptr<lcdui::Image> image) {
        keep(wanted[i], std::move(image));
    });
}

void GamePictures::loadRange(int32_t first, int32_t last) {
    for (int32_t id = first; id <= last; ++id) load(id);
}

void GamePictures::free(int32_t id) {
    if (id < 0 || id >= PICTURE_COUNT) return;
    // Drops only this store's share; an image still held elsewhere lives on.
    m_images[size_t(id)] = nullptr;
    m_tried[size_t(id)] = false;
}

const std::shared_ptr<lcdui::Image>& GamePictures::get(int32_t id) const {
    if (id < 0 || id >= PICTURE_COUNT) return m_none;
    return m_images[size_t(id)];
}

int32_t GamePictures::width(int32_t id) const {
    const auto& image = get(id);
    return image ? image->getWidth() : 0;
}

int32_t GamePictures::height(int32_t id) const {
    const auto& image = get(id);
    return image ? image->getHeight() : 0;
}

void GamePictures::draw(lcdui::Graphics& g, int32_t id, int32_t x, int32_t y,
                        int32_t anchor) const {
    if (const auto& image = get(id)) g.drawImage(image, x, y, anchor);
}

}  // namespace game
