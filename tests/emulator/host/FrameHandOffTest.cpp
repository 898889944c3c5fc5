#include <gtest/gtest.h>

#include <chrono>
#include <future>

#include "emulator/host/FrameHandOff.h"
#include "tests/support/HangGuard.h"

namespace {

using host::FrameHandOff;
using namespace std::chrono_literals;

// A window thread that never answers within this is taken as "still waiting".
constexpr auto kStillWaiting = 100ms;
constexpr auto kWakes = testsupport::hangGuard(5s);

class FrameHandOffTest : public testing::Test {
  protected:
    std::atomic<bool> pending{false};
    FrameHandOff handOff{pending};
    std::atomic<int> requests{0};

    std::future<bool> handOverAsync() {
        return std::async(std::launch::async,
                          [this] { return handOff.handOver([this] { ++requests; }); });
    }
    std::future<bool> paintAsync() {
        return std::async(std::launch::async, [this] {
            if (!handOff.beginPaint()) return false;
            handOff.endPaint();
            return true;
        });
    }
    // Waits until the game thread has parked at the start of its paint.
    bool waitUntilParked() {
        for (int i = 0; i < 500; ++i) {
            if (handOff.isParked()) return true;
            std::this_thread::sleep_for(10ms);
        }
        return false;
    }
};

TEST_F(FrameHandOffTest, HandOverSleepsUntilThePresentWakesIt) {
    auto waiting = handOverAsync();
    EXPECT_EQ(waiting.wait_for(kStillWaiting), std::future_status::timeout);
    EXPECT_TRUE(pending);
    EXPECT_EQ(requests, 1);
    handOff.presented();
    ASSERT_EQ(waiting.wait_for(kWakes), std::future_status::ready);
    EXPECT_TRUE(waiting.get());
    EXPECT_FALSE(pending);
}

TEST_F(FrameHandOffTest, AHoldParksTheNextPaintUntilTheLastRelease) {
    handOff.hold();
    handOff.hold();  // holds nest, as a resize inside a rotation does
    auto painter = paintAsync();
    ASSERT_TRUE(waitUntilParked());
    handOff.release();
    EXPECT_EQ(painter.wait_for(kStillWaiting), std::future_status::timeout);
    EXPECT_TRUE(handOff.isParked());
    handOff.release();
    ASSERT_EQ(painter.wait_for(kWakes), std::future_status::ready);
    EXPECT_TRUE(painter.get());
    EXPECT_FALSE(handOff.isParked());
}

TEST_F(FrameHandOffTest, AHoldWaitsForThePaintInProgress) {
    ASSERT_TRUE(handOff.beginPaint());
    EXPECT_FALSE(handOff.tryHold());
    auto holder = std::async(std::launch::async, [this] { handOff.hold(); });
    EXPECT_EQ(holder.wait_for(kStillWaiting), std::future_status::timeout);
    handOff.endPaint();
    ASSERT_EQ(holder.wait_for(kWakes), std::future_status::ready);
    // Held now: the next paint parks.
    auto painter = paintAsync();
    ASSERT_TRUE(waitUntilParked());
    handOff.release();
    EXPECT_TRUE(painter.get());
    EXPECT_TRUE(handOff.tryHold());
    handOff.release();
}

TEST_F(FrameHandOffTest, ClosingReleasesEveryWaiterForGood) {
    auto presenting = handOverAsync();
    handOff.hold();
    auto parked = paintAsync();
    ASSERT_TRUE(waitUntilParked());
    EXPECT_EQ(presenting.wait_for(kStillWaiting), std::future_status::timeout);

    handOff.close();
    ASSERT_EQ(presenting.wait_for(kWakes), std::future_status::ready);
    ASSERT_EQ(parked.wait_for(kWakes), std::future_status::ready);
    EXPECT_FALSE(presenting.get());
    EXPECT_FALSE(parked.get());
    // Later waits end at once and ask nobody to present.
    const int asked = requests;
    EXPECT_FALSE(handOff.handOver([this] { ++requests; }));
    EXPECT_EQ(requests, asked);
    EXPECT_FALSE(handOff.beginPaint());
    EXPECT_TRUE(handOff.isClosed());
    handOff.release();

    handOff.reopen();
    EXPECT_TRUE(handOff.beginPaint());
    handOff.endPaint();
}

TEST_F(FrameHandOffTest, AFramePresentedBeforeTheCloseCountsAsPresented) {
    auto waiting = handOverAsync();
    while (requests == 0) std::this_thread::yield();
    handOff.presented();
    handOff.close();
    ASSERT_EQ(waiting.wait_for(kWakes), std::future_status::ready);
    EXPECT_TRUE(waiting.get());
}

}  // namespace
