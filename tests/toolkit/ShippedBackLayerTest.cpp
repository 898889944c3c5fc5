// The sky back layers as shipped: each one's top row is the sky colour the
// game paints above it, so no seam runs across the screen.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <string>

#include "emulator/profile/lcdui/Image.h"
#include "toolkit/Resource.h"
#include "toolkit/ResourceIDs.h"

namespace {

using toolkit::Resource;
using toolkit::ResourceIDs;

// The first colour of each block line of the level source: the block's sky.
std::map<int, uint32_t> skyColours() {
    std::ifstream in(std::string(ZAVROSK_SOURCE_DIR) + "/assets/levels/levels.txt");
    const std::regex block(R"(^block (\d) colours=([0-9A-Fa-f]{6}),)");
    std::map<int, uint32_t> skies;
    std::smatch m;
    for (std::string line; std::getline(in, line);) {
        if (std::regex_search(line, m, block)) {
            skies[std::stoi(m[1])] = 0xFF000000u | uint32_t(std::stoul(m[2], nullptr, 16));
        }
    }
    return skies;
}

TEST(ShippedBackLayer, TopRowIsTheSkyOfItsMissions) {
    Resource::initialize();
    const auto skies = skyColours();
    const std::pair<int, int32_t> layers[] = {{1, ResourceIDs::RID_GFX_BACK_MORNING},
                                              {2, ResourceIDs::RID_GFX_BACK_STORM},
                                              {3, ResourceIDs::RID_GFX_BACK_SUNSET}};
    for (const auto& [block, id] : layers) {
        ASSERT_TRUE(skies.count(block)) << "block " << block;
        const auto image = Resource::getImage(id);
        ASSERT_TRUE(image && image->image) << id;
        const platform::RasterImage& px = *image->image;
        for (int32_t x = 0; x < px.width(); ++x) {
            ASSERT_EQ(px.pixel(x, 0), skies.at(block)) << "image " << id << ", x " << x;
        }
    }
    Resource::freeResources();
}

}  // namespace
