#include <future>
#include <thread>
#include <vector>

#include "base/Clock.h"
#include "base/Errors.h"
#include "emulator/core/HostConfiguration.h"
#include "emulator/core/HostState.h"
#include "emulator/profile/lcdui/Graphics.h"
#include "tests/emulator/host/HostFixture.h"
#include "tests/support/HangGuard.h"

namespace hosttest {
namespace {

using core::HostConfiguration;
using core::HostState;

// The canvas as the window shows it: every presented frame is recorded at
// window size, so a zoomed pixel is checked where the window shows it.
class Presentation : public HostTest, public testing::WithParamInterface<int32_t> {};

TEST_P(Presentation, ShowsEveryCanvasPixelAsAZoomBlock) {
    const int32_t zoom = GetParam();
    HostConfiguration::canvasZoom = zoom;
    RecordingCanvas canvas;
    canvas.painter = [](lcdui::Graphics& g) {
        g.setColor(0x000000);
        g.fillRect(0, 0, 8, 6);
        g.setColor(0xFFFFFF);
        g.fillRect(0, 0, 1, 1);  // top-left corner
        g.setColor(0xFF0000);
        g.fillRect(7, 5, 1, 1);  // bottom-right corner
        g.setColor(0x00FF00);
        g.fillRect(3, 2, 1, 1);
    };
    const size_t before = windows().presentedFrames().size();
    canvas.repaint();
    auto frames = framesSince(before);
    ASSERT_EQ(frames.size(), 1u);
    const platform::RasterImage& shown = frames[0].image;
    ASSERT_EQ(shown.width(), 8 * zoom);
    ASSERT_EQ(shown.height(), 6 * zoom);
    for (int32_t y = 0; y < shown.height(); ++y) {
        for (int32_t x = 0; x < shown.width(); ++x) {
            const int32_t cx = x / zoom, cy = y / zoom;
            uint32_t expected = 0xFF000000;
            if (cx == 0 && cy == 0) expected = 0xFFFFFFFF;
            if (cx == 7 && cy == 5) expected = 0xFFFF0000;
            if (cx == 3 && cy == 2) expected = 0xFF00FF00;
            ASSERT_EQ(shown.pixel(x, y) | 0xFF000000, expected) << "window pixel " << x << "," << y;
        }
    }
    if (zoom == 2) {
        // Rows were doubled into the intermediate, columns by the window.
        EXPECT_EQ(frames[0].scaleX, 2);
        EXPECT_EQ(frames[0].scaleY, 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Zooms, Presentation, testing::Values(1, 2, 3, 5));

TEST_F(HostTest, RepaintPaintsTheLastCanvasConstructed) {
    RecordingCanvas first;
    RecordingCanvas second;
    second.color = 0x00FF00;
    const size_t before = windows().presentedFrames().size();
    first.repaint();
    auto frames = framesSince(before);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].image.pixel(4, 3) & 0xFFFFFF, 0x00FF00u);
}

TEST_F(HostTest, RepaintWithoutCanvasPresentsNothing) {
    HostState::canvas = nullptr;
    const size_t before = windows().presentedCount();
    const int32_t count = HostState::emuRepaintCount;
    emulator().makeMIDletRepaint();
    EXPECT_EQ(windows().presentedCount(), before);
    EXPECT_EQ(HostState::emuRepaintCount, count + 1);
    EXPECT_FALSE(HostState::emuPaintRunning);
}

TEST_F(HostTest, EraseShowsTheEraseColourBeforeTheFrame) {
    RecordingCanvas canvas;
    HostState::emuEraseScreenRequest = true;
    const size_t before = windows().presentedFrames().size();
    canvas.repaint();
    auto frames = framesSince(before);
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0].image.pixel(0, 0) & 0xFFFFFF, 0xF5B9AFu);
    EXPECT_EQ(frames[0].image.pixel(7, 5) & 0xFFFFFF, 0xF5B9AFu);
    EXPECT_EQ(frames[1].image.pixel(0, 0) & 0xFFFFFF, 0x123456u);
    EXPECT_FALSE(HostState::emuEraseScreenRequest);
}

TEST_F(HostTest, IncomingCallTurnsTheWindowGreyUntilItEnds) {
    HostConfiguration::emuUsePCKeyboard = false;
    RecordingCanvas canvas;
    const size_t before = windows().presentedFrames().size();
    sendKey('I', true);
    drain();  // the repaint request is answered after the event
    auto frames = framesSince(before);
    ASSERT_EQ(frames.size(), 1u);  // presented at once, nobody waiting
    EXPECT_EQ(frames[0].image.pixel(2, 2), 0xFFAAAAAAu);
    canvas.repaint();  // every presentation during the call is grey
    EXPECT_EQ(framesSince(before).back().image.pixel(2, 2), 0xFFAAAAAAu);
    sendKey('I', false);
    canvas.repaint();
    EXPECT_EQ(framesSince(before).back().image.pixel(2, 2) & 0xFFFFFF, 0x123456u);
    EXPECT_EQ(canvas.log, (Log{"hide", "show"}));
}

TEST_F(HostTest, PauseHoldsTheGameThreadAndStepReleasesOneRepaint) {
    RecordingCanvas canvas;
    HostState::emuMIDletPaused = true;
    auto repaint = [&] { return std::async(std::launch::async, [&] { canvas.repaint(); }); };
    auto first = repaint();
    EXPECT_EQ(first.wait_for(std::chrono::milliseconds(200)), std::future_status::timeout);
    HostState::emuRunOneTick = true;
    EXPECT_EQ(first.wait_for(testsupport::hangGuard(std::chrono::seconds(5))),
              std::future_status::ready);
    EXPECT_FALSE(HostState::emuRunOneTick);
    auto second = repaint();
    EXPECT_EQ(second.wait_for(std::chrono::milliseconds(200)), std::future_status::timeout);
    HostState::emuMIDletPaused = false;
    EXPECT_EQ(second.wait_for(testsupport::hangGuard(std::chrono::seconds(5))),
              std::future_status::ready);
}

