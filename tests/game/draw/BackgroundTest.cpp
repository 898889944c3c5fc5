#include <gtest/gtest.h>

#include <memory>

#include "emulator/profile/lcdui/Graphics.h"
#include "game/draw/Background.h"
#include "game/draw/GamePictures.h"
#include "platform/raster/RasterGraphics.h"
#include "platform/raster/RasterImage.h"
#include "toolkit/Resource.h"
#include "toolkit/ResourceIDs.h"

namespace {

using game::Background;
using game::Camera;
using game::SkySet;
using toolkit::ResourceIDs;

struct Landscape : testing::Test {
    Landscape() {
        toolkit::Resource::initialize();
        pictures.load(
            {ResourceIDs::RID_GFX_MIDDLE, ResourceIDs::RID_GFX_FRONT, SkySet::MORNING.backPicture});
    }
    ~Landscape() override { toolkit::Resource::freeResources(); }

    const platform::RasterImage& draw(int32_t cameraX, int32_t cameraY) {
        background.draw(graphics, Camera{cameraX, cameraY, 800, 600}, SkySet::MORNING);
        return *canvas;
    }
    int32_t frontTop(int32_t cameraY) const {
        return 600 + cameraY - pictures.height(ResourceIDs::RID_GFX_FRONT);
    }
    int32_t middleTop(int32_t cameraY) const {
        return frontTop(cameraY) - pictures.height(ResourceIDs::RID_GFX_MIDDLE);
    }
    int32_t backTop(int32_t cameraY) const {
        return middleTop(cameraY) - pictures.height(SkySet::MORNING.backPicture);
    }

    game::GamePictures pictures;
    Background background{pictures};
    std::shared_ptr<platform::RasterImage> canvas =
        std::make_shared<platform::RasterImage>(800, 600);
    lcdui::Graphics graphics{std::make_shared<platform::RasterGraphics>(canvas)};
};

// Seven pixels of camera move the middle layer by one and the front by seven.
TEST_F(Landscape, MiddleLayerMovesAtASeventhOfTheFront) {
    ASSERT_GT(pictures.height(ResourceIDs::RID_GFX_MIDDLE), 0);
    ASSERT_GT(pictures.height(ResourceIDs::RID_GFX_FRONT), 0);
    const platform::RasterImage before = draw(700, 0);
    const platform::RasterImage& after = draw(707, 0);
    auto rowShift = [&](int32_t y, int32_t shift) {
        int32_t same = 0, changed = 0;
        for (int32_t x = 0; x + shift < 800; ++x) {
            same += after.pixel(x, y) == before.pixel(x + shift, y);
            changed += after.pixel(x, y) != before.pixel(x, y);
        }
        return std::pair{same == 800 - shift, changed > 0};
    };
    for (int32_t y = middleTop(0); y < frontTop(0); ++y) {
        const auto [shifted, moved] = rowShift(y, 1);
        EXPECT_TRUE(shifted) << "middle row " << y;
        if (!shifted) break;
        (void)moved;
    }
    for (int32_t y = frontTop(0); y < 600; ++y) {
        const auto [shifted, moved] = rowShift(y, 7);
        EXPECT_TRUE(shifted) << "front row " << y;
        if (!shifted) break;
        (void)moved;
    }
    // Some row of each layer really moved, so the check above saw a picture.
    EXPECT_TRUE(
        rowShift(middleTop(0) + pictures.height(ResourceIDs::RID_GFX_MIDDLE) / 2, 1).second);
    EXPECT_TRUE(rowShift(frontTop(0) + pictures.height(ResourceIDs::RID_GFX_FRONT) / 2, 7).second);
}

// Bands of 4 px upwards from the back layer: colour 1 into colour 2 over 100
// bands, colour 2 into black over 100 more, then black.
TEST_F(Landscape, SkyBandsHaveTheirColoursAtExactRows) {
    struct Row {
        int32_t band;
        uint32_t colour;
    };
    const Row rows[] = {
        {0, 0xCDEDF3},    // colour 1 itself
        {50, 0x99D8ED},   // halfway: each channel moves by (c2 - c1) / 2, towards zero
        {99, 0x66C4E7},   // one band short of colour 2
        {100, 0x64C3E6},  // colour 2
        {150, 0x326273},  // halfway to black
        {199, 0x010203},  // last band before black
        {230, 0x000000},  // black above the bands
    };
    const int32_t layers = 600 - backTop(0);
    for (const Row& r : rows) {
        // The camera height that puts the band's lowest row at y 300.
        const int32_t cameraY = 301 + 4 * r.band - 600 + layers;
        const platform::RasterImage& image = draw(0, cameraY);
        const int32_t top = backTop(cameraY);
        ASSERT_EQ(top - 4 * r.band - 1, 300);
        for (int32_t y = 297; y <= 300; ++y) {
            EXPECT_EQ(image.pixel(400, y) & 0xFFFFFF, r.colour)
                << "band " << r.band << " row " << y;
        }
        if (r.band < 200) {
            EXPECT_EQ(uint32_t(Background::bandColour(SkySet::MORNING, r.band)), r.colour);
            // The band above starts at row 296.
            EXPECT_EQ(image.pixel(400, 296) & 0xFFFFFF,
                      uint32_t(Background::bandColour(SkySet::MORNING, r.band + 1)));
        }
    }
}

}  // namespace
