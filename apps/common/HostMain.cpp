/*
 * Sets up the platform layer, then runs the caller's start-up and hands this thread to the window
 * system. The backends are installed before the start-up runs, so code called from it already
 * finds a window system, a display and an audio output. The start-up must leave an emulator
 * behind, because the window loop runs on that object.
 */
#include "apps/common/HostMain.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "base/Clock.h"
#include "base/Errors.h"
#include "emulator/host/Emulator.h"
#include "platform/audio/AudioOutput.h"
#include "platform/null/HeadlessWindowSystem.h"
#include "platform/sdl/SdlAudioOutput.h"
#include "platform/sdl/SdlGLDisplay.h"
#include "platform/sdl/SdlOffscreenGLDisplay.h"
#include "platform/sdl/SdlWindowSystem.h"

namespace apps {

int hostMain(int argc, char** argv,
             const std::function<void(const std::vector<std::string>&)>& startUp) {
    std::vector<std::string> args(argv + 1, argv + argc);
    try {
        // Tests run the host without a display by asking for the headless backend.
        const char* headless = std::getenv("ZAVROSK_HEADLESS");
        // Exactly "1" selects the headless backend; an unset variable or another value gives the
        // SDL one.
        if (headless && std::string(headless) == "1") {
            platform::installWindowSystem(std::make_unique<platform::HeadlessWindowSystem>());
            platform::installGLDisplay(std::make_unique<platform::SdlOffscreenGLDisplay>());
        } else {
            // The display keeps working with the window system it was built from: moving the
            // unique_ptr hands over ownership but leaves the object at its address.
            auto windows = std::make_unique<platform::SdlWindowSystem>();
            platform::installGLDisplay(std::make_unique<platform::SdlGLDisplay>(*windows));
            platform::installWindowSystem(std::move(windows));
        }
        // The device opens with the first sound, so a silent run needs none.
        platform::AudioOutput::setDefault(std::make_shared<platform::SdlAudioOutput>());
        startUp(args);
    } catch (const base::Exception& e) {
        std::string program = argc > 0 ? argv[0] : "zavrosk";
        // Without a slash, find_last_of gives npos, and npos + 1 wraps to 0, so the whole name
        // stays; "/opt/bin/game" becomes "game".
        program = program.substr(program.find_last_of('/') + 1);
        std::fprintf(stderr, "%s: %s\n", program.c_str(),
                     e.getMessage().empty() ? e.name() : e.getMessage().c_str());
        base::exitProcess(1);
    }
    host::Emulator* emulator = host::Emulator::getEmulator();
    // A start-up can return without an exception and still have created no emulator; that also
    // ends with 1.
    if (!emulator) base::exitProcess(1);
    platform::windowSystem().run(*emulator);
    base::exitProcess(0);
}

}  // namespace apps
