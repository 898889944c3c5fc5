#pragma once

#include <cstdint>

#include "platform/raster/RasterImage.h"

namespace host {

// Screenshots of the off-screen image, numbered from 0 in every run.
class Screenshots final {
  public:
    // Saves the off-screen canvas image as the next screenshot.
    void saveOffscreenImage();
    // Writes the picture as "Screenshots/shot_NN.png", the first number of this
    // run whose file does not exist yet; "Error Grabando: " + name on failure.
    void save(const platform::RasterImage& picture);

    // The next screenshot number.
    int32_t screenShotCnt = 0;
};

}  // namespace host
