#pragma once

#include <functional>
#include <memory>

#include "game/HostServices.h"
#include "platform/audio/AudioOutput.h"
#include "platform/window/GLDisplay.h"
#include "platform/window/WindowSystem.h"
#include "toolkit/FrameClock.h"

namespace apps {

// Everything the program runs on, in one place: main builds the desktop's,
// a test application replaces the parts it drives, and install() hands each
// to the layer that uses it.
struct SystemServices {
    std::unique_ptr<platform::WindowSystem> windows;
    std::unique_ptr<platform::GLDisplay> glDisplay;
    std::shared_ptr<platform::AudioOutput> audio;
    // What the game asks of the desktop host (title, icon, cursor, full screen).
    std::shared_ptr<game::HostServices> gameHost;
    // The host's full-screen state, which the menus' setting follows.
    std::function<bool()> hostFullScreen;
    // The clock the game measures its frames with; none: the real one.
    std::shared_ptr<toolkit::FrameClock> frameClock;
};

// SDL's window system, OpenGL display and sound; with ZAVROSK_HEADLESS=1 in
// the environment the headless window system and an off-screen GL display,
// for runs without a screen.
SystemServices desktopServices();

void install(SystemServices services);

}  // namespace apps
