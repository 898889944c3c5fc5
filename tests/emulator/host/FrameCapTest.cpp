#include <gtest/gtest.h>

#include <vector>

#include "emulator/host/FrameCap.h"

namespace {

TEST(FrameCap, AnEarlyFrameSleepsTheRestOfItsPeriodAndALateOneDoesNot) {
    struct Case {
        const char* what;
        int32_t maxFps;
        int64_t mark;     // the last mark; 0 before the first capped frame
        int64_t elapsed;  // since the mark, when the frame ends
        std::vector<int64_t> sleeps;
    };
    const Case cases[] = {
        {"5 ms frame at 50 fps", 50, 1000, 5, {15}},
        {"25 ms frame at 50 fps", 50, 1000, 25, {}},
        {"exactly one period", 50, 1000, 20, {}},
        {"60 fps: 16 ms periods", 60, 1000, 4, {12}},
        {"first capped frame only marks", 50, 0, 5, {}},
        {"no cap at 0", 0, 1000, 5, {}},
        {"no cap at -1", -1, 1000, 5, {}},
    };
    for (const Case& c : cases) {
        int64_t now = (c.mark == 0 ? 5000 : c.mark) + c.elapsed;
        std::vector<int64_t> sleeps;
        host::FrameCap cap([&now] { return now; },
                           [&](int64_t millis) {
                               sleeps.push_back(millis);
                               now += millis;
                           });
        cap.maxFpsMillis = c.mark;
        cap.endFrame(c.maxFps);
        EXPECT_EQ(sleeps, c.sleeps) << c.what;
        // The new mark is taken after the sleep; without a cap it stays.
        EXPECT_EQ(cap.maxFpsMillis, c.maxFps > 0 ? now : c.mark) << c.what;
    }
}

}  // namespace
