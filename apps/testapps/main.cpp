// The generic launcher with the test applications registered.
#include "apps/common/HostMain.h"
#include "apps/testapps/TestApplications.h"
#include "emulator/host/Launch.h"

int main(int argc, char** argv) {
    testapps::registerTestApplications();
    return apps::hostMain(argc, argv, [](const std::vector<std::string>& args) {
        host::Launch launch(args);
    });
}
