// The generic launcher with the test applications registered. Started with
// "--launch-pc" first it starts as the game executable does (the fixed PC
// profile), with the probe application in place of the game; "--launch-shell"
// does the same with the stand-in game on the real game shell, driven by
// commands on the standard input when the window system is headless;
// "--launch-game" with the real game on a driven clock.
#include <memory>
#include <string>

#include "apps/common/HostMain.h"
#include "apps/common/StandardStreams.h"
#include "apps/common/SystemServices.h"
#include "apps/testapps/DrivenFrameClock.h"
#include "apps/testapps/ReportedGame.h"
#include "apps/testapps/ScriptedInput.h"
#include "apps/testapps/TestApplications.h"
#include "emulator/host/Launch.h"
#include "emulator/host/LaunchPC.h"

int main(int argc, char** argv) {
    apps::prepareStandardStreams();
    testapps::registerTestApplications();
    if (argc > 1 && std::string(argv[1]) == "--launch-shell") {
        testapps::registerStandInAsGame(host::LaunchPC::GAME_CLASS);
        argv[1] = argv[0];
        return apps::hostMain(argc - 1, argv + 1, [](const std::vector<std::string>& args) {
            testapps::ScriptedInput::start();
            host::LaunchPC::main(args);
        });
    }
    if (argc > 1 && (std::string(argv[1]) == "--launch-game" ||
                     std::string(argv[1]) == "--launch-game-paced")) {
        // The real game, its views reported, on a clock the driver steps
        // (or, paced, on the real clock).
        testapps::ReportedGame::registerAs(host::LaunchPC::GAME_CLASS);
        std::shared_ptr<testapps::DrivenFrameClock> clock;
        if (std::string(argv[1]) == "--launch-game") {
            clock = std::make_shared<testapps::DrivenFrameClock>();
            testapps::ScriptedInput::sm_onStep = [clock](int32_t millis) {
                clock->setStep(millis);
            };
        }
        argv[1] = argv[0];
        return apps::hostMain(
            argc - 1, argv + 1,
            [](const std::vector<std::string>& args) {
                testapps::ScriptedInput::start();
                host::LaunchPC::main(args);
            },
            [clock](apps::SystemServices& services) { services.frameClock = clock; });
    }
    if (argc > 1 && std::string(argv[1]) == "--launch-pc") {
        testapps::registerProbeAsGame(host::LaunchPC::GAME_CLASS);
        argv[1] = argv[0];
        return apps::hostMain(argc - 1, argv + 1, [](const std::vector<std::string>& args) {
            host::LaunchPC::main(args);
        });
    }
    return apps::hostMain(argc, argv,
                          [](const std::vector<std::string>& args) { host::Launch launch(args); });
}
