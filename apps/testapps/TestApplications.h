#pragma once

#include <cstdint>
#include <string>

namespace testapps {

// Registers the test applications: "SelfEnding" (ends itself with
// notifyDestroyed from its own thread), "NotAMIDlet" (a registered class that
// is no application), "ThrowingStart" (startApp raises), "ThrowingConstructor",
// "HostProbe" (paints a fixed pattern from its own game thread and reports its
// key, pointer and life-cycle calls on the standard output).
void registerTestApplications();
// The name the fixed PC profile starts, given to the probe when launch-test is
// asked to start as the game executable does.
void registerProbeAsGame(const std::string& gameClass);
// Registers the stand-in game, which runs on the real game shell, under the
// game's name, and lets its menus follow the host's full-screen state.
void registerStandInAsGame(const std::string& gameClass);

// The colour (0xRRGGBB) the probe paints at canvas pixel (x, y).
inline uint32_t probePatternAt(int32_t x, int32_t y) {
    return (static_cast<uint32_t>(x * 7 & 0xFF) << 16) |
           (static_cast<uint32_t>(y * 5 & 0xFF) << 8) | static_cast<uint32_t>((x + y) & 0xFF);
}

}  // namespace testapps
