/*
 * Checks that a meter ignores another thread's megabyte but counts its own thread's 4096 bytes.
 * The two threads take turns through flags guarded by one mutex.
 */
#include <gtest/gtest.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "AllocationMeter.h"
#include "tests/support/HangGuard.h"

namespace {

constexpr size_t OTHER_THREAD_BYTES = 1u << 20;
constexpr size_t OWN_BYTES = 4096;

// Another thread allocating inside the meter's window, as a background font
// lookup may while a drawing test measures: only the measuring thread counts.
TEST(AllocationMeterTest, CountsOnlyTheThreadThatMeasures) {
    std::mutex lock;
    std::condition_variable changed;
    bool measuring = false;
    bool allocated = false;
    bool done = false;
    std::thread other([&] {
        std::unique_lock held(lock);
        changed.wait(held, [&] { return measuring; });
        auto block = std::make_unique<std::vector<char>>(OTHER_THREAD_BYTES);
        allocated = true;
        changed.notify_all();
        changed.wait(held, [&] { return done; });
    });

    // Made after the thread, so what starting it allocated here is already in the base.
    const m3gtest::AllocationMeter meter;
    std::unique_lock held(lock);
    measuring = true;
    changed.notify_all();
    const bool inTime = changed.wait_for(held, testsupport::hangGuard(std::chrono::seconds(10)),
                                         [&] { return allocated; });
    // Read before done is set, while the other thread still holds its block.
    const size_t whileOtherAllocated = meter.peak();
    done = true;
    changed.notify_all();
    held.unlock();
    other.join();
    // Asserted only after the join, since a failed assertion returns and would destroy a joinable
    // thread.
    ASSERT_TRUE(inTime);
    EXPECT_EQ(0u, whileOtherAllocated);

    const auto own = std::make_unique<std::vector<char>>(OWN_BYTES);
    // The vector object adds to its 4096 bytes, hence no exact comparison.
    EXPECT_GE(meter.peak(), OWN_BYTES);
}

}  // namespace
