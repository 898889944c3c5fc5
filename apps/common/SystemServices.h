#pragma once

#include <memory>

#include "game/HostServices.h"
#include "platform/audio/AudioOutput.h"
#include "platform/window/GLDisplay.h"
#include "platform/window/WindowSystem.h"
#include "toolkit/FrameClock.h"
#include "toolkit/HostFullScreen.h"

namespace apps {

// Everything the program runs on, in one place: main builds the desktop's and
// a test application replaces the parts it drives. In the order they are
// installed: what comes later may use what came before.
struct SystemServices {
    std::unique_ptr<platform::WindowSystem> windows;
    // Draws into the window system's window.
    std::unique_ptr<platform::GLDisplay> glDisplay;
    std::shared_ptr<platform::AudioOutput> audio;
    // What the game asks of the desktop host (title, icon, cursor, full screen).
    std::unique_ptr<game::HostServices> gameHost;
    // The host's full-screen state, which the menus' setting follows.
    std::unique_ptr<toolkit::HostFullScreen> hostFullScreen;
    // The clock the game measures its frames with; none: the real one.
    std::shared_ptr<toolkit::FrameClock> frameClock;
};

// SDL's window system, OpenGL display and sound; with ZAVROSK_HEADLESS=1 in
// the environment the headless window system and an off-screen GL display,
// for runs without a screen.
SystemServices desktopServices();

// Owns the services while they are installed, the way an engine's main set-up
// and clean-up own its servers: hands each to the layer that uses it in the
// order above, and on the way out takes them down in reverse order, each
// layer told before its service goes.
class InstalledServices final {
  public:
    explicit InstalledServices(SystemServices services);
    ~InstalledServices();
    InstalledServices(const InstalledServices&) = delete;
    InstalledServices& operator=(const InstalledServices&) = delete;

  private:
    SystemServices m_services;
};

}  // namespace apps
