#pragma once

#include <atomic>
#include <cstdint>

#include "toolkit/FrameClock.h"

namespace testapps {

// A main-loop clock that runs on its own: every pause between passes moves it
// on by the step (the pause asked for, unless a step is set) while taking
// only a millisecond of real time, so a driver sees the same frame times on
// every run and long stretches pass quickly.
class DrivenFrameClock final : public toolkit::FrameClock {
  public:
    int64_t nowMillis() override { return m_now; }
    void sleepMillis(int32_t millis) override;
    // 0: each pause counts as long as it was asked to be.
    void setStep(int32_t millis) { m_step = millis; }

  private:
    std::atomic<int64_t> m_now{1000000};
    std::atomic<int32_t> m_step{0};
};

}  // namespace testapps
