/*
 * Small applications that take the emulator host through start, painting, input and shutdown, each
 * registered under a name with a factory that builds it on demand. The painting ones share a
 * shape: startApp builds a canvas, then another thread repaints it, so paint output and life-cycle
 * calls can come from different threads. Where a RepaintLoop drives the painting, destroyApp stops
 * it. What happened is told by lines on the standard output, so their wording and order are the
 * result a run gives.
 */
#include "apps/testapps/TestApplications.h"

#include <atomic>
#include <cstdlib>
#include <string>
#include <vector>

#include "apps/testapps/RepaintLoop.h"
#include "apps/testapps/SceneProbe.h"
#include "apps/testapps/StandInGame.h"
#include "base/Clock.h"
#include "base/ConsoleOutput.h"
#include "base/ThreadEntry.h"
#include "emulator/core/GLMaster.h"
#include "emulator/core/PngEncoderB.h"
#include "emulator/host/ApplicationRegistry.h"
#include "emulator/host/Emulator.h"
#include "emulator/profile/lcdui/Canvas.h"
#include "emulator/profile/lcdui/Graphics.h"
#include "emulator/profile/lcdui/Image.h"
#include "emulator/profile/midlet/MIDlet.h"

namespace testapps {
namespace {

class SelfEnding final : public midlet::MIDlet {
  public:
    void startApp() override {
        // startApp returns at once and the end comes from this other thread. The lambda holds a
        // bare this, so the object has to live through the 20 ms sleep and the notifyDestroyed
        // call.
        base::ThreadEntry::startDetached("self-ending application", [this] {
            base::sleepMillis(20);
            // Written before notifyDestroyed, so the time marks when the end was requested, not
            // when it was finished.
            base::ConsoleOutput::out().writeLine("notifyDestroyed at " +
                                                 std::to_string(base::currentTimeMillis()));
            notifyDestroyed();
        });
    }
    void pauseApp() override {}
    void destroyApp(bool) override {}
};

// Derives from base::Object directly, so it registers and is created like the others, but a
// dynamic_cast to midlet::MIDlet gives null.
class NotAMIDlet final : public base::Object {};

class ThrowingStart final : public midlet::MIDlet {
  public:
    // The constructor has succeeded by now, so this failure reaches the caller while an
    // application object exists.
    void startApp() override { throw base::IllegalStateException("startApp failed on purpose"); }
    void pauseApp() override {}
    void destroyApp(bool) override {}
};

class ThrowingConstructor final : public midlet::MIDlet {
  public:
    // The exception leaves make_unique inside the factory, so there is no object on which startApp
    // or destroyApp could be called.
    ThrowingConstructor() { throw base::RuntimeException("constructor failed on purpose"); }
    void startApp() override {}
    void pauseApp() override {}
    void destroyApp(bool) override {}
};

// Called from game threads as well as from event handlers; writeLine locks the stream, so each
// report stays a whole line.
void report(const std::string& line) {
    base::ConsoleOutput::out().writeLine(line);
}

// Paints a fixed pattern over the whole canvas and reports every key and
// pointer event on the standard output, one line each.
class ProbeCanvas final : public lcdui::Canvas {
  public:
    ProbeCanvas() {
        // The size is read once, here. The pattern is not rebuilt in paint, so it keeps the size
        // the canvas had at construction.
        const int32_t w = getWidth(), h = getHeight();
        std::vector<int32_t> pattern(static_cast<size_t>(w) * h);
        for (int32_t y = 0; y < h; ++y) {
            for (int32_t x = 0; x < w; ++x) {
                // Rows follow one another, so pixel (x, y) sits at y * w + x. At (40, 60) the red
                // is 280 & 0xFF = 0x18, the green 300 & 0xFF = 0x2C and the blue 100 = 0x64,
                // stored as 0xFF182C64.
                pattern[static_cast<size_t>(y) * w + x] =
                    static_cast<int32_t>(0xFF000000u | probePatternAt(x, y));
            }
        }
        m_pattern = lcdui::Image::createRGBImage(pattern, w, h, false);
    }
    void paint(lcdui::Graphics& g) override { g.drawImage(m_pattern, 0, 0, 20); }
    void keyPressed(int32_t k) override { report("keyPressed " + std::to_string(k)); }
    void keyReleased(int32_t k) override { report("keyReleased " + std::to_string(k)); }
    void pointerPressed(int32_t x, int32_t y) override {
        report("pointerPressed " + std::to_string(x) + " " + std::to_string(y));
    }
    void pointerDragged(int32_t x, int32_t y) override {
        report("pointerDragged " + std::to_string(x) + " " + std::to_string(y));
    }

