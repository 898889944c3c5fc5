#include "emulator/host/Util.h"

#include <memory>

#include "base/Clock.h"
#include "base/ThreadEntry.h"
#include "emulator/host/Emulator.h"

namespace host {

bool Util::getFullscreen() { return Emulator::emuFullScreenEnabled; }

void Util::setFullscreen(bool on) {
    base::ThreadEntry::startDetached([task = std::make_shared<Util>(on)] { task->run(); });
}

void Util::run() {
    Emulator* emulator = Emulator::getEmulator();
    if (!emulator) return;
    // The window belongs to the window thread: the two steps run there, with
    // the pause between them on this thread.
    platform::WindowSystem& windows = platform::windowSystem();
    windows.runOnWindowThreadAndWait([emulator] { emulator->setdownWindow(); });
    base::sleepMillis(50);
    const bool full = fullScreen;
    windows.runOnWindowThreadAndWait([emulator, full] { emulator->setupWindow(full); });
}

}  // namespace host
