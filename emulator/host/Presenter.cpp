/*
 * Carries a frame from the application's canvas to the screen. On the raster path
 * makeMIDletRepaint paints into the shared off-screen image inside a PaintScope, then forceRender
 * hands the frame over and blocks until update has presented it on the window thread. On the
 * OpenGL path the painting thread presents by itself and update merely clears the pending flag. A
 * paint scope must be closed before forceRender is called, because update gives up while a paint
 * is in progress. Pause, single step, erase and screenshot requests arrive as HostState flags and
 * are served between frames.
 */
#include "emulator/host/Presenter.h"

#include "base/Clock.h"
#include "base/Errors.h"
#include "base/ThreadToken.h"
#include "emulator/core/DebugOutput.h"
#include "emulator/core/GLContextScope.h"
#include "emulator/core/GLMaster.h"
#include "emulator/core/HostConfiguration.h"
#include "emulator/core/HostState.h"
#include "emulator/profile/lcdui/Canvas.h"
#include "emulator/profile/lcdui/Graphics.h"
#include "emulator/profile/lcdui/Image.h"
#include "platform/window/WindowSystem.h"

using core::DebugOutput;
using core::GLContextScope;
using core::GLMaster;
using core::HostConfiguration;
using core::HostState;

namespace host {

namespace {

constexpr int32_t ERASE_COLOR = 0xF5B9AF;
constexpr uint32_t INCOMING_CALL_GREY = 0xFFAAAAAA;
constexpr uint32_t EMPTY_WHITE = 0xFFFFFFFF;

void eraseCanvas(lcdui::Graphics& g) {
    g.setClip(0, 0, HostConfiguration::canvasWidth, HostConfiguration::canvasHeight);
    g.setColor(ERASE_COLOR);
    g.fillRect(0, 0, HostConfiguration::canvasWidth, HostConfiguration::canvasHeight);
}

}  // namespace

namespace {

// The game thread's part of a paint: parked while the window thread holds it,
// ended at once when the hand-off has been closed.
class PaintScope final {
  public:
    explicit PaintScope(FrameHandOff& handOff) : m_handOff(handOff) {
        // Throwing from the constructor means the destructor does not run, so endPaint is not
        // called for a paint that was refused.
        if (!handOff.beginPaint()) throw base::ThreadExit();
    }
    ~PaintScope() { m_handOff.endPaint(); }
    PaintScope(const PaintScope&) = delete;
    PaintScope& operator=(const PaintScope&) = delete;

