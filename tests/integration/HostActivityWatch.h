#pragma once

#include <chrono>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace integration {

// Watches what a running host does to its desktop and its folder: the
// top-level windows it maps (each window rebuild maps a new one) and the
// times "rms.dat" is replaced. Poll it often while the host acts, so the
// times are those of the writes.
class HostActivityWatch {
  public:
    HostActivityWatch(const std::string& display, const std::string& folder);
    ~HostActivityWatch();
    HostActivityWatch(const HostActivityWatch&) = delete;
    HostActivityWatch& operator=(const HostActivityWatch&) = delete;

    // Reads what has happened since the last poll.
    void poll();
    // Polls for the given time.
    void watchFor(std::chrono::milliseconds duration);

    // Distinct top-level windows mapped since the watch began.
    size_t windowsMapped() const { return m_mapped.size(); }
    // Rewrites of "rms.dat": replacements less than a rewrite gap apart count
    // as one (a settings save opens the store and then writes the record).
    size_t settingsFileRewrites() const;

  private:
    using Clock = std::chrono::steady_clock;

    void* m_x = nullptr;  // Display*
    int m_notify = -1;
    std::set<unsigned long> m_mapped;
    std::vector<Clock::time_point> m_replacements;
};

}  // namespace integration
