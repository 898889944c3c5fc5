#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "emulator/core/HostState.h"
#include "emulator/host/Emulator.h"
#include "emulator/profile/desktop/DesktopGameCanvas.h"
#include "emulator/profile/lcdui/Canvas.h"
#include "emulator/profile/midlet/MIDlet.h"
#include "platform/null/HeadlessWindowSystem.h"

namespace hosttest {

// What a canvas or an application received, as text ("press -5", "hide", ...).
using Log = std::vector<std::string>;

// A canvas that fills itself with one colour and logs every event.
class RecordingCanvas : public lcdui::Canvas {
  public:
    uint32_t color = 0x123456;
    Log log;
    std::function<void(lcdui::Graphics&)> painter;

    void paint(lcdui::Graphics& g) override;
    void keyPressed(int32_t k) override { log.push_back("press " + std::to_string(k)); }
    void keyReleased(int32_t k) override { log.push_back("release " + std::to_string(k)); }
    void pointerPressed(int32_t x, int32_t y) override { add("pointerPressed", x, y); }
    void pointerReleased(int32_t x, int32_t y) override { add("pointerReleased", x, y); }
    void pointerDragged(int32_t x, int32_t y) override { add("pointerDragged", x, y); }
    void hideNotify() override { log.push_back("hide"); }
    void showNotify() override { log.push_back("show"); }

  protected:
    void add(const char* what, int32_t x, int32_t y) {
        log.push_back(std::string(what) + " " + std::to_string(x) + "," + std::to_string(y));
    }
};

class RecordingDesktopCanvas : public desktop::DesktopGameCanvas {
  public:
    RecordingDesktopCanvas() : DesktopGameCanvas(false) {}
    Log log;
    void mouseButtonPressed(int32_t x, int32_t y, int32_t b) override { add("down", x, y, b); }
    void mouseButtonReleased(int32_t x, int32_t y, int32_t b) override { add("up", x, y, b); }
    void mouseDragged(int32_t x, int32_t y) override { add("drag", x, y, 0); }
    void mouseMoved(int32_t x, int32_t y) override { add("move", x, y, 0); }
    void wheelScrolled(int32_t x, int32_t y, bool up) override {
        add(up ? "wheelUp" : "wheelDown", x, y, 0);
    }
    void pointerPressed(int32_t, int32_t) override { log.push_back("pointer"); }

  private:
    void add(const char* what, int32_t x, int32_t y, int32_t b) {
        log.push_back(std::string(what) + " " + std::to_string(x) + "," + std::to_string(y) +
                      (b ? " b" + std::to_string(b) : ""));
    }
};

// Stands in for the application the host has constructed.
class RecordingMIDlet : public midlet::MIDlet {
  public:
    RecordingMIDlet() { core::HostState::emuApplication = this; }
    ~RecordingMIDlet() override {
        core::HostedApplication* self = this;
        core::HostState::emuApplication.compare_exchange_strong(self, nullptr);
    }
    Log log;
    void startApp() override { log.push_back("start"); }
    void pauseApp() override { log.push_back("pause"); }
    void destroyApp(bool) override { log.push_back("destroy"); }
};

// A fresh host for every test on its own headless window system, whose
// window thread runs in the background; the process state starts as in a new
// process, then as a small windowed canvas's. Everything goes at the end.
class HostTest : public testing::Test {
  protected:
    static platform::HeadlessWindowSystem& windows();
    static host::Emulator& emulator();

    void SetUp() override;
    void TearDown() override;

    // Creates the off-screen image of the current canvas size, white.
    void makeOffscreenImage();
    // Delivers the event on the window thread and waits until it was handled.
    void send(const platform::WindowEvent& event);
    void sendKey(int32_t windowKey, bool pressed);
    // Waits until every queued window task has run.
    void drain();
    std::vector<platform::HeadlessWindowSystem::PresentedFrame> framesSince(size_t first);

  private:
    // The running test's, for the tests' static helpers.
    static platform::HeadlessWindowSystem* sm_windows;
    static host::Emulator* sm_emulator;
    std::unique_ptr<platform::HeadlessWindowSystem> m_windows;
    std::unique_ptr<host::Emulator> m_emulator;
    std::thread m_windowThread;
};

}  // namespace hosttest