  private:
    FrameHandOff& m_handOff;
};

}  // namespace

Presenter::Presenter(Screenshots& screenshots)
    : frameHandOff(HostState::emuMakePaint), m_screenshots(screenshots) {}

void Presenter::makeMIDletRepaint() {
    HostState::MIDletThread.store(base::ThreadToken::current());
    if (HostState::emuCloseMIDletRequest) throw base::ThreadExit();

    std::shared_ptr<lcdui::Graphics> gfx;
    lcdui::Canvas* current = nullptr;
    bool erase = false;
    {
        PaintScope paint(frameHandOff);
        gfx = HostState::doubleBufferGfx;
        current = HostState::canvas.load();
        HostState::emuPaintRunning = true;
        if (gfx && current) {
            gfx->setClip(0, 0, HostConfiguration::canvasWidth, HostConfiguration::canvasHeight);
            // The exchange reads and clears the request in one step: it is served once, and a
            // request arriving later stays set for the next frame.
            erase = HostState::emuEraseScreenRequest.exchange(false);
            if (erase) eraseCanvas(*gfx);
        }
    }
    if (gfx && current) {
        // The erased canvas is shown as a frame of its own for 50 ms before the canvas paints over
        // it. The scope above has already ended, as the window thread needs the hold to present.
        if (erase) {
            forceRender();
            base::sleepMillis(50);
        }
        {
            PaintScope paint(frameHandOff);
            // Declared after the paint scope, so it is destroyed first: the context scope ends
            // while the game thread still counts as painting.
            auto glContext = OpenGLHost::holdForPaint();
            try {
                // Loaded again because no scope was held during the erase frame and its wait, so
                // the current canvas may have changed or gone. An exception from paint is only
                // printed; whatever was drawn by then is still presented.
                current = HostState::canvas.load();
                if (current) current->paint(*HostState::doubleBufferGfx);
            } catch (const std::exception& e) {
                DebugOutput::println("*** Render Exception ***");
                base::printTrace(e);
            }
        }
        forceRender();
    }
    HostState::emuPaintRunning = false;
    // Comes after emuPaintRunning is cleared, so the woken host loop no longer finds this paint
    // marked as running.
    if (HostState::serialCallWaitsForPaint.exchange(false)) HostState::hostLoopWake.notify();
    getFps();
    ++HostState::emuRepaintCount;

    frameCap.endFrame(HostConfiguration::emuMaxFPS);

    // While paused the game thread draws nothing: the GL context it keeps is
    // for others meanwhile.
    if (HostState::emuMIDletPaused && !HostState::emuRunOneTick) GLContextScope::letGo();
    // Parks the game thread inside its own repaint, looking every 50 ms for screenshot and erase
    // requests. A single step leaves the loop with emuMIDletPaused still set; the flag is cleared
    // below, so the application runs until its next repaint and parks here again.
    while (HostState::emuMIDletPaused && !HostState::emuRunOneTick) {
        try {
            if (HostState::emuMakeScreenShot.exchange(false)) saveScreenShot();
            if (HostState::emuEraseScreenRequest.exchange(false)) {
                {
                    PaintScope paint(frameHandOff);
                    if (HostState::doubleBufferGfx) eraseCanvas(*HostState::doubleBufferGfx);
                }
                forceRender();
            }
        } catch (const base::Exception&) {
            // The pause goes on whatever failed in it.
        }
        base::sleepMillis(50);
    }
    if (HostState::emuMakeScreenShot.exchange(false)) {
        HostState::emuRunOneTick = false;
        saveScreenShot();
    } else {
        HostState::emuRunOneTick = false;
    }
}

void Presenter::forceRender() {
    if (GLMaster::initialized) return openGL.presentFrame();
    platform::WindowSystem& device = platform::windowSystem();
    if (device.isWindowThread()) {
        // Waiting here would wait for ourselves: present at once instead.
        HostState::emuMakePaint = true;
        update();
        return;
    }
    // A refused hand-off ends the calling thread through ThreadExit, just as a refused paint does.
    if (!frameHandOff.handOver([&device] { device.requestRepaint(); })) throw base::ThreadExit();
}

void Presenter::update() {
    if (!HostState::emuMakePaint) return;
    // The OpenGL display presents by itself.
    if (GLMaster::initialized) {
        HostState::emuMakePaint = false;
        return;
    }
    // A paint in progress on the game thread finishes first; its own hand-off
    // presents then, so a busy painter just leaves the frame pending.
    FrameHandOff::Hold hold(frameHandOff, std::try_to_lock);
    if (!hold.owns()) return;
    platform::WindowSystem& device = platform::windowSystem();
    std::shared_ptr<lcdui::Image> image = HostState::doubleBufferImg;
    // A mutable image draws into its ARGB copy.
    std::shared_ptr<platform::RasterImage> raster =
        image ? (image->buffImage ? image->buffImage : image->image) : nullptr;
    if (raster) {
        // The grey goes into the off-screen image itself, not into a copy, so the painted picture
        // is lost until the canvas paints again.
        if (HostState::doubleBufferGfx && HostState::emuPauseEventRunning) {
            platform::RasterImage& picture = *raster;
            std::fill(picture.pixels(),
                      picture.pixels() + static_cast<size_t>(picture.width()) * picture.height(),
                      INCOMING_CALL_GREY);
        }
        imageZoomDraw(*raster, HostConfiguration::canvasZoom);
    } else {
        // The zoom is already in the size, hence the scale of 1: a 240x320 canvas at zoom 2 gives
        // a 480x640 white picture.
        platform::RasterImage white(HostConfiguration::canvasWidth * HostConfiguration::canvasZoom,
                                    HostConfiguration::canvasHeight * HostConfiguration::canvasZoom,
                                    EMPTY_WHITE);
        device.present(white, 1, 1);
    }
    frameHandOff.presented();
}

void Presenter::requestPresent() {
    // The flag must be set before the repaint is requested: an update that ran in between would
    // find nothing pending and return.
    HostState::emuMakePaint = true;
    platform::windowSystem().requestRepaint();
}

void Presenter::saveScreenShot() {
    if (GLMaster::initialized) {
        // The OpenGL path draws on the display, not into the off-screen image.
        if (auto shown = openGL.readDisplay()) m_screenshots.save(*shown);
        return;
    }
    m_screenshots.saveOffscreenImage();
}

void Presenter::imageZoomDraw(const platform::RasterImage& picture, int32_t zoom) {
    platform::WindowSystem& device = platform::windowSystem();
    if (zoom == 2) {
        // Two passes: every row twice into the intermediate, then every column
        // of it twice into the window.
        const int32_t w = picture.width(), h = picture.height();
        // Kept between frames and remade only when the picture's size changes. A 240x320 picture
        // gives a 240x640 intermediate, which the present call then widens by 2 to 480x640.
        if (!zoomImage || zoomImage->width() != w || zoomImage->height() != 2 * h) {
            zoomImage = std::make_unique<platform::RasterImage>(w, 2 * h);
        }
        for (int32_t y = 0; y < h; ++y) {
            std::copy(picture.row(y), picture.row(y) + w, zoomImage->row(2 * y));
            std::copy(picture.row(y), picture.row(y) + w, zoomImage->row(2 * y + 1));
        }
        device.present(*zoomImage, 2, 1);
    } else {
        // A zoom of zero or less is drawn at 1; 3 scales both directions by 3 in a single pass.
        const int32_t scale = zoom < 1 ? 1 : zoom;
        device.present(picture, scale, scale);
    }
}

// Each call counts as one frame, so it must run once per repaint; a further call just to read the
// value would raise it. The result is 0 until the first second has passed.
int32_t Presenter::getFps() {
    const int64_t now = base::currentTimeMillis();
    if (fpsMillis == 0) fpsMillis = now;
    ++fpsCount;
    // With calls 20 ms apart the first window closes at 51, since the call that opened it counts
    // too; later windows give 50.
    if (static_cast<int32_t>(now - fpsMillis) >= 1000) {
        lastFpsCount = fpsCount;
        fpsCount = 0;
        fpsMillis = now;
    }
    return lastFpsCount;
}

void Presenter::startPauseEvent() {
    // A repeated start is ignored, so hideNotify reaches the canvas once per event. The flag is
    // set before the present is requested, which lets update fill the picture with grey.
    if (HostState::emuPauseEventRunning) return;
    DebugOutput::println("Pause event START!");
    DebugOutput::println("---- hideNotify():");
    HostState::emuPauseEventRunning = true;
    if (lcdui::Canvas* current = HostState::canvas.load()) current->hideNotify();
    requestPresent();
}

void Presenter::stopPauseEvent() {
    if (!HostState::emuPauseEventRunning) return;
    // Cleared first, so frames presented from here on are no longer filled with grey.
    HostState::emuPauseEventRunning = false;
    DebugOutput::println("---- showNotify():");
    if (lcdui::Canvas* current = HostState::canvas.load()) current->showNotify();
    DebugOutput::println("Pause event STOP!");
}

}  // namespace host
