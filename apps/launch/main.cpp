// The generic launcher: runs a handset application with a configurable host.
#include "apps/common/HostMain.h"
#include "emulator/host/Launch.h"

int main(int argc, char** argv) {
    return apps::hostMain(argc, argv,
                          [](const std::vector<std::string>& args) { host::Launch launch(args); });
}