TEST_F(HostTest, FrameCapSpacesRepaints) {
    RecordingCanvas canvas;
    windows().setKeepFrames(false);
    HostConfiguration::emuMaxFPS = 20;  // 50 ms a frame
    // The cap on a clock of the test's own; the real one again afterwards.
    int64_t now = 1000;
    std::vector<int64_t> sleeps;
    struct RealCapAfterwards {
        ~RealCapAfterwards() { emulator().presenter().frameCap = host::FrameCap(); }
    } restore;
    emulator().presenter().frameCap = host::FrameCap([&now] { return now; },
                                                     [&](int64_t millis) {
                                                         sleeps.push_back(millis);
                                                         now += millis;
                                                     });
    canvas.repaint();  // first capped frame only sets the mark
    now += 10;
    canvas.repaint();  // early: sleeps the rest of its 50 ms
    now += 70;
    canvas.repaint();  // late: goes on at once
    EXPECT_EQ(sleeps, (std::vector<int64_t>{40}));
}

TEST_F(HostTest, ResizeHoldsTheGameThreadAtItsNextRepaint) {
    RecordingCanvas canvas;
    std::promise<void> painted;
    canvas.painter = [&](lcdui::Graphics&) { painted.set_value(); };
    std::future<void> repaint;
    {
        host::FrameHandOff::Hold hold(emulator().presenter().frameHandOff);
        repaint = std::async(std::launch::async, [&] { canvas.repaint(); });
        EXPECT_EQ(painted.get_future().wait_for(std::chrono::milliseconds(150)),
                  std::future_status::timeout);
        EXPECT_TRUE(emulator().presenter().frameHandOff.isParked());
        // The window thread still presents while the game thread is held.
        drain();
    }
    EXPECT_EQ(repaint.wait_for(testsupport::hangGuard(std::chrono::seconds(5))),
              std::future_status::ready);
}

// On the window thread a present is made at once: waiting for the window
// thread there would wait for itself.
TEST_F(HostTest, ForceRenderOnTheWindowThreadPresentsAtOnce) {
    const size_t before = windows().presentedCount();
    auto rendered = std::async(std::launch::async, [&] {
        windows().runOnWindowThreadAndWait([&] { emulator().forceRender(); });
    });
    ASSERT_EQ(rendered.wait_for(testsupport::hangGuard(std::chrono::seconds(5))),
              std::future_status::ready)
        << "the window thread waited for itself";
    EXPECT_EQ(windows().presentedCount(), before + 1);
    EXPECT_FALSE(HostState::emuMakePaint);
}

// A poller in the manner of the host loop serves serial calls every
// millisecond while a real repaint runs: a task queued at the start of the
// paint runs only after the paint, once.
TEST_F(HostTest, ASerialTaskQueuedDuringAPaintRunsAfterIt) {
    struct Task final : base::Runnable {
        std::atomic<int> runs{0};
        std::atomic<bool> ranBeforePaintEnded{false};
        std::atomic<bool>* paintEnded = nullptr;
        void run() override {
            if (!*paintEnded) ranBeforePaintEnded = true;
            ++runs;
        }
    };
    std::atomic<bool> paintEnded{false};
    auto task = std::make_shared<Task>();
    task->paintEnded = &paintEnded;
    RecordingCanvas canvas;
    canvas.painter = [&](lcdui::Graphics&) {
        HostState::emuSerially.store(task);
        base::sleepMillis(30);  // several passes of the poller
        paintEnded = true;
    };
    std::atomic<bool> stop{false};
    std::thread poller([&] {
        while (!stop) {
            emulator().serveSerialCall();
            base::sleepMillis(1);
        }
    });
    canvas.repaint();
    for (int i = 0; i < 500 && task->runs == 0; ++i) base::sleepMillis(2);
    stop = true;
    poller.join();
    EXPECT_EQ(task->runs, 1);
    EXPECT_FALSE(task->ranBeforePaintEnded);
}

// The window closes while the game thread waits for a present the window
// thread will never make, and the application's destroyApp waits for the
// game thread to end: the close lets the game thread go.
TEST_F(HostTest, ClosingEndsAGameThreadWaitingForAPresent) {
    RecordingCanvas canvas;
    std::promise<void> painted;
    canvas.painter = [&](lcdui::Graphics&) { painted.set_value(); };
    std::atomic<bool> ended{false};
    std::thread game;
    class JoiningMIDlet final : public RecordingMIDlet {
      public:
        std::thread* game = nullptr;
        void destroyApp(bool) override {
            log.push_back("destroy");
            game->join();
        }
    } app;
    app.game = &game;
    auto closed = std::async(std::launch::async, [&] {
        windows().runOnWindowThreadAndWait([&] {
            game = std::thread([&] {
                try {
                    canvas.repaint();
                } catch (const base::ThreadExit&) {
                    ended = true;
                }
            });
            painted.get_future().wait();
            // The game thread is on its way into the hand-over; the present
            // it asks for can only come after this task.
            emulator().windowClosing();
        });
    });
    ASSERT_EQ(closed.wait_for(testsupport::hangGuard(std::chrono::seconds(5))),
              std::future_status::ready)
        << "the close hung";
    closed.get();
    EXPECT_TRUE(ended);
    EXPECT_EQ(app.log, (Log{"destroy"}));
    EXPECT_TRUE(HostState::emuForceExit.exchange(false));
}

}  // namespace
}  // namespace hosttest
