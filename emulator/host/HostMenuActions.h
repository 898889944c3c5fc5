#pragma once

#include <memory>
#include <string>

#include "emulator/host/HostMenu.h"

namespace host {

class Emulator;

// What the host menu's items do, on the window thread.
class HostMenuActions final {
  public:
    // The actions work on the host's window, input and off-screen image.
    explicit HostMenuActions(Emulator& host) : m_host(host) {}
    HostMenuActions(const HostMenuActions&) = delete;
    HostMenuActions& operator=(const HostMenuActions&) = delete;

    // Holds the game thread, acts on the identifier, and resizes when the
    // canvas size or zoom changed.
    void actionPerformed(const std::string& command);

    // The menu bar the actions keep up to date; none while no window shows one.
    std::unique_ptr<HostMenuBar> menuBar;

  private:
    Emulator& m_host;
};

}  // namespace host
