#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "platform/raster/RasterImage.h"

namespace gltest {

// Tests on a real OpenGL context: Mesa's llvmpipe through SDL's offscreen
// driver (EGL), no display needed. Each test starts with the back end set up
// on a W x H display, its framebuffer checked to be RGBA 8 8 8 8 with a
// 24-bit depth buffer, so the expected pixels are exact.
class GLTest : public testing::Test {
  public:
    static constexpr int32_t W = 32;
    static constexpr int32_t H = 24;

    // Installs the headless window system (with a running window thread) and
    // the offscreen GL display once per process.
    static void installHeadless();

  private:
    struct Headless;

  protected:
    void SetUp() override;
    void TearDown() override;

    // The drawn pixel at profile (x, y), as 0xAARRGGBB, from the buffer being drawn.
    static uint32_t pixel(int32_t x, int32_t y);
    // The whole buffer being drawn, top row first.
    static platform::RasterImage drawn();
};

// The 8-bit value GL stores for a colour byte the back end sets as c / 256.
constexpr uint32_t glByte(uint32_t c) {
    return (c * 255 + 128) / 256;
}

}  // namespace gltest
