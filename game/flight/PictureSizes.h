#pragma once

#include <cstdint>

namespace game {

struct PictureSize {
    int32_t width = 0;
    int32_t height = 0;
};

// Sizes of the pictures that give objects their collision boxes. A missing
// picture is 0 x 0.
class PictureSizes {
  public:
    virtual ~PictureSizes() = default;
    virtual PictureSize pictureSize(int32_t resourceId) const = 0;
};

}  // namespace game