  private:
    std::shared_ptr<lcdui::Image> m_pattern;
};

// Repaints the probe canvas from a game thread of its own, as the toolkit's
// main loop does, and reports its life cycle. destroyApp waits for the game
// thread, which may itself be waiting in a repaint for the window thread.
class HostProbe final : public midlet::MIDlet {
  public:
    void startApp() override {
        report("startApp");
        // A startApp that comes while the loop runs is reported but changes nothing: a new canvas
        // would destroy the one the loop was given.
        if (m_loop.running()) return;
        m_canvas = std::make_unique<ProbeCanvas>();
        m_loop.start(*m_canvas, 10, [](int64_t frame) {
            if (frame == 1) report("painted");
        });
    }
    void pauseApp() override { report("pauseApp"); }
    void destroyApp(bool) override {
        report("destroyApp");
        // Stopped after the report, so the line is out even when the stop has to wait.
        m_loop.stop();
    }

  private:
    std::unique_ptr<ProbeCanvas> m_canvas;
    // Declared after m_canvas and so destroyed before it; the loop must not outlive the canvas it
    // repaints. The other probes with a loop keep the same order.
    RepaintLoop m_loop;
};

// The probe canvas repainted from a game thread of its own, each tenth frame
// reported as "frames " and the count: a frame held up anywhere shows as a
// gap in the reports.
class CountingProbe final : public midlet::MIDlet {
  public:
    void startApp() override {
        if (m_loop.running()) return;
        m_canvas = std::make_unique<ProbeCanvas>();
        m_loop.start(*m_canvas, 10, [](int64_t frame) {
            // Frames 10, 20 and 30 are reported, while 11 to 19 pass in silence.
            if (frame % 10 == 0) report("frames " + std::to_string(frame));
        });
    }
    void pauseApp() override {}
    void destroyApp(bool) override { m_loop.stop(); }

  private:
    std::unique_ptr<ProbeCanvas> m_canvas;
    RepaintLoop m_loop;
};

// Repaints without pause from a game thread of its own and, after the first
// frame, chooses "Close MIDlet" from the host menu: the request lands while
// the game thread repaints.
class MenuClose final : public midlet::MIDlet {
  public:
    void startApp() override {
        m_canvas = std::make_unique<ProbeCanvas>();
        base::ThreadEntry::startDetached("probe painter", [this] {
            for (;;) {
                m_canvas->repaint();
                // exchange returns the old value: false on the first pass, which sends the
                // request, and true from then on. It stands after repaint, so one repaint has
                // returned before the request goes out.
                if (!m_asked.exchange(true)) {
                    // The menu action is handed to the window thread and not called from the
                    // painter.
                    platform::windowSystem().runOnWindowThread(
                        [] { host::Emulator::getEmulator()->actionPerformed("idCloseMIDlet"); });
                }
            }
        });
    }
    void pauseApp() override {}
    void destroyApp(bool) override {}

