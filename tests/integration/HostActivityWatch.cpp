/*
 * Counts two effects of a running program from outside it: windows mapped directly under the root
 * of an X display, and replacements of rms.dat in a folder. The constructor subscribes to both
 * sources, poll drains them without blocking, and the counters read what poll has gathered. A
 * replacement gets the time at which poll reads it, not that of the write, so watchFor polls every
 * 5 ms to keep the two close.
 */
#include "tests/integration/HostActivityWatch.h"

#include <X11/Xlib.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <cstring>
#include <stdexcept>
#include <thread>

namespace integration {
namespace {

Display* dpy(void* p) {
    return static_cast<Display*>(p);
}

// Two replacements further apart than this belong to two rewrites.
constexpr auto REWRITE_GAP = std::chrono::milliseconds(150);

}  // namespace

HostActivityWatch::HostActivityWatch(const std::string& display, const std::string& folder) {
    m_x = XOpenDisplay(display.c_str());
    if (!m_x) throw std::runtime_error("cannot open " + display);
    XSelectInput(dpy(m_x), DefaultRootWindow(dpy(m_x)), SubstructureNotifyMask);
    // XSync returns once the server has handled the selection, so a window mapped right after
    // construction is already reported.
    XSync(dpy(m_x), False);
    m_notify = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (m_notify < 0 ||
        inotify_add_watch(m_notify, folder.c_str(), IN_CLOSE_WRITE | IN_MOVED_TO) < 0) {
        throw std::runtime_error("cannot watch " + folder);
    }
}

HostActivityWatch::~HostActivityWatch() {
    if (m_notify >= 0) ::close(m_notify);
    if (m_x) XCloseDisplay(dpy(m_x));
}

void HostActivityWatch::poll() {
    while (XPending(dpy(m_x)) > 0) {
        XEvent event;
        XNextEvent(dpy(m_x), &event);
        if (event.type == MapNotify) m_mapped.insert(event.xmap.window);
    }
    alignas(inotify_event) char buffer[4096];
    for (;;) {
        const ssize_t length = ::read(m_notify, buffer, sizeof buffer);
        if (length <= 0) break;
        for (ssize_t at = 0; at < length;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            if (event->len > 0 && std::strcmp(event->name, "rms.dat") == 0) {
                m_replacements.push_back(Clock::now());
            }
            // Records vary in length: len counts the name with its padding, so header plus len
            // leads to the next record.
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    }
}

void HostActivityWatch::watchFor(std::chrono::milliseconds duration) {
    const auto end = Clock::now() + duration;
    while (Clock::now() < end) {
        poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    poll();
}

size_t HostActivityWatch::settingsFileRewrites() const {
    size_t rewrites = 0;
    for (size_t i = 0; i < m_replacements.size(); ++i) {
        // Each time is compared with the one just before it, not with the first of its group:
        // replacements at 0, 100, 200 and 400 ms have gaps of 100, 100 and 200 ms and count as two
        // rewrites.
        if (i == 0 || m_replacements[i] - m_replacements[i - 1] > REWRITE_GAP) ++rewrites;
    }
    return rewrites;
}

}  // namespace integration
