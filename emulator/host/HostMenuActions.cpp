/*
 * Carries out a host menu command given by its identifier. Some commands act at once, some are
 * replayed as hot-key strokes, and some change the canvas size or zoom. The command runs while the
 * game thread is held off painting; for a new size or zoom it only sets the configuration, and the
 * canvas image, the window and the menu's zoom marks follow once the hold has ended. An identifier
 * that fits no branch changes nothing.
 */
#include "emulator/host/HostMenuActions.h"

#include <array>
#include <string>
#include <string_view>
#include <utility>

#include "base/Clock.h"
#include "emulator/core/DebugOutput.h"
#include "emulator/core/HostConfiguration.h"
#include "emulator/core/HostState.h"
#include "emulator/host/Emulator.h"

using core::DebugOutput;
using core::HostConfiguration;
using core::HostState;

namespace host {

namespace {

struct CanvasSize {
    int32_t width;
    int32_t height;
};

constexpr std::array<std::pair<std::string_view, CanvasSize>, 8> SCREEN_SIZES{{
    {"idScreenSize_S30", {101, 80}},
    {"idScreenSize_S40", {128, 128}},
    {"idScreenSize_S40e", {128, 160}},
    {"idScreenSize_S60", {176, 208}},
    {"idScreenSize_S80", {240, 320}},
    {"idScreenSize_S90", {352, 416}},
    {"idScreenSize_WEB", {480, 360}},
    {"idScreenSize_PC", {800, 600}},
}};

// Actions that stand for a host hot key of the handset key mode.
constexpr std::array<std::pair<std::string_view, int32_t>, 7> KEY_ACTIONS{{
    {"idPause", 'P'},
    {"idTick", 'T'},
    {"idSize", 'S'},
    {"idRotate", 'R'},
    {"idErase", 'E'},
    {"idShot", 'H'},
    {"idDebug", 'D'},
}};

// The value of the command's row, or none.
template <class Value, size_t N>
const Value* lookUp(const std::array<std::pair<std::string_view, Value>, N>& table,
                    std::string_view command) {
    // Bound by reference so that the returned address lies in the table itself; with a copy it
    // would dangle.
    for (const auto& [name, value] : table) {
        if (name == command) return &value;
    }
    return nullptr;
}

// Smaller canvases get a larger zoom: 240x320 is 76800 pixels and gives 1, 176x208 is 36608 and
// gives 2, 128x128 is 16384 and gives 3, 101x80 is 8080 and gives 4.
int32_t autoZoom(int64_t area) {
    if (area >= 56000) return 1;
    if (area >= 28000) return 2;
    if (area >= 12000) return 3;
    return 4;
}

constexpr const char* ABOUT_TEXT =
    "QuillibarEmu v2.1 - Rev.5\n\n"
    "Runs handset applications on the desktop.\n"
    "Made by the Zavrosk developers.";

}  // namespace

void HostMenuActions::actionPerformed(const std::string& command) {
    bool resize = false;
    {
        // Waits for a paint in progress to end, so this must not be called from inside a paint on
        // the game thread: it would wait for itself.
        FrameHandOff::Hold hold(m_host.presenter().frameHandOff);
        base::yieldThread();
        const int32_t* key = lookUp(KEY_ACTIONS, command);
        const CanvasSize* size = lookUp(SCREEN_SIZES, command);
        if (command == "idSalir") {
            platform::windowSystem().restoreDisplayMode();
            base::exitProcess(0);
        } else if (command == "idAbout") {
            platform::windowSystem().showMessage("About", ABOUT_TEXT);
        } else if (command == "idHelp") {
            platform::windowSystem().showMessage("Help", std::string(hostHelpText()));
        } else if (command == "idOpenMIDlet") {
            // The window layer has no file chooser, and the choice was never used.
        } else if (command == "idCloseMIDlet") {
            // Set before the notify, so the host loop finds the request when it wakes.
            HostState::emuCloseMIDletRequest = true;
            HostState::hostLoopWake.notify();
        } else if (key) {
            m_host.input().keyPressed(*key);
            m_host.input().keyReleased(*key);
        } else if (command == "idICall") {
            // Unlike the strokes above, the key stays down for a second, and the hold stays in
            // force all that time.
            m_host.input().keyPressed('I');
            base::sleepMillis(1000);
            m_host.input().keyReleased('I');
        } else if (size) {
            HostConfiguration::canvasWidth = size->width;
            HostConfiguration::canvasHeight = size->height;
            // The other sizes keep the current zoom.
            if (command == "idScreenSize_PC") HostConfiguration::canvasZoom = 1;
            resize = true;
        } else if (command.rfind("idSize_x", 0) == 0 && command.size() == 9 && command[8] >= '1' &&
                   command[8] <= '4') {
            // For "idSize_x3" the character at index 8 is '3', which gives 3.
            HostConfiguration::canvasZoom = command[8] - '0';
            resize = true;
        } else if (command == "idSize_Auto") {
            // Widened before the multiplication, so the product is computed in 64 bits.
            HostConfiguration::canvasZoom =
                autoZoom(static_cast<int64_t>(HostConfiguration::canvasWidth) *
                         HostConfiguration::canvasHeight);
            resize = true;
        } else if (command == "idAlwaysOnTop") {
            HostState::emuAlwaysOnTop = !HostState::emuAlwaysOnTop;
            platform::windowSystem().setAlwaysOnTop(HostState::emuAlwaysOnTop);
        } else if (command == "idFullScreen") {
            m_host.window().setdownWindow();
            base::sleepMillis(500);
            HostState::emuFullScreenEnabled = !HostState::emuFullScreenEnabled;
            m_host.window().setupWindow(HostState::emuFullScreenEnabled);
        }
    }
    if (!resize) return;
    // Makes the off-screen image anew at the size just set, before the window is resized.
    m_host.emuInit();
    m_host.window().resizeWindow();
    DebugOutput::println("new Zoom factor: " + std::to_string(HostConfiguration::canvasWidth) +
                         "x" + std::to_string(HostConfiguration::canvasHeight));
    for (int32_t zoom = 1; zoom <= 4; ++zoom) {
        // Sets one radio item and clears the others, as the items do not exclude each other by
        // themselves. Without a menu bar the search gives null and nothing is marked.
        if (HostMenuItem* radio = findMenuItem(menuBar.get(), "idSize_x" + std::to_string(zoom))) {
            radio->selected = zoom == HostConfiguration::canvasZoom;
        }
    }
}

}  // namespace host
