#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "base/Object.h"
#include "base/ThreadToken.h"
#include "emulator/core/DesktopServicesHook.h"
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
// polls is atomic.
class HostState {
  public:
    static constexpr int32_t KEY_NUM0 = 48, KEY_NUM1 = 49, KEY_NUM2 = 50, KEY_NUM3 = 51,
                             KEY_NUM4 = 52, KEY_NUM5 = 53, KEY_NUM6 = 54, KEY_NUM7 = 55,
                             KEY_NUM8 = 56, KEY_NUM9 = 57, KEY_STAR = 42, KEY_POUND = 35;
    static constexpr int32_t LEFT = 2, RIGHT = 5, DOWN = 6, FIRE = 8, GAME_A = 9, GAME_B = 10,
                             GAME_C = 11, GAME_D = 12;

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
    // The application once the host has finished constructing it (null
    // before). The window thread reaches the application only through this:
    // the profile's current MIDlet is published by the base constructor,
    // before the derived parts exist.
    static inline std::atomic<HostedApplication*> emuApplication{nullptr};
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
    // The host's repaint, installed by the host object; none without a host.
    static inline std::atomic<RepaintHook*> repaintHook{nullptr};
    // The host's window services for the game; none without a host.
    static inline std::atomic<DesktopServicesHook*> desktopServicesHook{nullptr};
};

}  // namespace host
