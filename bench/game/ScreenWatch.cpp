/*
 * Samples the window and the process side by side at a steady pace and turns pairs of neighbouring
 * matching captures into counted time. Both public methods run the same loop; they differ in
 * whether a capture that does not match ends the watch or only breaks the current stretch, and in
 * how long the loop may go on. It finishes once the counted wall time reaches the wanted amount.
 */
#include "bench/game/ScreenWatch.h"

#include <algorithm>
#include <optional>
#include <thread>

#include "bench/game/NotReached.h"
#include "tests/integration/GameScreens.h"

namespace bench {

using integration::Screenshot;

UsageTotals ScreenWatch::throughout(const std::string& what, const Shows& shows,
                                    Clock::duration duration, const Between& between) {
    // Eight intervals make 2 s to spare for slow captures, so a watch of 15 s gives up once more
    // than 17 s have passed.
    return watch(what, shows, duration, duration + CAPTURE_INTERVAL * 8, between, Gaps::Fail);
}

UsageTotals ScreenWatch::whileShown(const std::string& what, const Shows& shows,
                                    Clock::duration wanted, Clock::duration limit,
                                    const Between& between) {
    return watch(what, shows, wanted, limit, between, Gaps::Skip);
}

UsageTotals ScreenWatch::watch(const std::string& what, const Shows& shows, Clock::duration wanted,
                               Clock::duration limit, const Between& between, Gaps gaps) {
    UsageTotals totals;
    const auto start = Clock::now();
    const double wantedSeconds = std::chrono::duration<double>(wanted).count();
    std::optional<Screenshot> previous;
    std::optional<ProcessUsage> shownAt;  // the reading of the last capture that showed it
    int captures = 0;
    for (auto next = start; totals.wallSeconds < wantedSeconds;) {
        if (Clock::now() - start > limit)
            throw NotReached(what + " was seen for only " + std::to_string(totals.wallSeconds) +
                             " s of " + std::to_string(wantedSeconds) + " s in " +
                             std::to_string(captures) + " captures");
        std::this_thread::sleep_until(next);
        std::optional<Screenshot> shot = m_reader.readCanvas();
        const ProcessUsage usage = ProcessUsage::of(m_pid);
        ++captures;
        const bool shown = shot && shows(*shot, previous ? &*previous : nullptr);
        if (shown) {
            // The first match after a gap only sets a starting point: match, match, miss, match
            // counts one interval.
            if (shownAt) totals.add(*shownAt, usage);
            shownAt = usage;
        } else {
            if (gaps == Gaps::Fail)
                throw NotReached(what + " not seen in capture " + std::to_string(captures) +
                                 (shot ? ": " + integration::describe(*shot) : ": no window"));
            shownAt.reset();
            totals.endStretch();
        }
        // Kept even when it did not match or is empty, since the next test is handed the capture
        // just before it.
        previous = std::move(shot);
        if (between) between(Clock::now() - start);
        // A capture that took longer than the interval delays the next, and
        // none are taken in a hurry to catch up.
        next = std::max(next + CAPTURE_INTERVAL, Clock::now());
    }
    return totals;
}

}  // namespace bench
