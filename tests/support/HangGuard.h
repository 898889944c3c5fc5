#pragma once

#include <chrono>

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

}  // namespace testsupport
