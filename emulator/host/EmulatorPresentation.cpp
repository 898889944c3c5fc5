// The repaint hand-off: the game thread paints the current canvas into the
// off-screen image, the window thread presents it at the zoom.
#include "base/Clock.h"
#include "base/Errors.h"
#include "base/ThreadToken.h"
#include "emulator/host/Emulator.h"
#include "emulator/profile/lcdui/Canvas.h"
#include "emulator/profile/lcdui/Graphics.h"
#include "emulator/profile/lcdui/Image.h"

namespace host {

namespace {

constexpr int32_t ERASE_COLOR = 0xF5B9AF;
constexpr uint32_t INCOMING_CALL_GREY = 0xFFAAAAAA;
constexpr uint32_t EMPTY_WHITE = 0xFFFFFFFF;

void eraseCanvas(lcdui::Graphics& g) {
    g.setClip(0, 0, Emulator::canvasWidth, Emulator::canvasHeight);
    g.setColor(ERASE_COLOR);
    g.fillRect(0, 0, Emulator::canvasWidth, Emulator::canvasHeight);
}

}  // namespace

namespace {

// The game thread's part of a paint: parked while the window thread holds it,
// ended at once when the hand-off has been closed.
class PaintScope final {
  public:
    explicit PaintScope(FrameHandOff& handOff) : m_handOff(handOff) {
        if (!handOff.beginPaint()) throw base::ThreadExit();
    }
    ~PaintScope() { m_handOff.endPaint(); }
    PaintScope(const PaintScope&) = delete;
    PaintScope& operator=(const PaintScope&) = delete;

  private:
    FrameHandOff& m_handOff;
};

}  // namespace

void Emulator::makeMIDletRepaint() {
    MIDletThread.store(base::ThreadToken::current());
    if (emuCloseMIDletRequest) throw base::ThreadExit();

    std::shared_ptr<lcdui::Graphics> gfx;
    lcdui::Canvas* current = nullptr;
    bool erase = false;
    {
        PaintScope paint(frameHandOff);
        gfx = doubleBufferGfx;
        current = canvas.load();
        emuPaintRunning = true;
        if (gfx && current) {
            gfx->setClip(0, 0, canvasWidth, canvasHeight);
            erase = emuEraseScreenRequest.exchange(false);
            if (erase) eraseCanvas(*gfx);
        }
    }
    if (gfx && current) {
        if (erase) {
            forceRender();
            base::sleepMillis(50);
        }
        {
            PaintScope paint(frameHandOff);
            try {
                current = canvas.load();
                if (current) current->paint(*doubleBufferGfx);
            } catch (const std::exception& e) {
                println("*** Render Exception ***");
                base::printTrace(e);
            }
        }
        forceRender();
    }
    emuPaintRunning = false;
    getFps();
    ++emuRepaintCount;

    frameCap.endFrame(emuMaxFPS);

    while (emuMIDletPaused && !emuRunOneTick) {
        try {
            if (emuMakeScreenShot.exchange(false)) saveScreenShot();
            if (emuEraseScreenRequest.exchange(false)) {
                {
                    PaintScope paint(frameHandOff);
                    if (doubleBufferGfx) eraseCanvas(*doubleBufferGfx);
                }
                forceRender();
            }
        } catch (const base::Exception&) {
            // The pause goes on whatever failed in it.
        }
        base::sleepMillis(50);
    }
    if (emuMakeScreenShot.exchange(false)) {
        emuRunOneTick = false;
        saveScreenShot();
    } else {
        emuRunOneTick = false;
    }
}

void Emulator::forceRender() {
    platform::WindowSystem& device = platform::windowSystem();
    if (device.isWindowThread()) {
        // Waiting here would wait for ourselves: present at once instead.
        emuMakePaint = true;
        update();
        return;
    }
    if (!frameHandOff.handOver([&device] { device.requestRepaint(); })) throw base::ThreadExit();
}

void Emulator::update() {
    if (!emuMakePaint) return;
    // A paint in progress on the game thread finishes first; its own hand-off
    // presents then, so a busy painter just leaves the frame pending.
    FrameHandOff::Hold hold(frameHandOff, std::try_to_lock);
    if (!hold.owns()) return;
    platform::WindowSystem& device = platform::windowSystem();
    std::shared_ptr<lcdui::Image> image = doubleBufferImg;
    // A mutable image draws into its ARGB copy.
    std::shared_ptr<platform::RasterImage> raster =
        image ? (image->buffImage ? image->buffImage : image->image) : nullptr;
    if (raster) {
        if (doubleBufferGfx && emuPauseEventRunning) {
            platform::RasterImage& picture = *raster;
            std::fill(picture.pixels(),
                      picture.pixels() + static_cast<size_t>(picture.width()) * picture.height(),
                      INCOMING_CALL_GREY);
        }
        imageZoomDraw(*raster, canvasZoom);
    } else {
        platform::RasterImage white(canvasWidth * canvasZoom, canvasHeight * canvasZoom,
                                    EMPTY_WHITE);
        device.present(white, 1, 1);
    }
    frameHandOff.presented();
}

void Emulator::imageZoomDraw(const platform::RasterImage& picture, int32_t zoom) {
    platform::WindowSystem& device = platform::windowSystem();
    if (zoom == 2) {
        // Two passes: every row twice into the intermediate, then every column
        // of it twice into the window.
        const int32_t w = picture.width(), h = picture.height();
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
    emuPauseEventRunning = true;
    if (lcdui::Canvas* current = canvas.load()) current->hideNotify();
    emuMakePaint = true;
    platform::windowSystem().requestRepaint();
}

void Emulator::stopPauseEvent() {
    if (!emuPauseEventRunning) return;
    emuPauseEventRunning = false;
    println("---- showNotify():");
    if (lcdui::Canvas* current = canvas.load()) current->showNotify();
    println("Pause event STOP!");
}


}  // namespace host
