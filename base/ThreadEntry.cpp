#include "base/ThreadEntry.h"

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <utility>

#include "base/Errors.h"

namespace base {

namespace {

// The threads that reach the process state, from the moment they are
// started until their body has ended. It cannot be part of that state: reset()
// reads it to know whether it may rebuild the state.
class RunningThreads {
  public:
    static RunningThreads& get() {
        static auto* const threads = new RunningThreads();  // read until the process ends
        return *threads;
    }

    uint64_t enter(const std::string& name) {
        std::lock_guard lock(m_mutex);
        m_running.push_back({++m_lastTicket, {}, name});
        return m_lastTicket;
    }

    // The thread itself, once it runs: a thread never waits for itself.
    void identify(uint64_t ticket) {
        std::lock_guard lock(m_mutex);
        for (Entry& entry : m_running) {
            if (entry.ticket == ticket) entry.id = std::this_thread::get_id();
        }
    }

    void leave(uint64_t ticket) {
        {
            std::lock_guard lock(m_mutex);
            std::erase_if(m_running, [&](const Entry& entry) { return entry.ticket == ticket; });
        }
        m_changed.notify_all();
    }

    std::vector<std::string> othersAfter(std::chrono::milliseconds patience) {
        const auto caller = std::this_thread::get_id();
        const auto others = [&] {
            std::vector<std::string> names;
            for (const Entry& entry : m_running) {
                if (entry.id != caller) names.push_back(entry.name);
            }
            return names;
        };
        std::unique_lock lock(m_mutex);
        m_changed.wait_for(lock, patience, [&] { return others().empty(); });
        return others();
    }

  private:
    struct Entry {
        uint64_t ticket;
        std::thread::id id;
        std::string name;
    };
    std::mutex m_mutex;
    std::condition_variable m_changed;
    uint64_t m_lastTicket = 0;
    std::vector<Entry> m_running;
};

// Keeps a thread listed for as long as its body runs, however it ends.
class Listed {
  public:
    explicit Listed(uint64_t ticket) : m_ticket(ticket) {
        if (m_ticket != 0) RunningThreads::get().identify(m_ticket);
    }
    ~Listed() {
        if (m_ticket != 0) RunningThreads::get().leave(m_ticket);
    }
    Listed(const Listed&) = delete;
    Listed& operator=(const Listed&) = delete;

  private:
    uint64_t m_ticket;
};

uint64_t listed(const std::string& name, ThreadEntry::Reach reach) {
    return reach == ThreadEntry::Reach::ProcessState ? RunningThreads::get().enter(name) : 0;
}

void runListed(uint64_t ticket, const std::function<void()>& body) noexcept {
    const Listed listing(ticket);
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

}  // namespace

void ThreadEntry::run(const std::string& name, Reach reach,
                      const std::function<void()>& body) noexcept {
    uint64_t ticket = 0;
    try {
        ticket = listed(name, reach);
    } catch (...) {
        // No memory left to list it: the body runs unlisted.
    }
    runListed(ticket, body);
}

std::thread ThreadEntry::start(const std::string& name, std::function<void()> body, Reach reach) {
    // Listed before it exists, so a reset that comes right after waits for it.
    const uint64_t ticket = listed(name, reach);
    try {
        return std::thread([ticket, body = std::move(body)] { runListed(ticket, body); });
    } catch (...) {
        if (ticket != 0) RunningThreads::get().leave(ticket);
        throw;
    }
}

void ThreadEntry::startDetached(const std::string& name, std::function<void()> body, Reach reach) {
    start(name, std::move(body), reach).detach();
}

std::vector<std::string> ThreadEntry::runningAfter(std::chrono::milliseconds patience) {
    return RunningThreads::get().othersAfter(patience);
}

}  // namespace base
