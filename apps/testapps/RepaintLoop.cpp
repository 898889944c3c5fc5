/*
 * Runs the repaint loop on its own thread, with an atomic flag as the only signal to end it.
 */
#include "apps/testapps/RepaintLoop.h"

#include <utility>

#include "base/Clock.h"
#include "base/ThreadEntry.h"
#include "emulator/profile/lcdui/Canvas.h"

namespace testapps {

void RepaintLoop::start(lcdui::Canvas& canvas, int32_t pauseMillis,
                        std::function<void(int64_t frame)> afterFrame) {
    // The thread uses this object and the canvas by reference, so both must outlive it.
    m_thread = base::ThreadEntry::start(
        "repaint loop", [this, &canvas, pauseMillis, afterFrame = std::move(afterFrame)] {
            for (int64_t frame = 1; !m_stop; ++frame) {
                canvas.repaint();
                if (afterFrame) afterFrame(frame);
                base::sleepMillis(pauseMillis);
            }
        });
}

void RepaintLoop::stop() {
    // Set before the join, which then waits for the current pass and its pause.
    m_stop = true;
    if (m_thread.joinable()) m_thread.join();
}

}  // namespace testapps
