// The game executable: the fixed PC profile that starts Zavrosk.
#include "apps/common/HostMain.h"
#include "emulator/host/LaunchPC.h"

int main(int argc, char** argv) {
    return apps::hostMain(argc, argv,
                          [](const std::vector<std::string>& args) { host::LaunchPC::main(args); });
}
