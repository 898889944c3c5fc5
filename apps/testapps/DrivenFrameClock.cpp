/*
 * Moves simulated time on at each pause; with a step of 16, a pause of 40 counts as 16.
 */
#include "apps/testapps/DrivenFrameClock.h"

#include <chrono>
#include <thread>

namespace testapps {

void DrivenFrameClock::sleepMillis(int32_t millis) {
    // Read once, so a setStep from another thread cannot change the value between the test and the
    // addition.
    const int32_t step = m_step;
    m_now += step > 0 ? step : millis;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

}  // namespace testapps
