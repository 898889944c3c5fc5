#pragma once

#include <chrono>
#include <thread>

#ifndef ZAVROSK_HANG_GUARD_SCALE
#define ZAVROSK_HANG_GUARD_SCALE 1
#endif

namespace testsupport {

// How much longer a wait may take in this build: sanitizers slow everything
// down several times, and a loaded machine more again.
inline constexpr int HANG_GUARD_SCALE = ZAVROSK_HANG_GUARD_SCALE;

// A limit on a wait that only tells a hang from a slow run: the generous time
// a wait may take in a plain build, stretched for this build. Never a check of
// how fast something is.
constexpr std::chrono::milliseconds hangGuard(std::chrono::milliseconds plain) {
    return plain * HANG_GUARD_SCALE;
}

constexpr int hangGuardMs(int plainMs) {
    return plainMs * HANG_GUARD_SCALE;
}

// Polls a state a test can look at but not wait on, until it holds; false when
// the hang guard runs out first.
template <class Condition>
bool waitUntil(Condition condition, std::chrono::milliseconds plain = std::chrono::seconds(5)) {
    const auto deadline = std::chrono::steady_clock::now() + hangGuard(plain);
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

}  // namespace testsupport
