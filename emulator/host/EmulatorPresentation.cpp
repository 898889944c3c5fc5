// The repaint hand-off: the game thread paints the current canvas into the
// off-screen image, the window thread presents it at the zoom.
#include "base/Clock.h"
#include "base/Errors.h"
#include "base/ThreadToken.h"
#include "emulator/core/GLContextScope.h"
#include "emulator/core/GLMaster.h"
#include "emulator/host/Emulator.h"
#include "emulator/profile/lcdui/Canvas.h"
#include "emulator/profile/lcdui/Graphics.h"
#include "emulator/profile/lcdui/Image.h"

namespace host {

namespace {

constexpr int32_t ERASE_COLOR = 0xF5B9AF;
constexpr uint32_t INCOMING_CALL_GREY = 0xFFAAAAAA;
constexpr uint32_t EMPTY_WHITE = 0xFFFFFFFF;

// The clip is widened to the whole canvas first, because a smaller clip left over from a paint
// would cut the fill. Clip and colour stay changed afterwards. Both callers hold gameThreadGate()
// around it.
void eraseCanvas(lcdui::Graphics& g) {
    g.setClip(0, 0, Emulator::canvasWidth, Emulator::canvasHeight);
    g.setColor(ERASE_COLOR);
    g.fillRect(0, 0, Emulator::canvasWidth, Emulator::canvasHeight);
}

}  // namespace

// Runs one whole frame on the calling thread: erase if asked, paint, present, cap the rate, then
// wait out a pause. A close request is honoured here by throwing ThreadExit, so a game leaves at
// its next repaint and not in the middle of a paint.
void Emulator::makeMIDletRepaint() {
    MIDletThread.store(base::ThreadToken::current());
    if (emuCloseMIDletRequest) throw base::ThreadExit();

    std::shared_ptr<lcdui::Graphics> gfx;
    lcdui::Canvas* current = nullptr;
    bool erase = false;
    {
        // Whoever holds the gate (a window resize, a rotation) keeps us here.
        std::lock_guard<std::recursive_mutex> gate(gameThreadGate());
        gfx = doubleBufferGfx;
        current = canvas.load();
        emuPaintRunning = true;
        if (gfx && current) {
            gfx->setClip(0, 0, canvasWidth, canvasHeight);
            // The exchange consumes the request, so one request erases once. With no Graphics or
            // no canvas this line is not reached and the request stays for a later repaint.
            erase = emuEraseScreenRequest.exchange(false);
            if (erase) eraseCanvas(*gfx);
        }
    }
    if (gfx && current) {
        // The bare erase colour is presented and left on screen for 50 ms before the paint covers
        // it. This happens after the gate is released: update() needs the gate to present, and
        // forceRender() would otherwise wait forever.
        if (erase) {
            forceRender();
            base::sleepMillis(50);
        }
        {
            std::lock_guard<std::recursive_mutex> gate(gameThreadGate());
            auto glContext = holdGLForPaint();
            try {
                // The canvas is loaded again because it may have been replaced or removed while
                // the gate was free.
                current = canvas.load();
                if (current) current->paint(*doubleBufferGfx);
            } catch (const std::exception& e) {
                // A failed paint does not end the game: the trace is printed and whatever was
                // drawn so far is still presented below.
                println("*** Render Exception ***");
                base::printTrace(e);
            }
        }
        forceRender();
    }
    emuPaintRunning = false;
    getFps();
    ++emuRepaintCount;

    // At 60 fps the period is 1000 / 60 = 16 ms. If the last mark is 10 ms old the thread sleeps 6
    // ms; if it is 20 ms old the result is -4 and it goes on at once. The first capped frame has
    // no mark and does not sleep.
    if (emuMaxFPS > 0) {
        const int64_t now = base::currentTimeMillis();
        if (maxFpsMillis != 0) {
            const int32_t wait = 1000 / emuMaxFPS - static_cast<int32_t>(now - maxFpsMillis);
            if (wait > 0) base::sleepMillis(wait);
        }
        // The clock is read again after the sleep, so the sleep itself does not count against the
        // next frame.
        maxFpsMillis = base::currentTimeMillis();
    }

    // A pause keeps the game thread inside its repaint, looking every 50 ms for a resume, a single
    // step, a screenshot or an erase request.
    while (emuMIDletPaused && !emuRunOneTick) {
        try {
            if (emuMakeScreenShot.exchange(false)) saveScreenShot();
            if (emuEraseScreenRequest.exchange(false)) {
                {
                    std::lock_guard<std::recursive_mutex> gate(gameThreadGate());
                    if (doubleBufferGfx) eraseCanvas(*doubleBufferGfx);
                }
                forceRender();
            }
        } catch (const base::Exception&) {
            // The pause goes on whatever failed in it.
        }
        base::sleepMillis(50);
    }
    // The step flag is cleared before the screenshot is saved, so a step asked for during the save
    // is kept for the next repaint. When paused again, that next repaint stops in the loop above.
    if (emuMakeScreenShot.exchange(false)) {
        emuRunOneTick = false;
        saveScreenShot();
    } else {
        emuRunOneTick = false;
    }
}

// Returns once the frame has been shown. Without OpenGL it spins until update() clears
// emuMakePaint, so it must run neither on the window thread nor with the gate held.
void Emulator::forceRender() {
    if (GLMaster::initialized) return presentGLFrame();
    // The flag goes up before the request; an update() that ran in between would otherwise find
    // nothing to present.
    emuMakePaint = true;
    platform::windowSystem().requestRepaint();
    while (emuMakePaint) base::yieldThread();
}

void Emulator::update() {
    if (!emuMakePaint) return;
    // The OpenGL display presents by itself.
    if (GLMaster::initialized) {
        emuMakePaint = false;
        return;
    }
    // A paint in progress on the game thread finishes first; its own hand-off
    // presents then, so a busy gate just leaves the frame pending.
    std::unique_lock<std::recursive_mutex> gate(gameThreadGate(), std::try_to_lock);
    if (!gate.owns_lock()) return;
    platform::WindowSystem& device = platform::windowSystem();
    std::shared_ptr<lcdui::Image> image = doubleBufferImg;
    // A mutable image draws into its ARGB copy.
    std::shared_ptr<platform::RasterImage> raster =
        image ? (image->buffImage ? image->buffImage : image->image) : nullptr;
    if (raster) {
        // The grey is written into the off-screen image itself, so the game's picture is gone
        // until something paints it again.
        if (doubleBufferGfx && emuPauseEventRunning) {
            platform::RasterImage& picture = *raster;
            std::fill(picture.pixels(),
                      picture.pixels() + static_cast<size_t>(picture.width()) * picture.height(),
                      INCOMING_CALL_GREY);
        }
        imageZoomDraw(*raster, canvasZoom);
    } else {
        // The white picture already has the zoomed size, hence the scale of 1: a 240x320 canvas at
        // zoom 2 gives 480x640.
        platform::RasterImage white(canvasWidth * canvasZoom, canvasHeight * canvasZoom,
                                    EMPTY_WHITE);
        device.present(white, 1, 1);
    }
    // Cleared last, so that forceRender() does not return before the picture has been presented.
    emuMakePaint = false;
}

void Emulator::imageZoomDraw(const platform::RasterImage& picture, int32_t zoom) {
    platform::WindowSystem& device = platform::windowSystem();
    if (zoom == 2) {
        // Two passes: every row twice into the intermediate, then every column
        // of it twice into the window.
        const int32_t w = picture.width(), h = picture.height();
        // The intermediate is kept between frames and made anew only when the picture size
        // changes. A 240x320 picture needs 240x640 here, which the present then widens to 480x640.
        if (!zoomImage || zoomImage->width() != w || zoomImage->height() != 2 * h) {
            zoomImage = std::make_unique<platform::RasterImage>(w, 2 * h);
        }
        for (int32_t y = 0; y < h; ++y) {
            std::copy(picture.row(y), picture.row(y) + w, zoomImage->row(2 * y));
            std::copy(picture.row(y), picture.row(y) + w, zoomImage->row(2 * y + 1));
        }
        device.present(*zoomImage, 2, 1);
    } else {
        const int32_t scale = zoom < 1 ? 1 : zoom;
        device.present(picture, scale, scale);
    }
}

// Each call counts as one frame, so it belongs once in every repaint. The result is the count of
// the last finished interval, which lasts at least 1000 ms and longer when frames are slow; it is
// refreshed only when an interval ends.
int32_t Emulator::getFps() {
    const int64_t now = base::currentTimeMillis();
    if (fpsMillis == 0) fpsMillis = now;
    ++fpsCount;
    if (static_cast<int32_t>(now - fpsMillis) >= 1000) {
        lastFpsCount = fpsCount;
        fpsCount = 0;
        fpsMillis = now;
    }
    return lastFpsCount;
}

void Emulator::startPauseEvent() {
    if (emuPauseEventRunning) return;
    println("Pause event START!");
    println("---- hideNotify():");
    // Raised before the repaint request below, so that the update() it causes already fills the
    // picture grey. The call does not wait for that present.
    emuPauseEventRunning = true;
    if (lcdui::Canvas* current = canvas.load()) current->hideNotify();
    emuMakePaint = true;
    platform::windowSystem().requestRepaint();
}

void Emulator::stopPauseEvent() {
    if (!emuPauseEventRunning) return;
    // Lowered before showNotify(), so a frame presented from there on is no longer greyed.
    emuPauseEventRunning = false;
    println("---- showNotify():");
    if (lcdui::Canvas* current = canvas.load()) current->showNotify();
    println("Pause event STOP!");
}


}  // namespace host
