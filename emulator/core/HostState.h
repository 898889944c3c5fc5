#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "base/Object.h"
#include "base/ProcessState.h"
#include "base/ThreadToken.h"
#include "emulator/core/DesktopServicesHook.h"
#include "emulator/core/HostLoopWake.h"
#include "emulator/core/HostedApplication.h"
#include "emulator/core/RepaintHook.h"

namespace lcdui {
class Canvas;
class Image;
class Graphics;
}  // namespace lcdui

namespace host {

// The process-wide state the launchers fill and the host, the profile, the
// toolkit and the game read. Every flag that one thread writes and another
// reads is atomic; the host loop's flags are followed by hostLoopWake.notify().
class HostState {
  public:
    static constexpr int32_t KEY_NUM0 = 48, KEY_NUM1 = 49, KEY_NUM2 = 50, KEY_NUM3 = 51,
                             KEY_NUM4 = 52, KEY_NUM5 = 53, KEY_NUM6 = 54, KEY_NUM7 = 55,
                             KEY_NUM8 = 56, KEY_NUM9 = 57, KEY_STAR = 42, KEY_POUND = 35;
    static constexpr int32_t LEFT = 2, RIGHT = 5, DOWN = 6, FIRE = 8, GAME_A = 9, GAME_B = 10,
                             GAME_C = 11, GAME_D = 12;

    // Everything HostState keeps for the process, in one place (base::ProcessState).
    struct ProcessData {
        std::atomic<int32_t> canvasWidth{800};
        std::atomic<int32_t> canvasHeight{600};
        std::atomic<int32_t> canvasZoom{2};
        std::atomic<int32_t> keypadUp{-1};
        std::atomic<int32_t> keypadDown{-2};
        std::atomic<int32_t> keypadLeft{-3};
        std::atomic<int32_t> keypadRight{-4};
        std::atomic<int32_t> keypadOk{-5};
        std::atomic<int32_t> leftSoftkey{-6};
        std::atomic<int32_t> rightSoftkey{-7};
        // Written during start-up only, before other threads exist.
        std::string emuKeyMap;
        std::string emuHandsetFont;  // empty: none named
        std::atomic<bool> emuUsePCKeyboard{false};
        std::atomic<bool> emuShowDebugInfo{false};
        std::atomic<int32_t> emuMaxFPS{0};
        std::atomic<bool> emuHasPointerEvents{false};
        // The last canvas constructed; the host paints and feeds it.
        std::atomic<lcdui::Canvas*> canvas{nullptr};
        // The off-screen canvas image and its Graphics (start-up and rotation only).
        std::shared_ptr<lcdui::Image> doubleBufferImg;
        std::shared_ptr<lcdui::Graphics> doubleBufferGfx;
        // The pending serial call: one slot, replaced by a later call, taken as a unit.
        std::atomic<std::shared_ptr<base::Runnable>> emuSerially;
        // The thread that last asked for a repaint (the game thread).
        std::atomic<std::shared_ptr<base::ThreadToken>> MIDletThread;
        // The application once the host has finished constructing it (null
        // before). The window thread reaches the application only through this:
        // the profile's current MIDlet is published by the base constructor,
        // before the derived parts exist.
        std::atomic<HostedApplication*> emuApplication{nullptr};
        std::atomic<bool> emuMIDletStarted{false};
        std::atomic<bool> emuForceExit{false};
        std::atomic<bool> emuCloseMIDletRequest{false};
        std::atomic<bool> emuFullScreenEnabled{false};
        std::atomic<bool> emuAlwaysOnTop{false};
        std::atomic<bool> emuMakePaint{false};
        std::atomic<bool> emuPaintRunning{false};
        // Raised by the host loop when a serial call waits for a paint to
        // end; that paint's end takes it and wakes the loop.
        std::atomic<bool> serialCallWaitsForPaint{false};
        std::atomic<bool> emuMIDletPaused{false};
        std::atomic<bool> emuRunOneTick{false};
        std::atomic<bool> emuMakeScreenShot{false};
        std::atomic<bool> emuEraseScreenRequest{false};
        std::atomic<bool> emuPauseEventRunning{false};
        std::atomic<int32_t> emuRepaintCount{0};
        std::atomic<int32_t> lastMouseX{0};
        std::atomic<int32_t> lastMouseY{0};
        // The host's repaint, installed by the host object; none without a host.
        std::atomic<RepaintHook*> repaintHook{nullptr};
        // The host's window services for the game; none without a host.
        std::atomic<DesktopServicesHook*> desktopServicesHook{nullptr};
        // Woken by whoever raises emuForceExit, emuSerially or a screen-mode
        // switch, and by a paint's end while a serial call waits for it.
        HostLoopWake hostLoopWake;
    };
    static ProcessData& processData() { return base::ProcessState::of<ProcessData>(); }

