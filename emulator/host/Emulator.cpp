#include "emulator/host/Emulator.h"

#include <chrono>
#include <cstdio>
#include <mutex>

#include "base/Clock.h"
#include "base/Errors.h"
#include "base/Text.h"
#include "base/ThreadEntry.h"
#include "emulator/core/HostedApplication.h"
#include "emulator/host/ApplicationRegistry.h"
#include "emulator/host/HostSettings.h"
#include "emulator/profile/lcdui/Graphics.h"
#include "emulator/profile/lcdui/Image.h"

using core::DesktopServicesHook;
using core::HostedApplication;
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
    emuShowDebugInfo = true;
    emuHasPointerEvents = true;
    emuKeyMap = "Generic";
    emuRepaintCount = 0;
    emuMaxFPS = -1;
    emuInstance = this;
    repaintHook = this;
    desktopServicesHook = this;
}

Emulator::~Emulator() {
    Emulator* self = this;
    emuInstance.compare_exchange_strong(self, nullptr);
    RepaintHook* hook = this;
    repaintHook.compare_exchange_strong(hook, nullptr);
    DesktopServicesHook* services = this;
    desktopServicesHook.compare_exchange_strong(services, nullptr);
}

// --- start-up ------------------------------------------------------------------

void Emulator::emuInit() {
    createOffscreenCanvasImage();
    loadSettings();
}

void Emulator::createOffscreenCanvasImage() {
    doubleBufferGfx = nullptr;
    doubleBufferImg = nullptr;
    const int32_t width = canvasWidth.load(), height = canvasHeight.load();
    auto img = lcdui::Image::createImage(width, height);
    doubleBufferImg = img;
    doubleBufferGfx = img->graphics;
    doubleBufferGfx->setColor(0xFFFFFF);
    doubleBufferGfx->fillRect(0, 0, width, height);
}

void Emulator::loadSettings() {
    emuFullScreenEnabled = HostSettings::loadFullScreen();
}

void Emulator::saveSettings() {
    HostSettings::saveFullScreen(emuFullScreenEnabled);
}

void Emulator::emuStart(const std::string& className) {
    execClassName = className;
    // Cleared before the host thread exists: an exit request from then on (a
    // window close before the application starts, notifyDestroyed inside
    // startApp) must survive until the loop sees it.
    emuForceExit = false;
    base::ThreadEntry::startDetached("host thread", [this] { run(); });
}

// --- host thread ---------------------------------------------------------------

void Emulator::run() {
    printLine(" ");
    printLine(" ");
    printLine("Starting MIDlet");
    printLine("---------------");
    printLine("Launching class: " + execClassName);

    m_presenter.openGL.start();
    try {
        startApplication();
    } catch (const base::ThreadExit&) {
        // Asked to end while starting (a repaint after "Close MIDlet"): the
        // host ends as after any other end of the application.
        exitHost();
    }
    emuMIDletStarted = true;
    hostLoop();
    exitHost();
}

void Emulator::hostLoop() {
    for (;;) {
        // Taken before the pass: a flag raised while it runs brings the next
        // pass at once instead of being slept through.
        const uint64_t seen = hostLoopWake.notified();
        bool goOn = true;
        try {
            goOn = hostLoopPass();
        } catch (const base::ThreadExit&) {
            goOn = false;
        } catch (...) {
            m_window.screenModeChangeRequested = false;
            base::printCurrentTrace();
            printLine("error..........");
        }
        if (!goOn) return;
        // The end of a thread wakes nobody: while a close request waits for
        // the application's thread to end, the loop looks every millisecond.
        if (emuCloseMIDletRequest) {
            hostLoopWake.waitAfter(seen, std::chrono::milliseconds(1));
        } else {
            hostLoopWake.waitAfter(seen);
        }
    }
}

void Emulator::startApplication() {
    // A name nobody registered ends with -2; any other failure to create or
    // start the application, a class that is no MIDlet included, with -3.
    auto fail = [this](int code, const char* report) {
        println(report + execClassName);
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
        emuApplication = application;
        application->startApp();
    } catch (const base::ThreadExit&) {
        throw;
    } catch (...) {
        fail(-3, "Error opening Class: ");
    }
}

bool Emulator::hostLoopPass() {
    if (emuForceExit) return false;
    if (m_window.screenModeChangeRequested) {
        switchScreenMode();
        m_window.screenModeChangeRequested = false;
    }
    m_presenter.openGL.pass();
    serveSerialCall();
    if (emuCloseMIDletRequest) {
        auto thread = MIDletThread.load();
        if (thread && !thread->isAlive()) {
            emuCloseMIDletRequest = false;
            MIDletThread.store(nullptr);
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
    if (!emuSerially.load()) return;
    serialCallWaitsForPaint = true;
    if (emuPaintRunning) return;
    serialCallWaitsForPaint = false;
    std::shared_ptr<base::Runnable> task = emuSerially.exchange(nullptr);
    if (task) task->run();
}

void Emulator::exitHost() {
    emuSerially.store(nullptr);
    printLine(" ");
    printLine("---------------");
    printLine("MIDlet Stopped!");
    printLine("===============");
    printLine(" ");
    m_presenter.openGL.close();
    endProcess(0);
}

}  // namespace host
