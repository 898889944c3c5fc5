#include "base/ThreadEntry.h"

#include <utility>

#include "base/Errors.h"

namespace base {

void ThreadEntry::run(const std::function<void()>& body) noexcept {
    try {
        body();
    } catch (const ThreadExit&) {
        // Asked to end: the thread finishes here.
    } catch (...) {
        try {
            printCurrentTrace();
        } catch (...) {
            // Nothing more can be said about it.
        }
    }
}

std::thread ThreadEntry::start(std::function<void()> body) {
    return std::thread([body = std::move(body)] { run(body); });
}

void ThreadEntry::startDetached(std::function<void()> body) {
    start(std::move(body)).detach();
}

}  // namespace base
