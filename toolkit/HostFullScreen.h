#pragma once

namespace toolkit {

// The host's full-screen state, which the menus' full-screen switch follows;
// the application layer gives the desktop host's own.
class HostFullScreen {
  public:
    virtual ~HostFullScreen() = default;
    virtual bool isFullScreen() const = 0;
};

}  // namespace toolkit
