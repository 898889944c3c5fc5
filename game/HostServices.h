#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace lcdui {
class Image;
}

namespace game {

// What the game asks of the desktop host: window title and icon, the cursor
// and the full-screen state. The application installs the host's own (and
// keeps it; the process state holds only the pointer, which a reset forgets);
// until then a quiet stand-in answers (windowed, nothing shown).
class HostServices {
  public:
    virtual ~HostServices() = default;
    virtual bool getFullscreen() { return false; }
    virtual void setFullscreen(bool) {}
    virtual void setCursor(bool) {}
    virtual void setCursorImage(const std::shared_ptr<lcdui::Image>&, int32_t, int32_t) {}
    virtual void setFrameIcon(const std::shared_ptr<lcdui::Image>&) {}
    virtual void setTitle(const std::u16string&) {}

    // nullptr takes the installed one down again.
    static void install(HostServices* services);
    static HostServices& get();
};

}  // namespace game
