#include "emulator/host/Emulator.h"

#include <chrono>
#include <cstdio>
#include <mutex>

#include "base/Clock.h"
#include "base/Errors.h"
#include "base/Text.h"
#include "base/ThreadEntry.h"
#include "emulator/core/DebugOutput.h"
#include "emulator/core/HostConfiguration.h"
#include "emulator/core/HostState.h"
#include "emulator/core/HostedApplication.h"
#include "emulator/host/ApplicationRegistry.h"
#include "emulator/host/HostSettings.h"
#include "emulator/profile/lcdui/Graphics.h"
#include "emulator/profile/lcdui/Image.h"

using core::DebugOutput;
using core::DesktopServicesHook;
using core::HostConfiguration;
using core::HostedApplication;
using core::HostState;
using core::RepaintHook;

namespace host {

namespace {

// A display mode that full screen switched is put back before the process ends.
[[noreturn]] void endProcess(int code) {
    if (platform::hasWindowSystem()) platform::windowSystem().restoreDisplayMode();
    base::exitProcess(code);
}

}  // namespace

Emulator::Emulator() {
    caption = "QuillibarEmu ";
    HostConfiguration::emuShowDebugInfo = true;
    HostConfiguration::emuHasPointerEvents = true;
    HostConfiguration::emuKeyMap = "Generic";
    HostState::emuRepaintCount = 0;
    HostConfiguration::emuMaxFPS = -1;
    emuInstance = this;
    HostState::repaintHook = this;
    HostState::desktopServicesHook = this;
}

Emulator::~Emulator() {
    Emulator* self = this;
    emuInstance.compare_exchange_strong(self, nullptr);
    RepaintHook* hook = this;
    HostState::repaintHook.compare_exchange_strong(hook, nullptr);
    DesktopServicesHook* services = this;
    HostState::desktopServicesHook.compare_exchange_strong(services, nullptr);
}

bool Emulator::getFullScreen() {
    return HostState::emuFullScreenEnabled.load();
}

// --- start-up ------------------------------------------------------------------

void Emulator::emuInit() {
    createOffscreenCanvasImage();
    loadSettings();
}

void Emulator::createOffscreenCanvasImage() {
    HostState::doubleBufferGfx = nullptr;
    HostState::doubleBufferImg = nullptr;
    const int32_t width = HostConfiguration::canvasWidth.load(),
                  height = HostConfiguration::canvasHeight.load();
    auto img = lcdui::Image::createImage(width, height);
    HostState::doubleBufferImg = img;
    HostState::doubleBufferGfx = img->graphics;
    HostState::doubleBufferGfx->setColor(0xFFFFFF);
    HostState::doubleBufferGfx->fillRect(0, 0, width, height);
}

void Emulator::loadSettings() {
    HostState::emuFullScreenEnabled = HostSettings::loadFullScreen();
}

void Emulator::saveSettings() {
    HostSettings::saveFullScreen(HostState::emuFullScreenEnabled);
}

void Emulator::emuStart(const std::string& className) {
    execClassName = className;
    // Cleared before the host thread exists: an exit request from then on (a
    // window close before the application starts, notifyDestroyed inside
    // startApp) must survive until the loop sees it.
    HostState::emuForceExit = false;
    base::ThreadEntry::startDetached("host thread", [this] { run(); });
}

// --- host thread ---------------------------------------------------------------

void Emulator::run() {
    DebugOutput::printLine(" ");
    DebugOutput::printLine(" ");
    DebugOutput::printLine("Starting MIDlet");
    DebugOutput::printLine("---------------");
    DebugOutput::printLine("Launching class: " + execClassName);

    m_presenter.openGL.start();
    try {
        startApplication();
    } catch (const base::ThreadExit&) {
        // Asked to end while starting (a repaint after "Close MIDlet"): the
        // host ends as after any other end of the application.
        exitHost();
    }
    HostState::emuMIDletStarted = true;
    hostLoop();
    exitHost();
}

void Emulator::hostLoop() {
    for (;;) {
        // Taken before the pass: a flag raised while it runs brings the next
        // pass at once instead of being slept through.
        const uint64_t seen = HostState::hostLoopWake.notified();
        bool goOn = true;
        try {
            goOn = hostLoopPass();
        } catch (const base::ThreadExit&) {
            goOn = false;
        } catch (...) {
            m_window.screenModeChangeRequested = false;
            base::printCurrentTrace();
            DebugOutput::printLine("error..........");
        }
        if (!goOn) return;
        // The end of a thread wakes nobody: while a close request waits for
        // the application's thread to end, the loop looks every millisecond.
        if (HostState::emuCloseMIDletRequest) {
            HostState::hostLoopWake.waitAfter(seen, std::chrono::milliseconds(1));
        } else {
            HostState::hostLoopWake.waitAfter(seen);
        }
    }
}

void Emulator::startApplication() {
    // A name nobody registered ends with -2; any other failure to create or
    // start the application, a class that is no MIDlet included, with -3.
    auto fail = [this](int code, const char* report) {
        DebugOutput::println(report + execClassName);
        base::printCurrentTrace();
        endProcess(code);
    };
    try {
        m_application = ApplicationRegistry::create(execClassName);
    } catch (const base::ClassNotFoundException&) {
        fail(-2, "Class not found: ");
    } catch (const base::ThreadExit&) {
        throw;
    } catch (...) {
        fail(-3, "Error opening Class: ");
    }
    try {
        auto* application = dynamic_cast<HostedApplication*>(m_application.get());
        if (!application) throw base::ClassCastException(execClassName + " is not a MIDlet");
        HostState::emuApplication = application;
        application->startApp();
    } catch (const base::ThreadExit&) {
        throw;
    } catch (...) {
        fail(-3, "Error opening Class: ");
    }
}

bool Emulator::hostLoopPass() {
    if (HostState::emuForceExit) return false;
    if (m_window.screenModeChangeRequested) {
        switchScreenMode();
        m_window.screenModeChangeRequested = false;
    }
    m_presenter.openGL.pass();
    serveSerialCall();
    if (HostState::emuCloseMIDletRequest) {
        auto thread = HostState::MIDletThread.load();
        if (thread && !thread->isAlive()) {
            HostState::emuCloseMIDletRequest = false;
            HostState::MIDletThread.store(nullptr);
            return false;
        }
    }
    return true;
}

void Emulator::serveSerialCall() {
    // Taking the task with one exchange keeps a call posted between the test
    // and the clear from being dropped unrun. The wait for a paint is raised
    // before the paint is looked at, so a paint that ends in between still
    // sees it and wakes the loop.
    if (!HostState::emuSerially.load()) return;
    HostState::serialCallWaitsForPaint = true;
    if (HostState::emuPaintRunning) return;
    HostState::serialCallWaitsForPaint = false;
    std::shared_ptr<base::Runnable> task = HostState::emuSerially.exchange(nullptr);
    if (task) task->run();
}

void Emulator::exitHost() {
    HostState::emuSerially.store(nullptr);
    DebugOutput::printLine(" ");
    DebugOutput::printLine("---------------");
    DebugOutput::printLine("MIDlet Stopped!");
    DebugOutput::printLine("===============");
    DebugOutput::printLine(" ");
    m_presenter.openGL.close();
    endProcess(0);
}

}  // namespace host
