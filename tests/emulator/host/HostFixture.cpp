/*
 * Builds and dismantles the host that each test runs against. SetUp() creates a headless window
 * system and an emulator, runs the window loop on a background thread and sets a small 8x6 canvas.
 * Tests then post events and wait for that thread through drain(), so its effects can be checked
 * without sleeping. TearDown() undoes this in reverse, stopping the thread before anything it uses
 * is destroyed.
 */
#include "tests/emulator/host/HostFixture.h"

#include <memory>
#include <thread>

#include "emulator/core/HostConfiguration.h"
#include "emulator/core/HostState.h"
#include "emulator/profile/lcdui/Graphics.h"
#include "emulator/profile/lcdui/Image.h"

namespace hosttest {

using core::HostConfiguration;
using core::HostState;
using host::Emulator;

void RecordingCanvas::paint(lcdui::Graphics& g) {
    // A painter replaces the plain fill entirely, so color has no effect while one is set.
    if (painter) {
        painter(g);
        return;
    }
    g.setColor(static_cast<int32_t>(color));
    g.fillRect(0, 0, HostConfiguration::canvasWidth, HostConfiguration::canvasHeight);
}

platform::HeadlessWindowSystem* HostTest::sm_windows = nullptr;
host::Emulator* HostTest::sm_emulator = nullptr;

// Like emulator(), usable only between SetUp() and TearDown(); outside them the pointer is null.
platform::HeadlessWindowSystem& HostTest::windows() {
    return *sm_windows;
}

host::Emulator& HostTest::emulator() {
    return *sm_emulator;
}

void HostTest::SetUp() {
    m_windows = std::make_unique<platform::HeadlessWindowSystem>();
    sm_windows = m_windows.get();
    platform::installWindowSystem(sm_windows);
    m_emulator = std::make_unique<Emulator>();
    sm_emulator = m_emulator.get();
    // Both static pointers must be set before this line, as the new thread reads them straight
    // away.
    m_windowThread = std::thread([] { windows().run(emulator()); });
    HostConfiguration::canvasWidth = 8;
    HostConfiguration::canvasHeight = 6;
    HostConfiguration::canvasZoom = 1;
    HostConfiguration::emuUsePCKeyboard = true;
    HostState::emuMIDletStarted = true;
    HostConfiguration::emuShowDebugInfo = false;
    HostConfiguration::emuMaxFPS = -1;
    // Uses the canvas size, so it has to follow the assignments above.
    makeOffscreenImage();
    windows().setKeepFrames(true);
}

void HostTest::TearDown() {
    // Lets queued tasks finish while the emulator still exists; the join below then guarantees
    // that the window thread no longer uses it.
    drain();
    windows().stop();
    m_windowThread.join();
    m_emulator.reset();
    sm_emulator = nullptr;
    platform::installWindowSystem(nullptr);
    sm_windows = nullptr;
    m_windows.reset();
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
    // With 5 frames recorded, first = 3 returns the last two and first = 5 returns none; the check
    // also keeps the iterator below within range.
    if (first >= frames.size()) return {};
    return {frames.begin() + static_cast<std::ptrdiff_t>(first), frames.end()};
}

}  // namespace hosttest
