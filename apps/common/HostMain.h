#pragma once

#include <functional>
#include <string>
#include <vector>

namespace apps {

// The shared main() of the executables: picks the window system, runs the
// start-up on this thread, then makes this thread the window thread. A failure
// of the start-up or of the window thread, an allocation failure included, is
// reported as "name: message" and ends the process with 1.
int hostMain(int argc, char** argv,
             const std::function<void(const std::vector<std::string>&)>& startUp);

}  // namespace apps
