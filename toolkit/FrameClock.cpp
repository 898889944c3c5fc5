/*
 * Reads steady_clock, whose starting point is arbitrary, so only the difference between two
 * readings means anything; system() shares one clock, created on first use.
 */
#include "toolkit/FrameClock.h"

#include <chrono>
#include <thread>

namespace toolkit {

int64_t FrameClock::nowMillis() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void FrameClock::sleepMillis(int32_t millis) {
    std::this_thread::sleep_for(std::chrono::milliseconds(millis));
}

std::shared_ptr<FrameClock> FrameClock::system() {
    static const auto clock = std::make_shared<FrameClock>();
    return clock;
}

}  // namespace toolkit
