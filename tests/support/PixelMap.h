#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/raster/RasterImage.h"

namespace testsupport {

// A raster as rows of characters, one per pixel, so a test can state the
// expected picture literally and gtest shows the differing rows. Pixels
// without a key come out as '?'.
inline std::vector<std::string> pixelMap(const platform::RasterImage& image,
                                         const std::map<uint32_t, char>& keys) {
    std::vector<std::string> rows;
    for (int32_t y = 0; y < image.height(); ++y) {
        std::string row;
        for (int32_t x = 0; x < image.width(); ++x) {
            const auto it = keys.find(image.pixel(x, y));
            row += it == keys.end() ? '?' : it->second;
        }
        rows.push_back(row);
    }
    return rows;
}

}  // namespace testsupport
