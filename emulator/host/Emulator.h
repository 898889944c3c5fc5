#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Object.h"
#include "base/ThreadToken.h"
#include "emulator/host/HostedApplication.h"
#include "platform/window/WindowSystem.h"

namespace lcdui {
class Canvas;
class Image;
class Graphics;
}  // namespace lcdui

namespace host {

using Bytes = std::vector<int8_t>;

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

    void setupWindow(bool full);
    void setdownWindow();
    void loadSettings();
    void saveSettings();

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

private:
    // Runs one pass of the host loop; false when the loop is to end.
    bool hostLoopPass();
    void runSerialCall();
    [[noreturn]] void exitHost();

    std::unique_ptr<base::Object> m_application;
};

}  // namespace host