  private:
    std::unique_ptr<ProbeCanvas> m_canvas;
    std::atomic<bool> m_asked{false};
};

// Draws with what the OpenGL path supports: fills, an effect, lines, an
// outline, a decoded image with its texture and handset-font text.
class GLProbeCanvas final : public lcdui::Canvas {
  public:
    GLProbeCanvas() {
        auto picture = std::make_shared<platform::RasterImage>(64, 48, 0);
        for (int32_t y = 0; y < 48; ++y) {
            for (int32_t x = 0; x < 64; ++x) {
                // Compares the squared distance from the centre (32, 24) with 400. At (52, 24) the
                // difference is 0, so the pixel is on the ring; at the centre it is 400, so it is
                // not. Where the ring meets the top four rows, as at (32, 2), the bar's colour
                // wins.
                const bool ring = std::abs((x - 32) * (x - 32) + (y - 24) * (y - 24) - 400) < 120;
                if (ring || y < 4) picture->setPixel(x, y, y < 4 ? 0xFFFF8000u : 0xFF2040FFu);
            }
        }
        // The picture is encoded and then decoded again, so m_image comes out of the PNG decoder
        // and not straight from the raster.
        core::PngEncoderB encoder(picture, core::PngEncoder::ENCODE_ALPHA,
                                  core::PngEncoder::FILTER_NONE, 9);
        const std::vector<int8_t> png = *encoder.pngEncode();
        m_image = lcdui::Image::createImage(png, 0, static_cast<int32_t>(png.size()));
    }
    void paint(lcdui::Graphics& g) override {
        const int32_t w = getWidth(), h = getHeight();
        // Clip and background cover the whole canvas, so nothing of the previous frame shows
        // through.
        g.setClip(0, 0, w, h);
        g.setColor(0xE0E8F0);
        g.fillRect(0, 0, w, h);
        const int32_t colors[] = {0xD02020, 0x20A040, 0x2040D0, 0xF0C000};
        for (int32_t i = 0; i < 4; ++i) {
            g.setColor(colors[i]);
            // The bars start at x = 20, 80, 140 and 200, with 10 pixels of background between
            // them.
            g.fillRect(20 + i * 60, 20, 50, 80);
        }
        // Set before the strip below, which runs from x = 40 to 240 across parts of all four bars
        // and the gaps, so the effect meets each bar colour and the background.
        core::GLMaster::setGraphicsEffect(core::GLMaster::GL_EFFECT_COLOR_ADDITIVE);
        g.setColor(0x404040);
        g.fillRect(40, 60, 200, 20);
        g.setColor(0x000000);
        g.drawRect(10, 10, 260, 100);
        g.drawLine(10, 130, 270, 130);
        if (m_image) {
            // The steps of 80 leave 16 pixels between copies of the 64-pixel-wide image.
            for (int32_t i = 0; i < 3; ++i) g.drawImage(m_image, 20 + i * 80, 150, 20);
        }
        g.setColor(0x102060);
        g.drawString(u"OpenGL 2D path", 20, 220, 20);
        ++m_frames;
        // The equality holds once, at the end of the fifth paint, so the line is not repeated.
        if (m_frames == 5) report("painted through OpenGL");
    }

  private:
    std::shared_ptr<lcdui::Image> m_image;
    int32_t m_frames = 0;
};

class GLProbe final : public midlet::MIDlet {
  public:
    void startApp() override {
        if (m_loop.running()) return;
        m_canvas = std::make_unique<GLProbeCanvas>();
        // No frame callback is given: the report comes from the canvas, which counts its own
        // paints.
        m_loop.start(*m_canvas, 30);
    }
    void pauseApp() override {}
    void destroyApp(bool) override { m_loop.stop(); }

  private:
    std::unique_ptr<GLProbeCanvas> m_canvas;
    RepaintLoop m_loop;
};

// T needs a default constructor. The factory captures nothing, so each call makes a fresh
// instance.
template <typename T>
void add(const char* name) {
    host::ApplicationRegistry::add(name, [] { return std::make_unique<T>(); });
}

}  // namespace

// main calls this before it looks at its arguments, so these names exist in every start mode.
void registerTestApplications() {
    add<SelfEnding>("SelfEnding");
    add<NotAMIDlet>("NotAMIDlet");
    add<ThrowingStart>("ThrowingStart");
    add<ThrowingConstructor>("ThrowingConstructor");
    add<HostProbe>("HostProbe");
    add<CountingProbe>("CountingProbe");
    add<MenuClose>("MenuClose");
    add<GLProbe>("GLProbe");
    add<SceneProbe>("SceneProbe");
}

// HostProbe can then be started under two names, its own and gameClass.
void registerProbeAsGame(const std::string& gameClass) {
    add<HostProbe>(gameClass.c_str());
}

// registerTestApplications does not add StandInGame, so this call is what makes it available.
void registerStandInAsGame(const std::string& gameClass) {
    add<StandInGame>(gameClass.c_str());
}

}  // namespace testapps
