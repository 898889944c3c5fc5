#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>

#include "emulator/host/FrameHandOff.h"
#include "tests/support/HangGuard.h"

namespace {

using host::FrameHandOff;
using namespace std::chrono_literals;

// How long a wait that nothing should end is watched before it counts as still
// waiting: on a slow run this only weakens the check, it never fails it.
constexpr auto kStillWaiting = 100ms;
constexpr auto kWakes = testsupport::hangGuard(5s);

// The window thread's end of the hand-over: counts the present requests, and
// lets a test wait for one, which the hand-over makes once its frame is pending.
class PresentRequests final {
  public:
    void operator()() {
        {
            std::lock_guard<std::mutex> guard(m_lock);
            ++m_count;
        }
        m_requested.notify_all();
    }
    [[nodiscard]] bool waitFor(int count) {
        std::unique_lock<std::mutex> lock(m_lock);
        return m_requested.wait_for(lock, kWakes, [&] { return m_count >= count; });
    }
    int count() const {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_count;
    }

  private:
    mutable std::mutex m_lock;
    std::condition_variable m_requested;
    int m_count = 0;
};

class FrameHandOffTest : public testing::Test {
  protected:
    std::atomic<bool> pending{false};
    FrameHandOff handOff{pending};
    PresentRequests requests;

    std::future<bool> handOverAsync() {
        return std::async(std::launch::async,
                          [this] { return handOff.handOver([this] { requests(); }); });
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
        return testsupport::waitUntil([this] { return handOff.isParked(); });
    }
};

TEST_F(FrameHandOffTest, HandOverSleepsUntilThePresentWakesIt) {
    auto waiting = handOverAsync();
    ASSERT_TRUE(requests.waitFor(1));
    EXPECT_TRUE(pending);
    EXPECT_EQ(waiting.wait_for(kStillWaiting), std::future_status::timeout);
    EXPECT_EQ(requests.count(), 1);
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
    // The first release takes the holds from two to one, so the painter has to stay parked.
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
    // tryHold answers at once where hold would wait. A refusal takes no hold, so there is none to
    // release: the single release below already lets the painter go.
    EXPECT_FALSE(handOff.tryHold());
    auto holder = std::async(std::launch::async, [this] { handOff.hold(); });
    EXPECT_EQ(holder.wait_for(kStillWaiting), std::future_status::timeout);
    handOff.endPaint();
    ASSERT_EQ(holder.wait_for(kWakes), std::future_status::ready);
    // Held now: the next paint parks.
    auto painter = paintAsync();
    ASSERT_TRUE(waitUntilParked());
    handOff.release();
    // The paint must have ended before the next line, or tryHold could still be refused.
    EXPECT_TRUE(painter.get());
    EXPECT_TRUE(handOff.tryHold());
    handOff.release();
}

TEST_F(FrameHandOffTest, ClosingReleasesEveryWaiterForGood) {
    auto presenting = handOverAsync();
    ASSERT_TRUE(requests.waitFor(1));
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
    EXPECT_FALSE(handOff.handOver([this] { requests(); }));
    EXPECT_EQ(requests.count(), 1);
    EXPECT_FALSE(handOff.beginPaint());
    EXPECT_TRUE(handOff.isClosed());
    handOff.release();

    handOff.reopen();
    EXPECT_TRUE(handOff.beginPaint());
    handOff.endPaint();
}

TEST_F(FrameHandOffTest, AFramePresentedBeforeTheCloseCountsAsPresented) {
    auto waiting = handOverAsync();
    ASSERT_TRUE(requests.waitFor(1));
    handOff.presented();
    handOff.close();
    ASSERT_EQ(waiting.wait_for(kWakes), std::future_status::ready);
    EXPECT_TRUE(waiting.get());
}

}  // namespace
