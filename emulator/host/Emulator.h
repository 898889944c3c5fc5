#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "emulator/core/DebugOutput.h"
#include "emulator/core/HostFiles.h"
#include "emulator/core/HostState.h"
#include "emulator/core/RepaintHook.h"
#include "emulator/host/HostMenu.h"
#include "platform/raster/RasterImage.h"
#include "platform/window/WindowSystem.h"

namespace lcdui {
class Image;
}  // namespace lcdui

namespace host {
class GLContextScope;
}  // namespace host

namespace host {

// The desktop host: one object per process. The process-wide state, the
// debug output and the host files are reachable through it by the names the
// launchers and applications know (Emulator::println, Emulator::emuForceExit).
class Emulator : public HostState,
                 public DebugOutput,
                 public HostFiles,
                 public RepaintHook,
                 public platform::WindowListener {
public:
    static inline const std::string ACCESSIBILITY_DEFAULT_CURSOR_NAME = "Game Pointer";
    static constexpr int32_t CURSOR_HOT_SPOT_TOP_LEFT_X = 0;
    static constexpr int32_t CURSOR_HOT_SPOT_TOP_LEFT_Y = 0;

    static inline std::atomic<Emulator*> emuInstance{nullptr};
    static inline const std::array<platform::DisplayMode, 3> BEST_DISPLAY_MODES{
        platform::DisplayMode{800, 600, 32, 0}, platform::DisplayMode{800, 600, 16, 0},
        platform::DisplayMode{800, 600, 8, 0}};

    // --- the host object ---------------------------------------------------
    Emulator();
    // Uninstalls itself when it is still the process's host.
    ~Emulator() override;
    Emulator(const Emulator&) = delete;
    Emulator& operator=(const Emulator&) = delete;

    static Emulator* getEmulator() { return emuInstance.load(); }
    static bool getFullScreen() { return emuFullScreenEnabled.load(); }

    // Creates the off-screen canvas image and reads the host setting.
    void emuInit();
    // Stores the class name and starts the host thread.
    void emuStart(const std::string& className);
    // The host thread's body: start the application, poll, end the process.
    void run();

    // One pass's serial call: runs the pending task unless a paint is in progress.
    void serveSerialCall();

    // --- window, full screen, host setting -----------------------------------
    void setupWindow(bool full);
    void setdownWindow();
    void resizeWindow();
    void rotateWindow();
    // Requests a switch to full screen or back; the host loop carries it out.
    void setFullScreen(bool value);
    // Rebuilds the window on the window thread and waits for it.
    void switchScreenMode();
    // Reads and stores the host setting (HostSettings) into emuFullScreenEnabled.
    void loadSettings();
    void saveSettings();
    // The first mode of the display that matches BEST_DISPLAY_MODES, in the
    // table's order.
    static std::optional<platform::DisplayMode> getBestDisplayMode(
        const platform::WindowSystem& device);
    void setTitle(const std::u16string& title);
    void setIcon(const std::shared_ptr<lcdui::Image>& image);
    void setIcon();
    void showCursor(bool show);
    void hideCursor() { showCursor(false); }
    void setCursor(const std::shared_ptr<lcdui::Image>& image) {
        setCursor(image, CURSOR_HOT_SPOT_TOP_LEFT_X, CURSOR_HOT_SPOT_TOP_LEFT_Y);
    }
    void setCursor(const std::shared_ptr<lcdui::Image>& image, int32_t hotX, int32_t hotY);

    // --- repaint hand-off and presentation -----------------------------------
    // Paints the current canvas on the calling (game) thread, has it presented
    // and returns afterwards; holds the caller while the host is paused.
    void makeMIDletRepaint() override;
    // Asks the window thread to present and waits for it. Never on the window thread.
    void forceRender();
    // On the window thread: presents the off-screen image when a frame is pending.
    void update();
    void imageZoomDraw(const platform::RasterImage& picture, int32_t zoom);
    int32_t getFps();
    // Saves the off-screen image as the next screenshot.
    void saveScreenShot();
    // Writes the picture as "Screenshots/shot_NN.png", the first number of this
    // run whose file does not exist yet; "Error Grabando: " + name on failure.
    void saveScreenShot(const platform::RasterImage& picture);

    // --- host menu (built, never attached to the window) -------------------------
    std::unique_ptr<HostMenuBar> menuBarCreate() const { return buildMenuBar(menusStr); }
    static HostMenuItem* getJMenuItem(HostMenuBar* bar, const std::string& identifier) {
        return findMenuItem(bar, identifier);
    }
    // The menu's action handler, on the window thread: holds the game thread,
    // acts on the identifier, and resizes when the canvas size or zoom changed.
    void actionPerformed(const std::string& command);

    // --- input and window events (window thread) -------------------------------
    void keyPressed(int32_t keyCode);
    void keyReleased(int32_t keyCode);
    void mousePressed(int32_t x, int32_t y, int32_t button);
    void mouseReleased(int32_t x, int32_t y, int32_t button);
    void mouseDragged(int32_t x, int32_t y);
    void mouseMoved(int32_t x, int32_t y);
    void mouseWheelMoved(int32_t rotation);
    void handleInterruptionEvent(const platform::WindowEvent& event);
    void windowClosing();

    // The white canvas-sized off-screen image, shared by the launchers and emuInit.
    void createOffscreenCanvasImage();

    // --- WindowListener ------------------------------------------------------
    void onWindowEvent(const platform::WindowEvent& event) override;
    void onRepaint() override;

    // --- instance fields -----------------------------------------------------
    bool platformTargetDesktop = false;
    std::string caption;
    int32_t emuLastKeyPressed = 0;
    bool emuKeyPressed = false;
    int32_t canvasAxisX = 0;
    int32_t canvasAxisY = 0;
    std::atomic<bool> screenModeChangeRequested{false};
    std::string applicationWindowTitle;  // empty: never set
    bool applicationWindowTitleSet = false;
    bool cursorShown = true;
    std::string execClassName;
    // The next screenshot number; every run starts again at 0.
    int32_t screenShotCnt = 0;
    MenuTable menusStr = hostMenuTable();
    // The menu bar the actions keep up to date; none while no window shows one.
    std::unique_ptr<HostMenuBar> menuBar;
    std::optional<platform::DisplayMode> bestDisplayMode;
    std::shared_ptr<platform::RasterImage> applicationIcon;
    std::shared_ptr<platform::Cursor> invisibleCursor;
    std::shared_ptr<platform::Cursor> defaultSystemCursor;
    std::shared_ptr<platform::Cursor> customizedCursor;
    // Identifiers of the window events that pause and restart the application.
    std::set<int32_t> interruptionEventSet;
    int64_t maxFpsMillis = 0;
    int64_t fpsMillis = 0;
    int32_t fpsCount = 0;
    int32_t lastFpsCount = 0;
    // Intermediate picture of the two-pass zoom 2 (window thread only).
    std::unique_ptr<platform::RasterImage> zoomImage;

    // Held by the game thread while it paints into the off-screen image, and
    // by whoever must keep it still (window resize, rotation): the game thread
    // then stops at its next repaint hand-off until the holder is done.
    static std::recursive_mutex& gameThreadGate();

    // --- the OpenGL path -------------------------------------------------------
    // Sets up the GL display when "-3d" asked for it (host thread).
    void startOpenGL();
    // A host-loop pass's look at the display: closing it ends the host.
    void openGLPass();
    // The full-screen switch on the OpenGL path.
    void switchGLScreenMode();
    // The GL context for a whole paint on the calling thread; none on the raster path.
    static std::unique_ptr<GLContextScope> holdGLForPaint();
    // Shows the painted frame; on the thread that painted.
    void presentGLFrame();
    // What the GL display shows (a screenshot's picture), on request only.
    std::shared_ptr<platform::RasterImage> readGLDisplay();
    void closeOpenGL();

private:
    // Creates the application by name and starts it; ends the process on failure.
    void startApplication();
    // Runs one pass of the host loop; false when the loop is to end.
    bool hostLoopPass();
    [[noreturn]] void exitHost();
    void rebuildWindow();
    void startPauseEvent();
    void stopPauseEvent();
    bool handsetHotKey(int32_t keyCode);
    // Mouse position in canvas pixels, clamped to the canvas; also stored.
    void toCanvas(int32_t x, int32_t y, int32_t& cx, int32_t& cy);

    std::unique_ptr<base::Object> m_application;
};

}  // namespace host
