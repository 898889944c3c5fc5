#pragma once

#include <atomic>
#include <string>

#include "base/Errors.h"
#include "base/Object.h"
#include "base/ProcessState.h"
#include "emulator/core/HostedApplication.h"

namespace midlet {

// The base class of every handset application the host runs. There is one
// application; it is never really paused, and ending it ends the process.
class MIDlet : public base::Object, public core::HostedApplication {
  public:
    struct ProcessData {
        // The most recently constructed application.
        std::atomic<MIDlet*> currentMIDlet{nullptr};
    };
    static ProcessData& processData() { return base::ProcessState::of<ProcessData>(); }

    static constinit inline auto& currentMIDlet =
        base::ProcessState::of<ProcessData>().currentMIDlet;

    MIDlet();
    ~MIDlet() override = default;

    void destroyApp(bool unconditional) override = 0;
    void pauseApp() override = 0;
    void startApp() override = 0;

    // 0 for every permission.
    int32_t checkPermission(const std::u16string& permission);
    // No application attributes are available: always none.
    const std::u16string* getAppProperty(const std::u16string& key);
    // Raises the host's exit request and returns at once.
    void notifyDestroyed();
    void notifyPaused() {}
    void resumeRequest() {}
    // Opens the URL with the desktop's default handler and waits until that has
    // been launched. Always false.
    bool platformRequest(const std::u16string& url);
};

ZAVROSK_EXCEPTION(MIDletStateChangeException, base::Exception);

}  // namespace midlet
