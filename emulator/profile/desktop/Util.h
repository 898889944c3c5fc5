#pragma once

#include "base/Object.h"

namespace desktop {

// The earlier full-screen facade: rebuilds the window at once, without
// storing the host setting.
class Util : public base::Runnable {
  public:
    explicit Util(bool fullScreenValue) : fullScreen(fullScreenValue) {}

    static bool getFullscreen();
    // Starts a thread that rebuilds the window in the requested mode.
    static void setFullscreen(bool on);

    void run() override;

    bool fullScreen;
};

}  // namespace desktop
