#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/raster/RasterImage.h"
#include "platform/window/WindowEvent.h"

namespace platform {

// What the window thread calls back into: input and window events, and the
// moment a requested repaint may present.
class WindowListener {
public:
    virtual ~WindowListener() = default;
    virtual void onWindowEvent(const WindowEvent& event) = 0;
    // Answers requestRepaint() on the window thread.
    virtual void onRepaint() = 0;
};

struct WindowSpec {
    int32_t clientWidth = 0;
    int32_t clientHeight = 0;
    bool fullScreen = false;
    bool alwaysOnTop = false;
    std::string title;  // UTF-8
};

// The window system: one per process. The thread that calls run() becomes the
// window thread; everything that touches the window happens there.
class WindowSystem {
public:
    virtual ~WindowSystem() = default;

    // Pumps events, answers repaint requests and runs queued tasks until the
    // process ends.
    virtual void run(WindowListener& listener) = 0;
    // Runs the task on the window thread and waits for it; runs it at once when
    // called on the window thread. A failure of the task reaches the caller.
    virtual void runOnWindowThreadAndWait(const std::function<void()>& task) = 0;
    // Asks the window thread to call onRepaint() soon. Any thread.
    virtual void requestRepaint() = 0;
    virtual bool isWindowThread() const = 0;

    // Window operations, on the window thread (or before run() starts).
    virtual void openWindow(const WindowSpec& spec) = 0;
    virtual void closeWindow() = 0;
    virtual bool hasWindow() const = 0;
    virtual void setTitle(const std::string& title) = 0;
    // Shows the frame scaled by an integer zoom, nearest-neighbour, at the
    // client area's top-left corner.
    virtual void present(const RasterImage& frame, int32_t zoom) = 0;
};

// The process's window system, chosen once at start-up.
WindowSystem& windowSystem();
void installWindowSystem(std::unique_ptr<WindowSystem> system);
bool hasWindowSystem();

}  // namespace platform
