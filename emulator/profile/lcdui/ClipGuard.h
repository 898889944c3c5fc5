#pragma once

#include "emulator/profile/lcdui/Graphics.h"
#include "platform/raster/DrawingState.h"

namespace lcdui {

// Keeps the caller's clip across a drawing helper that narrows it: the clip
// in force when the guard was made (and the rectangle getClipX and friends
// report) comes back when the scope ends.
class ClipGuard final {
  public:
    explicit ClipGuard(Graphics& g) : m_graphics(g), m_saved(g.sg->state()) {}
    ~ClipGuard() {
        // Through setClip first, so every back end sees the rectangle again,
        // then exactly the clip the caller had (it may have been narrowed by
        // clipRect).
        m_graphics.setClip(m_saved.requestedClipX, m_saved.requestedClipY,
                           m_saved.requestedClipWidth, m_saved.requestedClipHeight);
        m_graphics.sg->restoreClip(m_saved);
    }

    ClipGuard(const ClipGuard&) = delete;
    ClipGuard& operator=(const ClipGuard&) = delete;

  private:
    Graphics& m_graphics;
    platform::DrawingState m_saved;
};

}  // namespace lcdui
