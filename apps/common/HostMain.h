#pragma once

#include <functional>
#include <string>
#include <vector>

namespace apps {

struct SystemServices;

using StartUp = std::function<void(const std::vector<std::string>&)>;
using AdjustServices = std::function<void(SystemServices&)>;

// The shared main() of the executables: builds and installs the desktop's
// services (after `adjust` has replaced any it drives itself), runs the
// start-up on this thread, then makes this thread the window thread. A
// failure of the start-up or of the window thread, an allocation failure
// included, is reported as "name: message" and ends the process with 1.
int hostMain(int argc, char** argv, const StartUp& startUp, const AdjustServices& adjust = {});

}  // namespace apps
