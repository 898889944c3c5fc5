// The generic launcher: runs a handset application with a configurable host.
#include "apps/common/GameRegistration.h"
#include "apps/common/HostMain.h"
#include "apps/common/StandardStreams.h"
#include "emulator/host/Launch.h"
#include "emulator/host/LaunchPC.h"

int main(int argc, char** argv) {
    apps::prepareStandardStreams();
    apps::registerGame(host::LaunchPC::GAME_CLASS);
    return apps::hostMain(argc, argv,
                          [](const std::vector<std::string>& args) { host::Launch launch(args); });
}
