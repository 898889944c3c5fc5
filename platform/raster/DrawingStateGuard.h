#pragma once

#include "platform/raster/RasterGraphics.h"

namespace platform {

// Saves a context's drawing state and puts it back when the scope ends, so a
// helper can change clip, origin, colour or font without leaking them.
class DrawingStateGuard final {
  public:
    explicit DrawingStateGuard(RasterGraphics& g) : m_graphics(g), m_saved(g.state()) {}
    ~DrawingStateGuard() { m_graphics.setState(m_saved); }

    DrawingStateGuard(const DrawingStateGuard&) = delete;
    DrawingStateGuard& operator=(const DrawingStateGuard&) = delete;

  private:
    RasterGraphics& m_graphics;
    DrawingState m_saved;
};

}  // namespace platform
