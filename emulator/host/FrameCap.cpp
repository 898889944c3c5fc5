#include "emulator/host/FrameCap.h"

#include <utility>

#include "base/Clock.h"

namespace host {

FrameCap::FrameCap() : FrameCap(base::currentTimeMillis, base::sleepMillis) {}

FrameCap::FrameCap(Clock now, Sleeper sleep) : m_now(std::move(now)), m_sleep(std::move(sleep)) {}

void FrameCap::endFrame(int32_t maxFps) {
    if (maxFps <= 0) return;
    const int64_t now = m_now();
    if (maxFpsMillis != 0) {
        // The time since the mark is taken as a 32-bit difference.
        const int32_t wait = 1000 / maxFps - static_cast<int32_t>(now - maxFpsMillis);
        if (wait > 0) m_sleep(wait);
    }
    maxFpsMillis = m_now();
}

}  // namespace host
