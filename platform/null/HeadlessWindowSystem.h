#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/window/WindowSystem.h"
#include "platform/window/WindowTaskQueue.h"

namespace platform {

// A window system without a display: it keeps the window's state, delivers
// scripted events and records every presented frame, so the host's window
// thread can run in tests and on machines without a screen.
class HeadlessWindowSystem final : public WindowSystem {
  public:
    struct PresentedFrame {
        RasterImage image;  // the client area as it was shown
        int32_t scaleX;
        int32_t scaleY;
    };
    // A cursor that remembers what it was made from.
    struct HeadlessCursor final : Cursor {
        bool isDefault = false;
        int32_t width = 0, height = 0, hotX = 0, hotY = 0;
        bool transparent = true;  // every pixel has alpha 0
    };
    struct Bounds {
        int32_t x = 0, y = 0, width = 0, height = 0;
    };

    void run(WindowListener& listener) override;
    void runOnWindowThreadAndWait(const std::function<void()>& task) override;
    void runOnWindowThread(std::function<void()> task) override;
    void requestRepaint() override;
    bool isWindowThread() const override;

    void openWindow(const WindowSpec& spec) override;
    void closeWindow() override;
    bool hasWindow() const override;
    void setTitle(const std::string& title) override;
    void setAlwaysOnTop(bool onTop) override;
    void showMessage(const std::string& title, const std::string& text) override;
    void setIcon(const RasterImage& icon) override;
    void setClientBounds(int32_t x, int32_t y, int32_t width, int32_t height) override;
    void setVisible(bool visible) override;
    DisplayMode currentDisplayMode() const override;
    std::vector<DisplayMode> displayModes() const override;
    void restoreDisplayMode() override;
    std::shared_ptr<Cursor> defaultCursor() override;
    std::shared_ptr<Cursor> createCursor(const RasterImage& picture, int32_t hotX,
                                         int32_t hotY) override;
    void setCursor(const std::shared_ptr<Cursor>& cursor) override;
    void present(const RasterImage& frame, int32_t scaleX, int32_t scaleY) override;

    // Test side: queue an event for the window thread; stop the loop.
    void postEvent(const WindowEvent& event);
    void stop();
    // Snapshots, safe from any thread.
    WindowSpec windowSpec() const;
    // The dialogs shown so far, as title and text.
    std::vector<std::pair<std::string, std::string>> messages() const;
    Bounds clientBounds() const;
    bool isVisible() const;
    std::shared_ptr<HeadlessCursor> currentCursor() const;
    std::optional<RasterImage> icon() const;
    // The display the window system pretends to have.
    void setDisplay(const DisplayMode& current, std::vector<DisplayMode> modes);
    size_t presentedCount() const;
    std::vector<PresentedFrame> presentedFrames() const;
    // When set, frames are counted but not copied (long runs).
    void setKeepFrames(bool keep);

  private:
    void wake();

    mutable std::mutex m_lock;
    std::condition_variable m_wake;
    bool m_repaintRequested = false;
    bool m_stopped = false;
    std::atomic<WindowListener*> m_listener{nullptr};
    bool m_hasWindow = false;
    WindowSpec m_spec;
    std::vector<std::pair<std::string, std::string>> m_messages;
    Bounds m_bounds;
    bool m_visible = false;
    std::shared_ptr<HeadlessCursor> m_defaultCursor = std::make_shared<HeadlessCursor>();
    std::shared_ptr<HeadlessCursor> m_cursor;
    std::optional<RasterImage> m_icon;
    DisplayMode m_display{1024, 768, 32, 0};
    std::vector<DisplayMode> m_modes{{1024, 768, 32, 0}};
    bool m_keepFrames = true;
    size_t m_presentedCount = 0;
    std::vector<PresentedFrame> m_frames;
    // Last: it is shut down first, while the state its tasks use still lives.
    WindowTaskQueue m_tasks{[this] { wake(); }};
};

}  // namespace platform
