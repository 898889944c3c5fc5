#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/Object.h"
#include "base/ProcessState.h"
#include "emulator/core/DesktopServicesHook.h"
#include "emulator/core/RepaintHook.h"
#include "emulator/host/HostMenu.h"
#include "emulator/host/HostMenuActions.h"
#include "emulator/host/HostWindow.h"
#include "emulator/host/InputTranslator.h"
#include "emulator/host/Presenter.h"
#include "emulator/host/Screenshots.h"
#include "platform/raster/RasterImage.h"
#include "platform/window/WindowSystem.h"

namespace lcdui {
class Image;
}  // namespace lcdui

namespace host {

// The desktop host: one object per process. It is the host behind the
// profile's hooks (the repaint, the desktop services) and the window's
// listener; the host state it works on is HostConfiguration's and
// HostState's, and its console lines are DebugOutput's.
class Emulator : public core::RepaintHook,
                 public core::DesktopServicesHook,
                 public platform::WindowListener {
  public:
    static constexpr const char* ACCESSIBILITY_DEFAULT_CURSOR_NAME = "Game Pointer";
    static constexpr int32_t CURSOR_HOT_SPOT_TOP_LEFT_X = HostWindow::CURSOR_HOT_SPOT_TOP_LEFT_X;
    static constexpr int32_t CURSOR_HOT_SPOT_TOP_LEFT_Y = HostWindow::CURSOR_HOT_SPOT_TOP_LEFT_Y;

    struct ProcessData {
        std::atomic<Emulator*> emuInstance{nullptr};
    };
    static ProcessData& processData() { return base::ProcessState::of<ProcessData>(); }

    static constinit inline auto& emuInstance = base::ProcessState::of<ProcessData>().emuInstance;
    static inline const std::array<platform::DisplayMode, 3>& BEST_DISPLAY_MODES =
        HostWindow::BEST_DISPLAY_MODES;

    // --- the host object ---------------------------------------------------
    Emulator();
    // Uninstalls itself when it is still the process's host.
    ~Emulator() override;
    Emulator(const Emulator&) = delete;
    Emulator& operator=(const Emulator&) = delete;

    static Emulator* getEmulator() { return emuInstance.load(); }
    static bool getFullScreen();

    // The parts of the host, each of its own concern.
    Presenter& presenter() { return m_presenter; }
    HostWindow& window() { return m_window; }
    InputTranslator& input() { return m_input; }
    Screenshots& screenshots() { return m_screenshots; }
    HostMenuActions& menuActions() { return m_menuActions; }

    // Creates the off-screen canvas image and reads the host setting.
    void emuInit();
    // Stores the class name and starts the host thread.
    void emuStart(const std::string& className);
    // The host thread's body: start the application, serve the host loop, end
    // the process.
    void run();
    // Passes of the host loop until it is to end: each takes the exit
    // request, a screen-mode switch, the OpenGL display's look, the serial
    // call and a close request in that order, then sleeps until one of them
    // is raised (core::HostState::hostLoopWake).
    void hostLoop();

    // One pass's serial call: runs the pending task unless a paint is in progress.
    void serveSerialCall();

    // --- window, full screen, host setting (HostWindow) -----------------------
    void setupWindow(bool full) { m_window.setupWindow(full); }
    void setdownWindow() { m_window.setdownWindow(); }
    void resizeWindow() { m_window.resizeWindow(); }
    void rotateWindow() { m_window.rotateWindow(); }
    // Requests a switch to full screen or back; the host loop carries it out.
    void setFullScreen(bool value) override { m_window.setFullScreen(value); }
    // Rebuilds the window on the window thread and waits for it.
    void switchScreenMode() { m_window.switchScreenMode(); }
    // Reads and stores the host setting (HostSettings) into emuFullScreenEnabled.
    void loadSettings();
    void saveSettings();
    static std::optional<platform::DisplayMode> getBestDisplayMode(
        const platform::WindowSystem& device) {
        return HostWindow::getBestDisplayMode(device);
    }
    void setTitle(const std::u16string& title) override { m_window.setTitle(title); }
    void setIcon(const std::shared_ptr<lcdui::Image>& image) override { m_window.setIcon(image); }
    void setIcon() { m_window.setIcon(); }
    void showCursor(bool show) override { m_window.showCursor(show); }
    void hideCursor() { showCursor(false); }
    void setCursor(const std::shared_ptr<lcdui::Image>& image) {
        setCursor(image, CURSOR_HOT_SPOT_TOP_LEFT_X, CURSOR_HOT_SPOT_TOP_LEFT_Y);
    }
    void setCursor(const std::shared_ptr<lcdui::Image>& image, int32_t hotX,
                   int32_t hotY) override {
        m_window.setCursor(image, hotX, hotY);
    }
    void setdownWindowAndWait() override { m_window.setdownWindowAndWait(); }
    void setupWindowAndWait(bool full) override { m_window.setupWindowAndWait(full); }
    void hideWindow() override { m_window.hideWindow(); }

    // --- repaint hand-off and presentation (Presenter) ---------------------------
    void makeMIDletRepaint() override { m_presenter.makeMIDletRepaint(); }
    void forceRender() { m_presenter.forceRender(); }
    void update() { m_presenter.update(); }
    void imageZoomDraw(const platform::RasterImage& picture, int32_t zoom) {
        m_presenter.imageZoomDraw(picture, zoom);
    }
    int32_t getFps() { return m_presenter.getFps(); }

    // --- screenshots (Screenshots) ---------------------------------------------
    void saveScreenShot() { m_presenter.saveScreenShot(); }
    void saveScreenShot(const platform::RasterImage& picture) { m_screenshots.save(picture); }

    // --- host menu (built, never attached to the window) -------------------------
    std::unique_ptr<HostMenuBar> menuBarCreate() const { return buildMenuBar(menusStr); }
    static HostMenuItem* getJMenuItem(HostMenuBar* bar, const std::string& identifier) {
        return findMenuItem(bar, identifier);
    }
    void actionPerformed(const std::string& command) { m_menuActions.actionPerformed(command); }

    // --- input and window events, window thread (InputTranslator) ----------------
    void keyPressed(int32_t keyCode) { m_input.keyPressed(keyCode); }
    void keyReleased(int32_t keyCode) { m_input.keyReleased(keyCode); }
    void mousePressed(int32_t x, int32_t y, int32_t button) { m_input.mousePressed(x, y, button); }
    void mouseReleased(int32_t x, int32_t y, int32_t button) {
        m_input.mouseReleased(x, y, button);
    }
    void mouseDragged(int32_t x, int32_t y) { m_input.mouseDragged(x, y); }
    void mouseMoved(int32_t x, int32_t y) { m_input.mouseMoved(x, y); }
    void mouseWheelMoved(int32_t rotation) { m_input.mouseWheelMoved(rotation); }
    void handleInterruptionEvent(const platform::WindowEvent& event) {
        m_input.handleInterruptionEvent(event);
    }
    void windowClosing() { m_input.windowClosing(); }

    // The white canvas-sized off-screen image, shared by the launchers and emuInit.
    void createOffscreenCanvasImage();

    // --- WindowListener ------------------------------------------------------
    void onWindowEvent(const platform::WindowEvent& event) override {
        m_input.onWindowEvent(event);
    }
    void onRepaint() override { m_presenter.update(); }

    // --- instance fields -----------------------------------------------------
    std::string caption;
    std::string execClassName;
    MenuTable menusStr = hostMenuTable();

  private:
    // Creates the application by name and starts it; ends the process on failure.
    void startApplication();
    // Runs one pass of the host loop; false when the loop is to end.
    bool hostLoopPass();
    [[noreturn]] void exitHost();

    Screenshots m_screenshots;
    Presenter m_presenter{m_screenshots};
    HostWindow m_window{*this};
    InputTranslator m_input{*this};
    HostMenuActions m_menuActions{*this};
    std::unique_ptr<base::Object> m_application;
};

}  // namespace host
