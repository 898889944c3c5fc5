#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <string>

#include "bench/game/UsageTotals.h"
#include "bench/game/WindowReader.h"

namespace bench {

// Measures a process while its window is captured four times a second: at
// each capture the window's pixels are read and the process's usage is read
// with them. The time from one capture to the next is counted when both show
// what is watched for, so the figures cover only time in which it was seen.
class ScreenWatch {
  public:
    using Clock = std::chrono::steady_clock;
    static constexpr auto CAPTURE_INTERVAL = std::chrono::milliseconds(250);

    // Whether a capture shows what is watched for; previous is the capture
    // before it, none for the first.
    using Shows = std::function<bool(const integration::Screenshot& shot,
                                     const integration::Screenshot* previous)>;
    // Runs after every capture with the time since the watch began, to press
    // keys meanwhile.
    using Between = std::function<void(Clock::duration sinceStart)>;

    ScreenWatch(WindowReader& reader, pid_t pid) : m_reader(reader), m_pid(pid) {}

    // For the duration, every capture must show it: NotReached naming what
    // otherwise.
    UsageTotals throughout(const std::string& what, const Shows& shows, Clock::duration duration,
                           const Between& between = {});
    // Until the stretches that show it add up to wanted; NotReached when they
    // do not within the limit.
    UsageTotals whileShown(const std::string& what, const Shows& shows, Clock::duration wanted,
                           Clock::duration limit, const Between& between = {});

  private:
    enum class Gaps { Fail, Skip };
    UsageTotals watch(const std::string& what, const Shows& shows, Clock::duration wanted,
                      Clock::duration limit, const Between& between, Gaps gaps);

    WindowReader& m_reader;
    pid_t m_pid;
};

}  // namespace bench