    static inline auto& canvasWidth = processData().canvasWidth;
    static inline auto& canvasHeight = processData().canvasHeight;
    static inline auto& canvasZoom = processData().canvasZoom;
    static inline auto& keypadUp = processData().keypadUp;
    static inline auto& keypadDown = processData().keypadDown;
    static inline auto& keypadLeft = processData().keypadLeft;
    static inline auto& keypadRight = processData().keypadRight;
    static inline auto& keypadOk = processData().keypadOk;
    static inline auto& leftSoftkey = processData().leftSoftkey;
    static inline auto& rightSoftkey = processData().rightSoftkey;
    static inline auto& emuKeyMap = processData().emuKeyMap;
    static inline auto& emuHandsetFont = processData().emuHandsetFont;
    static inline auto& emuUsePCKeyboard = processData().emuUsePCKeyboard;
    static inline auto& emuShowDebugInfo = processData().emuShowDebugInfo;
    static inline auto& emuMaxFPS = processData().emuMaxFPS;
    static inline auto& emuHasPointerEvents = processData().emuHasPointerEvents;
    static inline auto& canvas = processData().canvas;
    static inline auto& doubleBufferImg = processData().doubleBufferImg;
    static inline auto& doubleBufferGfx = processData().doubleBufferGfx;
    static inline auto& emuSerially = processData().emuSerially;
    static inline auto& MIDletThread = processData().MIDletThread;
    static inline auto& emuApplication = processData().emuApplication;
    static inline auto& emuMIDletStarted = processData().emuMIDletStarted;
    static inline auto& emuForceExit = processData().emuForceExit;
    static inline auto& emuCloseMIDletRequest = processData().emuCloseMIDletRequest;
    static inline auto& emuFullScreenEnabled = processData().emuFullScreenEnabled;
    static inline auto& emuAlwaysOnTop = processData().emuAlwaysOnTop;
    static inline auto& emuMakePaint = processData().emuMakePaint;
    static inline auto& emuPaintRunning = processData().emuPaintRunning;
    static inline auto& serialCallWaitsForPaint = processData().serialCallWaitsForPaint;
    static inline auto& emuMIDletPaused = processData().emuMIDletPaused;
    static inline auto& emuRunOneTick = processData().emuRunOneTick;
    static inline auto& emuMakeScreenShot = processData().emuMakeScreenShot;
    static inline auto& emuEraseScreenRequest = processData().emuEraseScreenRequest;
    static inline auto& emuPauseEventRunning = processData().emuPauseEventRunning;
    static inline auto& emuRepaintCount = processData().emuRepaintCount;
    static inline auto& lastMouseX = processData().lastMouseX;
    static inline auto& lastMouseY = processData().lastMouseY;
    static inline auto& repaintHook = processData().repaintHook;
    static inline auto& desktopServicesHook = processData().desktopServicesHook;
    static inline auto& hostLoopWake = processData().hostLoopWake;
};

}  // namespace host
