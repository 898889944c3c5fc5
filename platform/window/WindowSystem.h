#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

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

struct DisplayMode {
    int32_t width = 0;
    int32_t height = 0;
    int32_t bitDepth = 0;
    int32_t refreshRate = 0;  // 0: any
};

struct WindowSpec {
    int32_t clientWidth = 0;
    int32_t clientHeight = 0;
    bool fullScreen = false;
    bool alwaysOnTop = false;
    std::string title;  // UTF-8
    // Full screen only: the display mode to switch to; none keeps the current one.
    std::optional<DisplayMode> displayMode;
};

// A mouse cursor made by the window system.
class Cursor {
  public:
    virtual ~Cursor() = default;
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
    // called on the window thread. A failure of the task reaches the caller;
    // once the window thread has stopped, the call fails with
    // IllegalStateException instead of waiting.
    virtual void runOnWindowThreadAndWait(const std::function<void()>& task) = 0;
    // Queues the task for the window thread without waiting (at once on it).
    virtual void runOnWindowThread(std::function<void()> task) = 0;
    // Asks the window thread to call onRepaint() soon. Any thread.
    virtual void requestRepaint() = 0;
    virtual bool isWindowThread() const = 0;

    // Window operations, on the window thread (or before run() starts).
    virtual void openWindow(const WindowSpec& spec) = 0;
    virtual void closeWindow() = 0;
    virtual bool hasWindow() const = 0;
    virtual void setTitle(const std::string& title) = 0;
    virtual void setAlwaysOnTop(bool onTop) = 0;
    // An information dialog over the window; returns once it is dismissed.
    virtual void showMessage(const std::string& title, const std::string& text) = 0;
    virtual void setIcon(const RasterImage& icon) = 0;
    // Places the framed window's client area at (x, y) in screen coordinates
    // with the given size.
    virtual void setClientBounds(int32_t x, int32_t y, int32_t width, int32_t height) = 0;
    virtual void setVisible(bool visible) = 0;
    // Size of the screen the window is on, in pixels.
    virtual DisplayMode currentDisplayMode() const = 0;
    // The display's modes in the window system's order; empty when the display
    // cannot change modes.
    virtual std::vector<DisplayMode> displayModes() const = 0;
    // Puts the desktop's display mode back if full screen changed it. Any
    // thread; called on the way out of the process.
    virtual void restoreDisplayMode() = 0;

    virtual std::shared_ptr<Cursor> defaultCursor() = 0;
    virtual std::shared_ptr<Cursor> createCursor(const RasterImage& picture, int32_t hotX,
                                                 int32_t hotY) = 0;
    virtual void setCursor(const std::shared_ptr<Cursor>& cursor) = 0;

    // Shows the frame at the client area's top-left corner, every pixel
    // repeated scaleX times across and scaleY times down (nearest neighbour).
    virtual void present(const RasterImage& frame, int32_t scaleX, int32_t scaleY) = 0;
};

// The process's window system, chosen at start-up by whoever owns it (the
// executable's services, a test's fixture); nullptr takes it down again.
// Only the pointer lives in the process state, so a reset forgets it without
// taking the owner's object down.
WindowSystem& windowSystem();
void installWindowSystem(WindowSystem* system);
bool hasWindowSystem();

}  // namespace platform
