// The generic launcher with the test applications registered. Started with
// "--launch-pc" first it starts as the game executable does (the fixed PC
// profile), with the probe application in place of the game.
#include <string>

#include "apps/common/HostMain.h"
#include "apps/testapps/TestApplications.h"
#include "emulator/host/Launch.h"
#include "emulator/host/LaunchPC.h"

int main(int argc, char** argv) {
    testapps::registerTestApplications();
    if (argc > 1 && std::string(argv[1]) == "--launch-pc") {
        testapps::registerProbeAsGame(host::LaunchPC::GAME_CLASS);
        argv[1] = argv[0];
        return apps::hostMain(argc - 1, argv + 1, [](const std::vector<std::string>& args) {
            host::LaunchPC::main(args);
        });
    }
    return apps::hostMain(argc, argv, [](const std::vector<std::string>& args) {
        host::Launch launch(args);
    });
}
