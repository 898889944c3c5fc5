/*
 * Connects an application to its host: the constructor registers it as the current one, and
 * notifyDestroyed() asks the host loop to exit.
 */
#include "emulator/profile/midlet/MIDlet.h"

#include "base/Text.h"
#include "emulator/core/DebugOutput.h"
#include "emulator/core/HostState.h"
#include "platform/url/UrlOpener.h"

namespace midlet {

namespace {
void announceClass() {
    core::DebugOutput::announceClassOpen("javax.microedition.midlet");
}
}  // namespace

MIDlet::MIDlet() {
    announceClass();
    currentMIDlet = this;
}

int32_t MIDlet::checkPermission(const std::u16string&) {
    return 0;
}

const std::u16string* MIDlet::getAppProperty(const std::u16string&) {
    return nullptr;
}

void MIDlet::notifyDestroyed() {
    // The flag is raised before the wake-up, so a loop that wakes finds it set.
    core::HostState::emuForceExit = true;
    core::HostState::hostLoopWake.notify();
}

bool MIDlet::platformRequest(const std::u16string& url) {
    try {
        // Such a URL is never opened; the exception is caught just below and the result is false.
        if (url.find(u"_error_") != std::u16string::npos) {
            throw base::Exception("Error en la URL");
        }
        platform::UrlOpener::open(base::toUtf8(url));
    } catch (const base::Exception&) {
        // Refused or not launched: the caller learns nothing either way.
    }
    return false;
}

}  // namespace midlet
