#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <thread>

namespace lcdui {
class Canvas;
}

namespace testapps {

// A test application's own game thread: it repaints the canvas, tells the
// frame's number (from 1) and pauses, until stopped, as the toolkit's main
// loop does for a game.
class RepaintLoop {
  public:
    RepaintLoop() = default;
    RepaintLoop(const RepaintLoop&) = delete;
    RepaintLoop& operator=(const RepaintLoop&) = delete;
    ~RepaintLoop() { stop(); }

    bool running() const { return m_thread.joinable(); }
    void start(lcdui::Canvas& canvas, int32_t pauseMillis,
               std::function<void(int64_t frame)> afterFrame = {});
    // Waits for the thread; nothing when it never started.
    void stop();

  private:
    std::thread m_thread;
    std::atomic<bool> m_stop{false};
};

}  // namespace testapps
