/*
 * Runs an executable from its arguments to its exit code: services are built, adjusted and
 * installed, then the start-up runs, then the emulator's window loop takes over this thread. The
 * services must be installed before the start-up.
 */
#include "apps/common/HostMain.h"

#include <exception>
#include <memory>
#include <new>
#include <string>

#include "apps/common/SystemServices.h"
#include "base/Clock.h"
#include "base/ConsoleOutput.h"
#include "base/Errors.h"
#include "emulator/host/Emulator.h"
#include "platform/sdl/SoftwareRasteriserThreads.h"
#include "platform/window/WindowSystem.h"

namespace apps {

int hostMain(int argc, char** argv, const StartUp& startUp, const AdjustServices& adjust) {
    platform::limitSoftwareRasteriserThreads();
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string program = argc > 0 ? argv[0] : "zavrosk";
    // "/opt/bin/zavrosk" gives "zavrosk"; with no slash, npos + 1 wraps to 0 and the whole name
    // stays.
    program = program.substr(program.find_last_of('/') + 1);
    auto fail = [&program](const std::string& message) {
        base::ConsoleOutput::err().writeLine(program + ": " + message);
        base::exitProcess(1);
    };
    try {
        SystemServices services = desktopServices();
        if (adjust) adjust(services);
        // Lives until the process ends, with this frame.
        const InstalledServices installed(std::move(services));
        startUp(args);
        host::Emulator* emulator = host::Emulator::getEmulator();
        // A start-up that returns without an emulator ends with 1 and no message.
        if (!emulator) base::exitProcess(1);
        platform::windowSystem().run(*emulator);
    } catch (const base::Exception& e) {
        fail(e.getMessage().empty() ? e.name() : e.getMessage());
    } catch (const std::bad_alloc&) {
        // Caught ahead of std::exception, its base class, which would otherwise take it.
        fail("out of memory");
    } catch (const std::exception& e) {
        fail(e.what());
    }
    base::exitProcess(0);
}

}  // namespace apps
