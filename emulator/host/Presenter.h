#pragma once

#include <cstdint>
#include <memory>

#include "emulator/host/FrameCap.h"
#include "emulator/host/FrameHandOff.h"
#include "emulator/host/OpenGLHost.h"
#include "emulator/host/Screenshots.h"
#include "platform/raster/RasterImage.h"

namespace host {

// The repaint hand-off and the presentation: the game thread paints the
// current canvas into the off-screen image and waits, the window thread
// presents it at the zoom. Also the pause, single step, erase and the
// simulated incoming call, which live on this path.
class Presenter final {
  public:
    explicit Presenter(Screenshots& screenshots);
    Presenter(const Presenter&) = delete;
    Presenter& operator=(const Presenter&) = delete;

    // Paints the current canvas on the calling (game) thread, has it presented
    // and returns afterwards; holds the caller while the host is paused.
    void makeMIDletRepaint();
    // Asks the window thread to present and waits for it; on the window
    // thread itself it presents at once instead of waiting for itself.
    void forceRender();
    // On the window thread: presents the off-screen image when a frame is pending.
    void update();
    // Marks a frame pending and asks the window thread to present it. Never
    // set the pending flag alone: a game thread waiting for a present that
    // nobody asked for would wait for ever.
    void requestPresent();
    void imageZoomDraw(const platform::RasterImage& picture, int32_t zoom);
    // Frames presented during the last full second.
    int32_t getFps();
    // The simulated incoming call (window thread).
    void startPauseEvent();
    void stopPauseEvent();
    // The next screenshot: the off-screen image, or on the OpenGL path what
    // the display shows.
    void saveScreenShot();

    // The game thread paints into the off-screen image inside it; whoever must
    // keep that image still (window resize, rotation, menu actions, the
    // screen-mode rebuild) holds it, and the game thread parks at its next
    // paint until the holder is done.
    FrameHandOff frameHandOff;
    OpenGLHost openGL{frameHandOff};
    FrameCap frameCap;
    int64_t fpsMillis = 0;
    int32_t fpsCount = 0;
    int32_t lastFpsCount = 0;
    // Intermediate picture of the two-pass zoom 2 (window thread only).
    std::unique_ptr<platform::RasterImage> zoomImage;

  private:
    Screenshots& m_screenshots;
};

}  // namespace host
