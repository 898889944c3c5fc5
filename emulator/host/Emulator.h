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

#include "base/Object.h"
#include "base/ThreadToken.h"
#include "emulator/host/HostMenu.h"
#include "emulator/host/HostedApplication.h"
#include "platform/raster/RasterImage.h"
#include "platform/window/WindowSystem.h"

namespace lcdui {
class Canvas;
class Image;
class Graphics;
}  // namespace lcdui

namespace host {

using Bytes = std::vector<int8_t>;
using IntList = std::vector<int32_t>;

// The desktop host: one object per process, plus the process-wide Host state
// that the launchers fill and the host, the profile, the toolkit and the game
// read. Every flag that one thread writes and another polls is atomic.
class Emulator : public platform::WindowListener {
public:
    // --- constants ---------------------------------------------------------
    static inline const std::u16string RECORD_STORE_NAME_SETTINGS = u"emu_settings";
    static constexpr int32_t RECORD_INDEX_SETTINGS = 1;
    static constexpr int32_t RECORD_ITEM_SETTING_INDEX_FULL_SCREEN = 0;
    static constexpr int32_t EMULATOR_SETTING_ITEM_COUNT = 1;
    static constexpr int8_t BYTE_TRUE = 1;
    static constexpr int8_t BYTE_FALSE = 0;
    static inline const std::string ACCESSIBILITY_DEFAULT_CURSOR_NAME = "Game Pointer";
    static constexpr int32_t CURSOR_HOT_SPOT_TOP_LEFT_X = 0;
    static constexpr int32_t CURSOR_HOT_SPOT_TOP_LEFT_Y = 0;
    static constexpr int32_t KEY_NUM0 = 48, KEY_NUM1 = 49, KEY_NUM2 = 50, KEY_NUM3 = 51,
                             KEY_NUM4 = 52, KEY_NUM5 = 53, KEY_NUM6 = 54, KEY_NUM7 = 55,
                             KEY_NUM8 = 56, KEY_NUM9 = 57, KEY_STAR = 42, KEY_POUND = 35;
    static constexpr int32_t LEFT = 2, RIGHT = 5, DOWN = 6, FIRE = 8, GAME_A = 9, GAME_B = 10,
                             GAME_C = 11, GAME_D = 12;

    // --- Host state (process-wide) -----------------------------------------
    static inline std::atomic<Emulator*> emuInstance{nullptr};
    static inline std::atomic<int32_t> canvasWidth{800};
    static inline std::atomic<int32_t> canvasHeight{600};
    static inline std::atomic<int32_t> canvasZoom{2};
    static inline std::atomic<int32_t> keypadUp{-1};
    static inline std::atomic<int32_t> keypadDown{-2};
    static inline std::atomic<int32_t> keypadLeft{-3};
    static inline std::atomic<int32_t> keypadRight{-4};
    static inline std::atomic<int32_t> keypadOk{-5};
    static inline std::atomic<int32_t> leftSoftkey{-6};
    static inline std::atomic<int32_t> rightSoftkey{-7};
    // Written during start-up only, before other threads exist.
    static inline std::string emuKeyMap;
    static inline std::string emuHandsetFont;  // empty: none named
    static inline std::atomic<bool> emuUsePCKeyboard{false};
    static inline std::atomic<bool> emuShowDebugInfo{false};
    static inline std::atomic<int32_t> emuMaxFPS{0};
    static inline std::atomic<bool> emuHasPointerEvents{false};
    // The last canvas constructed; the host paints and feeds it.
    static inline std::atomic<lcdui::Canvas*> canvas{nullptr};
    // The off-screen canvas image and its Graphics (start-up and rotation only).
    static inline std::shared_ptr<lcdui::Image> doubleBufferImg;
    static inline std::shared_ptr<lcdui::Graphics> doubleBufferGfx;
    // The pending serial call: one slot, replaced by a later call, taken as a unit.
    static inline std::atomic<std::shared_ptr<base::Runnable>> emuSerially;
    // The thread that last asked for a repaint (the game thread).
    static inline std::atomic<std::shared_ptr<base::ThreadToken>> MIDletThread;
    static inline std::atomic<bool> emuMIDletStarted{false};
    static inline std::atomic<bool> emuForceExit{false};
    static inline std::atomic<bool> emuCloseMIDletRequest{false};
    static inline std::atomic<bool> emuFullScreenEnabled{false};
    static inline std::atomic<bool> emuAlwaysOnTop{false};
    static inline std::atomic<bool> emuMakePaint{false};
    static inline std::atomic<bool> emuPaintRunning{false};
    static inline std::atomic<bool> emuMIDletPaused{false};
    static inline std::atomic<bool> emuRunOneTick{false};
    static inline std::atomic<bool> emuMakeScreenShot{false};
    static inline std::atomic<bool> emuEraseScreenRequest{false};
    static inline std::atomic<bool> emuPauseEventRunning{false};
    static inline std::atomic<int32_t> emuRepaintCount{0};
    static inline std::atomic<int32_t> lastMouseX{0};
    static inline std::atomic<int32_t> lastMouseY{0};
    static inline const std::array<platform::DisplayMode, 3> BEST_DISPLAY_MODES{
        platform::DisplayMode{800, 600, 32, 0}, platform::DisplayMode{800, 600, 16, 0},
        platform::DisplayMode{800, 600, 8, 0}};

    // --- the host object ---------------------------------------------------
    Emulator();
    ~Emulator() override = default;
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
    void makeMIDletRepaint();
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

    // --- gated debug output --------------------------------------------------
    static void println(std::u16string_view text);
    static void println(std::string_view text);
    static void printlnClassOpen(std::string_view name);
    // A line on the standard output outside the gate (banners, host reports).
    static void printLine(std::string_view text);

    // --- files and resources --------------------------------------------------
    // Bytes of the built-in archive entry; raises IOException when there is none.
    static Bytes loadResource(const std::string& name);
    // Bytes of a file on disk, or none ("Error leyendo: " + path on failure).
    static std::optional<Bytes> loadFileFromDisk(const std::string& path);
    // The working directory's file of that name when it exists, else the archive entry.
    static std::optional<Bytes> loadFile(const std::string& name);
    // Decoded picture of the file or archive entry after recolouring its
    // palette (no lists: unchanged), or none ("Error leyendo Imagen: " + name).
    static std::shared_ptr<platform::RasterImage> loadImage(const std::string& name);
    static std::shared_ptr<platform::RasterImage> loadImage(const std::string& name,
                                                            const IntList* from,
                                                            const IntList* to);
    // Decodes the bytes after recolouring them in place; none on failure
    // ("Error leyendo data Imagen").
    static std::shared_ptr<platform::RasterImage> loadImage(Bytes& png, const IntList* from,
                                                            const IntList* to);
    // Replaces the PLTE entries whose high nibbles match an element of from by
    // the same element of to, fixes the chunk's CRC and returns png.
    static Bytes& changePal(Bytes& png, const IntList* from, const IntList* to);
    // CRC-32 of PNG chunks over buf[offset, offset + length).
    static uint32_t crc_calc(std::span<const int8_t> buf, int32_t offset, int32_t length);
    // The CRC table, built on first use.
    static const std::array<uint32_t, 256>& crc_table();
    // Creates or replaces the file; "Error Grabando: " + name on failure.
    static void saveFile(const std::string& name, std::span<const int8_t> data);
    static void saveFile(const std::string& name, std::span<const int8_t> data, int32_t offset,
                         int32_t length);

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
