#include "apps/common/HostMain.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <new>
#include <string>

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
    std::string program = argc > 0 ? argv[0] : "zavrosk";
    program = program.substr(program.find_last_of('/') + 1);
    auto fail = [&program](const std::string& message) {
        std::fprintf(stderr, "%s: %s\n", program.c_str(), message.c_str());
        base::exitProcess(1);
    };
    try {
        // Tests run the host without a display by asking for the headless backend.
        const char* headless = std::getenv("ZAVROSK_HEADLESS");
        if (headless && std::string(headless) == "1") {
            auto windows = std::make_unique<platform::HeadlessWindowSystem>();
            // Nobody in the process looks at the frames, which would pile up.
            windows->setKeepFrames(false);
            platform::installWindowSystem(std::move(windows));
            platform::installGLDisplay(std::make_unique<platform::SdlOffscreenGLDisplay>());
        } else {
            auto windows = std::make_unique<platform::SdlWindowSystem>();
            platform::installGLDisplay(std::make_unique<platform::SdlGLDisplay>(*windows));
            platform::installWindowSystem(std::move(windows));
        }
        // The device opens with the first sound, so a silent run needs none.
        platform::AudioOutput::setDefault(std::make_shared<platform::SdlAudioOutput>());
        startUp(args);
        host::Emulator* emulator = host::Emulator::getEmulator();
        if (!emulator) base::exitProcess(1);
        platform::windowSystem().run(*emulator);
    } catch (const base::Exception& e) {
        fail(e.getMessage().empty() ? e.name() : e.getMessage());
    } catch (const std::bad_alloc&) {
        fail("out of memory");
    } catch (const std::exception& e) {
        fail(e.what());
    }
    base::exitProcess(0);
}

}  // namespace apps
