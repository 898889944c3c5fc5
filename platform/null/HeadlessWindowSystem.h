#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/window/WindowSystem.h"

namespace platform {

// A window system without a display: it keeps the window's state, delivers
// scripted events and records every presented frame, so the host's window
// thread can run in tests and on machines without a screen.
class HeadlessWindowSystem final : public WindowSystem {
public:
    struct PresentedFrame {
        RasterImage image;  // the client area as it was shown
        int32_t zoom;
    };

    void run(WindowListener& listener) override;
    void runOnWindowThreadAndWait(const std::function<void()>& task) override;
    void requestRepaint() override;
    bool isWindowThread() const override;

    void openWindow(const WindowSpec& spec) override;
    void closeWindow() override;
    bool hasWindow() const override;
    void setTitle(const std::string& title) override;
    void present(const RasterImage& frame, int32_t zoom) override;

    // Test side: queue an event for the window thread; stop the loop.
    void postEvent(const WindowEvent& event);
    void stop();
    // Snapshots, safe from any thread.
    WindowSpec windowSpec() const;
    size_t presentedCount() const;
    std::vector<PresentedFrame> presentedFrames() const;
    // When set, frames are counted but not copied (long runs).
    void setKeepFrames(bool keep);

private:
    mutable std::mutex m_lock;
    std::condition_variable m_wake;
    std::deque<std::function<void(WindowListener&)>> m_queue;
    bool m_repaintRequested = false;
    bool m_stopped = false;
    std::thread::id m_windowThread;
    bool m_hasWindow = false;
    WindowSpec m_spec;
    bool m_keepFrames = true;
    size_t m_presentedCount = 0;
    std::vector<PresentedFrame> m_frames;
};

}  // namespace platform
