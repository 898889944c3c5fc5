#pragma once

#include <cstdint>
#include <memory>

namespace toolkit {

// The main loop's time source: a monotonic millisecond clock and the pause
// between passes. Tests put a clock of their own in its place.
class FrameClock {
  public:
    virtual ~FrameClock() = default;
    virtual int64_t nowMillis();
    virtual void sleepMillis(int32_t millis);

    static std::shared_ptr<FrameClock> system();
};

}  // namespace toolkit
