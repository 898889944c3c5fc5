#include "emulator/host/Emulator.h"

#include <cstdio>
#include <mutex>
#include <thread>

#include "base/Clock.h"
#include "base/Errors.h"
#include "base/Text.h"
#include "emulator/core/HostedApplication.h"
#include "emulator/host/ApplicationRegistry.h"
#include "emulator/host/HostSettings.h"
#include "emulator/profile/lcdui/Graphics.h"
#include "emulator/profile/lcdui/Image.h"

namespace host {

namespace {

// A display mode that full screen switched is put back before the process ends.
[[noreturn]] void endProcess(int code) {
    if (platform::hasWindowSystem()) platform::windowSystem().restoreDisplayMode();
    base::exitProcess(code);
}

}  // namespace

Emulator::Emulator() {
    platformTargetDesktop = emuUsePCKeyboard.load();
    caption = "QuillibarEmu ";
    emuLastKeyPressed = 1234567;  // a code no key produces
    emuKeyPressed = false;
    emuShowDebugInfo = true;
    emuHasPointerEvents = true;
    emuKeyMap = "Generic";
    emuRepaintCount = 0;
    emuMaxFPS = -1;
    if (platform::hasWindowSystem()) {
        platform::WindowSystem& device = platform::windowSystem();
        invisibleCursor = device.createCursor(platform::RasterImage(16, 16, 0),
                                              CURSOR_HOT_SPOT_TOP_LEFT_X, CURSOR_HOT_SPOT_TOP_LEFT_Y);
        defaultSystemCursor = device.defaultCursor();
    }
    cursorShown = true;
    emuInstance = this;
    repaintHook = this;
    interruptionEventSet = {204, 203, 207, 208};
}

Emulator::~Emulator() {
    Emulator* self = this;
    emuInstance.compare_exchange_strong(self, nullptr);
    RepaintHook* hook = this;
    repaintHook.compare_exchange_strong(hook, nullptr);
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

void Emulator::loadSettings() { emuFullScreenEnabled = HostSettings::loadFullScreen(); }

void Emulator::saveSettings() { HostSettings::saveFullScreen(emuFullScreenEnabled); }

void Emulator::emuStart(const std::string& className) {
    execClassName = className;
    std::thread([this] { run(); }).detach();
}

// --- host thread ---------------------------------------------------------------

void Emulator::run() {
    // An exit request from before the loop (notifyDestroyed inside startApp,
    // an early window close) must survive, so the flag is cleared here, before
    // the application starts, rather than after.
    emuForceExit = false;
    printLine(" ");
    printLine(" ");
    printLine("Starting MIDlet");
    printLine("---------------");
    printLine("Launching class: " + execClassName);

    startOpenGL();
    startApplication();
    emuMIDletStarted = true;

    for (;;) {
        bool goOn = true;
        try {
            goOn = hostLoopPass();
        } catch (const base::ThreadExit&) {
            throw;
        } catch (...) {
            screenModeChangeRequested = false;
            base::printCurrentTrace();
            printLine("error..........");
        }
        if (!goOn) break;
        base::sleepMillis(1);
    }
    exitHost();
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
        application->startApp();
    } catch (const base::ThreadExit&) {
        throw;
    } catch (...) {
        fail(-3, "Error opening Class: ");
    }
}

bool Emulator::hostLoopPass() {
    if (emuForceExit) return false;
    if (screenModeChangeRequested) {
        switchScreenMode();
        screenModeChangeRequested = false;
    }
    openGLPass();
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
    // and the clear from being dropped unrun.
    if (emuPaintRunning || !emuSerially.load()) return;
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
    closeOpenGL();
    endProcess(0);
}

}  // namespace host
