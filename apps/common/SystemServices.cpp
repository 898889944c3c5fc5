#include "apps/common/SystemServices.h"

#include <cstdlib>
#include <string>

#include "apps/common/QBEmuHostServices.h"
#include "emulator/profile/desktop/QBEmuUtils.h"
#include "game/HostServices.h"
#include "platform/audio/AudioOutput.h"
#include "platform/null/HeadlessWindowSystem.h"
#include "platform/sdl/SdlAudioOutput.h"
#include "platform/sdl/SdlGLDisplay.h"
#include "platform/sdl/SdlOffscreenGLDisplay.h"
#include "platform/sdl/SdlWindowSystem.h"
#include "platform/window/GLDisplay.h"
#include "platform/window/WindowSystem.h"
#include "toolkit/GameMIDlet.h"
#include "toolkit/MenuLogic.h"

namespace apps {

SystemServices desktopServices() {
    SystemServices services;
    const char* headless = std::getenv("ZAVROSK_HEADLESS");
    if (headless && std::string(headless) == "1") {
        auto windows = std::make_unique<platform::HeadlessWindowSystem>();
        // Nobody in the process looks at the frames, which would pile up.
        windows->setKeepFrames(false);
        services.windows = std::move(windows);
        services.glDisplay = std::make_unique<platform::SdlOffscreenGLDisplay>();
    } else {
        auto windows = std::make_unique<platform::SdlWindowSystem>();
        services.glDisplay = std::make_unique<platform::SdlGLDisplay>(*windows);
        services.windows = std::move(windows);
    }
    // The device opens with the first sound, so a silent run needs none.
    services.audio = std::make_shared<platform::SdlAudioOutput>();
    services.gameHost = std::make_shared<QBEmuHostServices>();
    services.hostFullScreen = [] { return host::QBEmuUtils::getFullscreen(); };
    return services;
}

void install(SystemServices services) {
    platform::installGLDisplay(std::move(services.glDisplay));
    platform::installWindowSystem(std::move(services.windows));
    platform::AudioOutput::setDefault(std::move(services.audio));
    game::HostServices::install(std::move(services.gameHost));
    toolkit::MenuLogic::sm_hostFullScreen = std::move(services.hostFullScreen);
    toolkit::GameMIDlet::sm_frameClock = std::move(services.frameClock);
}

}  // namespace apps
