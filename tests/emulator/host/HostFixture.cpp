#include "tests/emulator/host/HostFixture.h"

#include <cstdlib>
#include <thread>

#include "emulator/profile/lcdui/Graphics.h"
#include "emulator/profile/lcdui/Image.h"

namespace hosttest {

using host::Emulator;

void RecordingCanvas::paint(lcdui::Graphics& g) {
    if (painter) {
        painter(g);
        return;
    }
    g.setColor(static_cast<int32_t>(color));
    g.fillRect(0, 0, Emulator::canvasWidth, Emulator::canvasHeight);
}

platform::HeadlessWindowSystem& HostTest::windows() {
    static platform::HeadlessWindowSystem* system = [] {
        auto owned = std::make_unique<platform::HeadlessWindowSystem>();
        auto* raw = owned.get();
        platform::installWindowSystem(std::move(owned));
        return raw;
    }();
    return *system;
}

host::Emulator& HostTest::emulator() {
    static Emulator* instance = [] {
        windows();
        auto* e = new Emulator();
        static std::thread windowThread([e] { windows().run(*e); });
        // The window thread ends before the window system is destroyed at exit.
        std::atexit([] {
            windows().stop();
            windowThread.join();
        });
        return e;
    }();
    return *instance;
}

void HostTest::SetUp() {
    emulator();
    Emulator::canvasWidth = 8;
    Emulator::canvasHeight = 6;
    Emulator::canvasZoom = 1;
    Emulator::emuUsePCKeyboard = true;
    Emulator::emuMIDletStarted = true;
    Emulator::emuShowDebugInfo = false;
    Emulator::emuMaxFPS = -1;
    Emulator::emuFullScreenEnabled = false;
    emulator().window().screenModeChangeRequested = false;
    emulator().window().platformTargetDesktop = false;
    emulator().input().emuKeyPressed = false;
    emulator().input().emuLastKeyPressed = 1234567;
    // What an application kept for the window belongs to that test's
    // application; it is kept on the window thread.
    windows().runOnWindowThreadAndWait([] {
        host::HostWindow& window = emulator().window();
        window.applicationWindowTitle.clear();
        window.applicationWindowTitleSet = false;
        window.applicationIcon.reset();
        window.customizedCursor.reset();
        window.cursorShown = true;
    });
    // A closing test leaves the hand-off closed; the next test starts open.
    emulator().presenter().frameHandOff.reopen();
    makeOffscreenImage();
    windows().setKeepFrames(true);
    // A repaint still pending from the last test is answered before this one.
    drain();
    drain();
}

void HostTest::TearDown() {
    drain();
    Emulator::canvas = nullptr;
    Emulator::emuMIDletPaused = false;
    Emulator::emuPauseEventRunning = false;
    Emulator::emuEraseScreenRequest = false;
    midlet::MIDlet::currentMIDlet = nullptr;
}

void HostTest::makeOffscreenImage() {
    emulator().createOffscreenCanvasImage();
}

void HostTest::drain() {
    windows().runOnWindowThreadAndWait([] {});
}

void HostTest::send(const platform::WindowEvent& event) {
    windows().postEvent(event);
    drain();
}

void HostTest::sendKey(int32_t windowKey, bool pressed) {
    platform::WindowEvent event{pressed ? platform::WindowEvent::Type::KeyPressed
                                        : platform::WindowEvent::Type::KeyReleased};
    event.keyCode = windowKey;
    send(event);
}

std::vector<platform::HeadlessWindowSystem::PresentedFrame> HostTest::framesSince(size_t first) {
    auto frames = windows().presentedFrames();
    if (first >= frames.size()) return {};
    return {frames.begin() + static_cast<std::ptrdiff_t>(first), frames.end()};
}

}  // namespace hosttest
