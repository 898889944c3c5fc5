/*
 * Wraps another window system, passes the calls on unchanged and measures one of them: the wall
 * time spent inside present() goes into a running total. Installed as the platform's window
 * system, it sees the frames presented through that interface, while a present() the inner system
 * makes on itself bypasses it. A benchmark reads the total before and after its loop and divides
 * the difference by the number of frames.
 */
#pragma once

#include <atomic>
#include <chrono>
#include <memory>

#include "platform/window/WindowSystem.h"

namespace bench {

// Forwards to a real window system and adds up the time its present() takes,
// so a benchmark can take the backend's share out of a round trip.
class TimedWindowSystem final : public platform::WindowSystem {
  public:
    // Takes ownership of the wrapped system. The forwarding methods call it without a null test,
    // so inner must not be null.
    explicit TimedWindowSystem(std::unique_ptr<platform::WindowSystem> inner)
        : m_inner(std::move(inner)) {}

    // Only ever grows, so a reader subtracts an earlier value: 5,000,000 before and 9,000,000
    // after 4 frames makes 1,000,000 ns a frame. It is atomic because present() can run on the
    // window thread while a benchmark thread reads it.
    std::atomic<int64_t> presentNanos{0};

    void run(platform::WindowListener& l) override { m_inner->run(l); }
    void runOnWindowThreadAndWait(const std::function<void()>& t) override {
        m_inner->runOnWindowThreadAndWait(t);
    }
    void runOnWindowThread(std::function<void()> t) override {
        m_inner->runOnWindowThread(std::move(t));
    }
    void requestRepaint() override { m_inner->requestRepaint(); }
    bool isWindowThread() const override { return m_inner->isWindowThread(); }
    void openWindow(const platform::WindowSpec& s) override { m_inner->openWindow(s); }
    void closeWindow() override { m_inner->closeWindow(); }
    bool hasWindow() const override { return m_inner->hasWindow(); }
    void setTitle(const std::string& t) override { m_inner->setTitle(t); }
    void setAlwaysOnTop(bool onTop) override { m_inner->setAlwaysOnTop(onTop); }
    void showMessage(const std::string& title, const std::string& text) override {
        m_inner->showMessage(title, text);
    }
    void setIcon(const platform::RasterImage& i) override { m_inner->setIcon(i); }
    void setClientBounds(int32_t x, int32_t y, int32_t w, int32_t h) override {
        m_inner->setClientBounds(x, y, w, h);
    }
    void setVisible(bool v) override { m_inner->setVisible(v); }
    platform::DisplayMode currentDisplayMode() const override {
        return m_inner->currentDisplayMode();
    }
    std::vector<platform::DisplayMode> displayModes() const override {
        return m_inner->displayModes();
    }
    void restoreDisplayMode() override { m_inner->restoreDisplayMode(); }
    std::shared_ptr<platform::Cursor> defaultCursor() override { return m_inner->defaultCursor(); }
    std::shared_ptr<platform::Cursor> createCursor(const platform::RasterImage& p, int32_t x,
                                                   int32_t y) override {
        return m_inner->createCursor(p, x, y);
    }
    void setCursor(const std::shared_ptr<platform::Cursor>& c) override { m_inner->setCursor(c); }
    void present(const platform::RasterImage& frame, int32_t sx, int32_t sy) override {
        const auto start = std::chrono::steady_clock::now();
        m_inner->present(frame, sx, sy);
        // Added after the inner call has returned, so a present() that throws adds nothing.
        presentNanos += std::chrono::duration_cast<std::chrono::nanoseconds>(
                            std::chrono::steady_clock::now() - start)
                            .count();
    }

  private:
    std::unique_ptr<platform::WindowSystem> m_inner;
};

}  // namespace bench
