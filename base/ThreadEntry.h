#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace base {

// The outermost frame of every thread the host, the profile or an
// application starts: a ThreadExit ends the thread quietly, any other failure
// is printed as the thread's last words, and nothing reaches std::terminate.
//
// Each such thread carries a name (the README's thread map uses the same
// ones) and, while it runs, is listed among the running threads, so that
// ProcessState::reset() can refuse to rebuild the state under one of them.
class ThreadEntry final {
  public:
    // What a thread may reach: the process state, or only what its body was
    // handed (a background lookup that answers through a promise).
    enum class Reach { ProcessState, OwnDataOnly };

    // Runs the body as a thread's outermost frame, on the calling thread.
    static void run(const std::string& name, Reach reach,
                    const std::function<void()>& body) noexcept;
    // A new thread whose body runs inside run().
    static std::thread start(const std::string& name, std::function<void()> body,
                             Reach reach = Reach::ProcessState);
    // The same, detached.
    static void startDetached(const std::string& name, std::function<void()> body,
                              Reach reach = Reach::ProcessState);

    // The names of the running threads that reach the process state, after
    // waiting up to the patience given for them to end; the calling thread is
    // never among them.
    static std::vector<std::string> runningAfter(std::chrono::milliseconds patience);
};

}  // namespace base
