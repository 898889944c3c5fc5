#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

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

namespace core {

// What the host, the profile, the toolkit and the game signal to each other
// across threads while the application runs: the current canvas, the
// off-screen image, the serial call, the host's flags and hooks, and the host
// loop's wake (how the host is set up is HostConfiguration). Every flag that
// one thread writes and another reads is atomic; the host loop's flags are
// followed by hostLoopWake.notify().
class HostState {
  public:
    struct ProcessData {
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

    static constinit inline auto& canvas = base::ProcessState::of<ProcessData>().canvas;
    static constinit inline auto& doubleBufferImg =
        base::ProcessState::of<ProcessData>().doubleBufferImg;
    static constinit inline auto& doubleBufferGfx =
        base::ProcessState::of<ProcessData>().doubleBufferGfx;
    static constinit inline auto& emuSerially = base::ProcessState::of<ProcessData>().emuSerially;
    static constinit inline auto& MIDletThread = base::ProcessState::of<ProcessData>().MIDletThread;
    static constinit inline auto& emuApplication =
        base::ProcessState::of<ProcessData>().emuApplication;
    static constinit inline auto& emuMIDletStarted =
        base::ProcessState::of<ProcessData>().emuMIDletStarted;
    static constinit inline auto& emuForceExit = base::ProcessState::of<ProcessData>().emuForceExit;
    static constinit inline auto& emuCloseMIDletRequest =
        base::ProcessState::of<ProcessData>().emuCloseMIDletRequest;
    static constinit inline auto& emuFullScreenEnabled =
        base::ProcessState::of<ProcessData>().emuFullScreenEnabled;
    static constinit inline auto& emuAlwaysOnTop =
        base::ProcessState::of<ProcessData>().emuAlwaysOnTop;
    static constinit inline auto& emuMakePaint = base::ProcessState::of<ProcessData>().emuMakePaint;
    static constinit inline auto& emuPaintRunning =
        base::ProcessState::of<ProcessData>().emuPaintRunning;
    static constinit inline auto& serialCallWaitsForPaint =
        base::ProcessState::of<ProcessData>().serialCallWaitsForPaint;
    static constinit inline auto& emuMIDletPaused =
        base::ProcessState::of<ProcessData>().emuMIDletPaused;
    static constinit inline auto& emuRunOneTick =
        base::ProcessState::of<ProcessData>().emuRunOneTick;
    static constinit inline auto& emuMakeScreenShot =
        base::ProcessState::of<ProcessData>().emuMakeScreenShot;
    static constinit inline auto& emuEraseScreenRequest =
        base::ProcessState::of<ProcessData>().emuEraseScreenRequest;
    static constinit inline auto& emuPauseEventRunning =
        base::ProcessState::of<ProcessData>().emuPauseEventRunning;
    static constinit inline auto& emuRepaintCount =
        base::ProcessState::of<ProcessData>().emuRepaintCount;
    static constinit inline auto& lastMouseX = base::ProcessState::of<ProcessData>().lastMouseX;
    static constinit inline auto& lastMouseY = base::ProcessState::of<ProcessData>().lastMouseY;
    static constinit inline auto& repaintHook = base::ProcessState::of<ProcessData>().repaintHook;
    static constinit inline auto& desktopServicesHook =
        base::ProcessState::of<ProcessData>().desktopServicesHook;
    static constinit inline auto& hostLoopWake = base::ProcessState::of<ProcessData>().hostLoopWake;
};

}  // namespace core
