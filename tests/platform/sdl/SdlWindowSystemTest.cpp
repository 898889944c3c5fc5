// The SDL window system on a real display: the order of a new window's first
// events and frame, and work handed to the window thread while it presents.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "platform/raster/RasterImage.h"
#include "platform/sdl/SdlWindowSystem.h"
#include "tests/support/HangGuard.h"

namespace {

using platform::RasterImage;
using platform::SdlWindowSystem;

// Ends the process with 2 when a test's window thread never gets there.
void hangGuard() {
    std::thread([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(testsupport::hangGuardMs(5000)));
        std::_Exit(2);
    }).detach();
}

// A window shown with a frame pending: the focus it gets on appearing reaches
// the listener before the frame is presented (the host takes a focus change
// after the application has started for an interruption). Ends the process
// with 0 when the focus came first, with 1 when the frame did.
class FocusBeforeFirstFrame final : public platform::WindowListener {
  public:
    explicit FocusBeforeFirstFrame(SdlWindowSystem& windows) : m_windows(windows) {}

    void onWindowEvent(const platform::WindowEvent& event) override {
        if (event.type == platform::WindowEvent::Type::FocusGained) m_focused = true;
    }

    void onRepaint() override {
        m_windows.present(m_frame, 1, 1);
        std::_Exit(m_focused ? 0 : 1);
    }

  private:
    SdlWindowSystem& m_windows;
    RasterImage m_frame{64, 48, 0xFF336699};
    bool m_focused = false;
};

void openSmallWindow(SdlWindowSystem& windows) {
    platform::WindowSpec spec;
    spec.clientWidth = 64;
    spec.clientHeight = 48;
    spec.title = "window system test";
    windows.openWindow(spec);
    windows.setVisible(true);
    windows.requestRepaint();
}

TEST(SdlWindowSystemDeathTest, ANewWindowsFocusComesBeforeItsFirstFrame) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            SdlWindowSystem windows;
            openSmallWindow(windows);
            hangGuard();
            FocusBeforeFirstFrame listener(windows);
            windows.run(listener);
        },
        testing::ExitedWithCode(0), "");
}

// The first frame is presented from the loop; the window is then hidden and
// shown again with a frame pending, so the next repaint comes from SDL's event
// filter, for the events of the window coming back. During it another thread
// posts a task: the post must come back while the present is still under way,
// and the task must run after it. The process ends with 0 from the task, with
// 1 when the post waited for the present and with 2 when the task never ran.
class PostDuringFilterPresent final : public platform::WindowListener {
  public:
    explicit PostDuringFilterPresent(SdlWindowSystem& windows) : m_windows(windows) {}

    void onWindowEvent(const platform::WindowEvent&) override {}

    void onRepaint() override {
        m_windows.present(m_frame, 1, 1);
        if (++m_repaints == 1) {
            m_windows.requestRepaint();
            m_windows.setVisible(false);
            m_windows.setVisible(true);
            return;
        }
        if (m_repaints > 2) return;
        std::atomic<bool> posted{false};
        std::thread poster([&] {
            m_windows.runOnWindowThread([] { std::_Exit(0); });
            posted = true;
        });
        const auto deadline = std::chrono::steady_clock::now() +
                              std::chrono::milliseconds(testsupport::hangGuardMs(2000));
        while (!posted && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        if (!posted) {
            std::fprintf(stderr, "the post waited for the present\n");
            std::_Exit(1);
        }
        poster.join();
    }

  private:
    SdlWindowSystem& m_windows;
    RasterImage m_frame{64, 48, 0xFF336699};
    int m_repaints = 0;
};

TEST(SdlWindowSystemDeathTest, TaskPostedWhileTheEventFilterPresentsDoesNotWaitForIt) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            SdlWindowSystem windows;
            openSmallWindow(windows);
            hangGuard();
            PostDuringFilterPresent listener(windows);
            windows.run(listener);
        },
        testing::ExitedWithCode(0), "");
}

}  // namespace
