// The game executable: the fixed PC profile that starts Zavrosk.
#include "apps/common/GameRegistration.h"
#include "apps/common/HostMain.h"
#include "apps/common/StandardStreams.h"
#include "emulator/host/LaunchPC.h"

int main(int argc, char** argv) {
    apps::prepareStandardStreams();
    apps::registerGame(host::LaunchPC::GAME_CLASS);
    return apps::hostMain(argc, argv,
                          [](const std::vector<std::string>& args) { host::LaunchPC::main(args); });
}
