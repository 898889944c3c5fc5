// The loading bar's fill stays inside its frame at every position, and its
// thread ends on a stop however soon the stop comes.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>

#include "emulator/profile/lcdui/Graphics.h"
#include "emulator/profile/lcdui/Image.h"
#include "platform/raster/RasterImage.h"
#include "tests/support/HangGuard.h"
#include "toolkit/GameMIDlet.h"

namespace {

using toolkit::GameMIDlet;

constexpr uint32_t FILL = 0xFFC52A99u;  // (197, 42, 153)

TEST(LoadingBarTest, TheFillGrowsInsideTheFrame) {
    // drawLoadingBar gets the screen size and the bar's position from static fields, not as
    // arguments, so they must be set before it is called.
    GameMIDlet::sm_screenWidth = 800;
    GameMIDlet::sm_screenHeight = 600;
    auto frame = lcdui::Image::createImage(800, 600);
    int32_t previous = -1;
    for (int32_t position = 0; position < 12; ++position) {
        GameMIDlet::sm_currentBarLocation = position;
        auto g = frame->getGraphics();
        GameMIDlet::drawLoadingBar(*g);
        // Stays -1 if a position shows no fill at all, which is accepted as long as no earlier
        // position had some.
        int32_t right = -1;
        for (int32_t y = 0; y < 600; ++y) {
            for (int32_t x = 0; x < 800; ++x) {
                if (frame->buffImage->pixel(x, y) != FILL) continue;
                // Leaves columns 11 to 789 and rows 296 to 304 for the fill, so a pixel on the
                // frame itself already fails.
                EXPECT_TRUE(x > 10 && x < 790 && y > 295 && y < 305)
                    << "position " << position << " fill at " << x << "," << y;
                right = std::max(right, x);
            }
        }
        EXPECT_GE(right, previous) << position;
        previous = right;
        EXPECT_EQ(0xFFFFFFFFu, frame->buffImage->pixel(790, 300)) << "the frame's right side";
    }
    // 789 is the last column before the frame's right side at 790, so the full bar leaves no gap.
    EXPECT_EQ(789, previous) << "the last positions fill the frame";
}

TEST(LoadingBarTest, AStopRightAfterTheStartEndsTheThread) {
    // Without an application the thread only steps the bar and sleeps.
    ASSERT_EQ(nullptr, GameMIDlet::getGameMidlet());
    std::atomic<bool> giveUp{false}, upOnReturn{true};
    auto cycles = std::async(std::launch::async, [&] {
        for (int i = 0; i < 10 && !giveUp; ++i) {
            GameMIDlet::startLoadingBar();
            if (!GameMIDlet::sm_loadingBarRunning) upOnReturn = false;
            GameMIDlet::stopLoadingBar();  // joins the thread
        }
    });
    const bool ended = cycles.wait_for(testsupport::hangGuard(std::chrono::seconds(10))) ==
                       std::future_status::ready;
    // A thread that missed its stop runs on: stop it, so the test can end.
    giveUp = true;
    while (cycles.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready)
        GameMIDlet::sm_loadingBarRunning = false;
    EXPECT_TRUE(ended) << "a stop that came first was lost";
    EXPECT_TRUE(upOnReturn) << "the bar was not running when the start returned";
}

}  // namespace
