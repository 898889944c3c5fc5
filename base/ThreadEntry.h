#pragma once

#include <functional>
#include <thread>

namespace base {

// The outermost frame of every thread the host, the profile or an
// application starts: a ThreadExit ends the thread quietly, any other failure
// is printed as the thread's last words, and nothing reaches std::terminate.
class ThreadEntry final {
  public:
    // Runs the body as a thread's outermost frame, on the calling thread.
    static void run(const std::function<void()>& body) noexcept;
    // A new thread whose body runs inside run().
    static std::thread start(std::function<void()> body);
    // The same, detached.
    static void startDetached(std::function<void()> body);
};

}  // namespace base
