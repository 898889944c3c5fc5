#include "apps/testapps/TestApplications.h"

#include <atomic>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "apps/testapps/StandInGame.h"
#include "base/Clock.h"
#include "base/ThreadEntry.h"
#include "emulator/host/ApplicationRegistry.h"
#include "emulator/host/Emulator.h"
#include "emulator/profile/desktop/QBEmuUtils.h"
#include "emulator/profile/lcdui/Canvas.h"
#include "emulator/profile/lcdui/Graphics.h"
#include "emulator/profile/lcdui/Image.h"
#include "emulator/profile/midlet/MIDlet.h"
#include "toolkit/MenuLogic.h"

namespace testapps {
namespace {

class SelfEnding final : public midlet::MIDlet {
public:
    void startApp() override {
        base::ThreadEntry::startDetached([this] {
            base::sleepMillis(20);
            std::printf("notifyDestroyed at %lld\n", static_cast<long long>(base::currentTimeMillis()));
            std::fflush(stdout);
            notifyDestroyed();
        });
    }
    void pauseApp() override {}
    void destroyApp(bool) override {}
};

class NotAMIDlet final : public base::Object {};

class ThrowingStart final : public midlet::MIDlet {
public:
    void startApp() override { throw base::IllegalStateException("startApp failed on purpose"); }
    void pauseApp() override {}
    void destroyApp(bool) override {}
};

class ThrowingConstructor final : public midlet::MIDlet {
public:
    ThrowingConstructor() { throw base::RuntimeException("constructor failed on purpose"); }
    void startApp() override {}
    void pauseApp() override {}
    void destroyApp(bool) override {}
};

void report(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

// Paints a fixed pattern over the whole canvas and reports every key and
// pointer event on the standard output, one line each.
class ProbeCanvas final : public lcdui::Canvas {
public:
    ProbeCanvas() {
        const int32_t w = getWidth(), h = getHeight();
        std::vector<int32_t> pattern(static_cast<size_t>(w) * h);
        for (int32_t y = 0; y < h; ++y) {
            for (int32_t x = 0; x < w; ++x) {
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
        if (m_thread.joinable()) return;
        m_canvas = std::make_unique<ProbeCanvas>();
        m_thread = base::ThreadEntry::start([this] {
            while (!m_stop) {
                m_canvas->repaint();
                if (!m_reportedFrame.exchange(true)) report("painted");
                base::sleepMillis(10);
            }
        });
    }
    void pauseApp() override { report("pauseApp"); }
    void destroyApp(bool) override {
        report("destroyApp");
        m_stop = true;
        m_thread.join();
    }

private:
    std::unique_ptr<ProbeCanvas> m_canvas;
    std::thread m_thread;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_reportedFrame{false};
};

// Repaints without pause from a game thread of its own and, after the first
// frame, chooses "Close MIDlet" from the host menu: the request lands while
// the game thread repaints.
class MenuClose final : public midlet::MIDlet {
public:
    void startApp() override {
        m_canvas = std::make_unique<ProbeCanvas>();
        base::ThreadEntry::startDetached([this] {
            for (;;) {
                m_canvas->repaint();
                if (!m_asked.exchange(true)) {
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

template <typename T>
void add(const char* name) {
    host::ApplicationRegistry::add(name, [] { return std::make_unique<T>(); });
}

}  // namespace

void registerTestApplications() {
    add<SelfEnding>("SelfEnding");
    add<NotAMIDlet>("NotAMIDlet");
    add<ThrowingStart>("ThrowingStart");
    add<ThrowingConstructor>("ThrowingConstructor");
    add<HostProbe>("HostProbe");
    add<MenuClose>("MenuClose");
}

void registerProbeAsGame(const std::string& gameClass) { add<HostProbe>(gameClass.c_str()); }

void registerStandInAsGame(const std::string& gameClass) {
    add<StandInGame>(gameClass.c_str());
    toolkit::MenuLogic::sm_hostFullScreen = [] { return host::QBEmuUtils::getFullscreen(); };
}

}  // namespace testapps
