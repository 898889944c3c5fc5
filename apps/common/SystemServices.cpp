/*
 * Chooses the set of services for this process and ties their installation to the life of one
 * object. desktopServices() only builds them; nothing is reachable by the other layers until
 * InstalledServices takes the set over. The layers mostly get raw pointers, so the
 * InstalledServices object must outlive their use of them.
 */
#include "apps/common/SystemServices.h"

#include <cstdlib>
#include <string>

#include "apps/common/QBEmuHostServices.h"
#include "platform/null/HeadlessWindowSystem.h"
#include "platform/sdl/SdlAudioOutput.h"
#include "platform/sdl/SdlGLDisplay.h"
#include "platform/sdl/SdlOffscreenGLDisplay.h"
#include "platform/sdl/SdlWindowSystem.h"
#include "toolkit/GameMIDlet.h"
#include "toolkit/MenuLogic.h"

namespace apps {

SystemServices desktopServices() {
    SystemServices services;
    const char* headless = std::getenv("ZAVROSK_HEADLESS");
    // Only the exact value "1" selects the headless set; unset, empty or "true" gives the SDL
    // window.
    if (headless && std::string(headless) == "1") {
        auto windows = std::make_unique<platform::HeadlessWindowSystem>();
        // Nobody in the process looks at the frames, which would pile up.
        windows->setKeepFrames(false);
        services.windows = std::move(windows);
        services.glDisplay = std::make_unique<platform::SdlOffscreenGLDisplay>();
    } else {
        auto windows = std::make_unique<platform::SdlWindowSystem>();
        // The display takes the window system by reference, so it is built before the pointer is
        // moved away. The move changes the owner, not the object's address, so the reference stays
        // good.
        services.glDisplay = std::make_unique<platform::SdlGLDisplay>(*windows);
        services.windows = std::move(windows);
    }
    // The device opens with the first sound, so a silent run needs none.
    services.audio = std::make_shared<platform::SdlAudioOutput>();
    services.gameHost = std::make_unique<QBEmuHostServices>();
    services.hostFullScreen = std::make_unique<QBEmuFullScreen>();
    // frameClock is left null here.
    return services;
}

InstalledServices::InstalledServices(SystemServices services) : m_services(std::move(services)) {
    platform::installWindowSystem(m_services.windows.get());
    platform::installGLDisplay(m_services.glDisplay.get());
    platform::AudioOutput::setDefault(m_services.audio);
    game::HostServices::install(m_services.gameHost.get());
    toolkit::MenuLogic::sm_hostFullScreen = m_services.hostFullScreen.get();
    toolkit::GameMIDlet::sm_frameClock = m_services.frameClock;
}

// Each pointer is cleared before its object is released, so no layer is left holding a dangling
// one. The explicit resets keep these pairs in step, and the GL display goes before the window
// system it was built on.
InstalledServices::~InstalledServices() {
    toolkit::GameMIDlet::sm_frameClock = nullptr;
    m_services.frameClock.reset();
    toolkit::MenuLogic::sm_hostFullScreen = nullptr;
    m_services.hostFullScreen.reset();
    game::HostServices::install(nullptr);
    m_services.gameHost.reset();
    platform::AudioOutput::setDefault(nullptr);
    m_services.audio.reset();
    platform::installGLDisplay(nullptr);
    m_services.glDisplay.reset();
    platform::installWindowSystem(nullptr);
    m_services.windows.reset();
}

}  // namespace apps
