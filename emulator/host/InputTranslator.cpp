/*
 * Turns window-system events into calls on the current canvas, host commands or application
 * life-cycle calls. onWindowEvent sorts events by type. Keys go through translate to a handset
 * code unless a hot key claims them, and mouse positions go through toCanvas to canvas pixels
 * before deliverMouse picks the kind of canvas. The current canvas and application are read from
 * shared state at each event, because either may be absent. Many hot keys only set a shared
 * request flag, and the rest act on the window or presentation directly.
 */
#include "emulator/host/InputTranslator.h"

#include <algorithm>
#include <optional>

#include "base/Errors.h"
#include "emulator/core/DebugOutput.h"
#include "emulator/core/HostConfiguration.h"
#include "emulator/core/HostState.h"
#include "emulator/host/CanvasLimit.h"
#include "emulator/host/Emulator.h"
#include "emulator/profile/desktop/DesktopGameCanvas.h"
#include "emulator/profile/midlet/MIDlet.h"
#include "emulator/profile/rms/RecordStore.h"

using core::DebugOutput;
using core::HostConfiguration;
using core::HostedApplication;
using core::HostState;
using desktop::DesktopGameCanvas;

namespace host {

namespace {

// Window-system key codes.
constexpr int32_t VK_BACK_SPACE = 8, VK_ENTER = 10, VK_ESCAPE = 27, VK_SPACE = 32,
                  VK_PAGE_DOWN = 34, VK_LEFT = 37, VK_UP = 38, VK_RIGHT = 39, VK_DOWN = 40,
                  VK_0 = 48, VK_9 = 57, VK_A = 65, VK_Z = 90, VK_NUMPAD0 = 96, VK_NUMPAD9 = 105,
                  VK_F1 = 112, VK_F10 = 121, VK_F11 = 122, VK_F12 = 123, VK_DELETE = 127;

// Event identifiers of the window system, as the debug line names them.
constexpr int32_t WINDOW_ICONIFIED = 203, WINDOW_DEICONIFIED = 204, WINDOW_GAINED_FOCUS = 207,
                  WINDOW_LOST_FOCUS = 208;

// The handset code of a key in either mode; nullopt for a key without one.
std::optional<int32_t> translate(int32_t key) {
    // Enter, arrows and digits mean the same in both modes, so they are settled before the mode is
    // looked at. The configured codes are read at each key, so a keymap change takes effect at
    // once.
    if (key == VK_ENTER) return HostConfiguration::keypadOk.load();
    if (key == VK_LEFT) return HostConfiguration::keypadLeft.load();
    if (key == VK_UP) return HostConfiguration::keypadUp.load();
    if (key == VK_RIGHT) return HostConfiguration::keypadRight.load();
    if (key == VK_DOWN) return HostConfiguration::keypadDown.load();
    if (key >= VK_0 && key <= VK_9) return key;
    // Keypad digits become the character codes of the digits: key 101 gives '0' + 5, which is 53
    // or '5', the same code as the main-row 5.
    if (key >= VK_NUMPAD0 && key <= VK_NUMPAD9) return '0' + (key - VK_NUMPAD0);
    // PC mode passes letters, function keys, Backspace and Delete through under their own codes.
    // Escape stands in for the left softkey, Space doubles Enter, and anything else is dropped.
    if (HostConfiguration::emuUsePCKeyboard) {
        if (key >= VK_A && key <= VK_Z) return key;
        if ((key >= VK_F1 && key <= VK_F10) || key == VK_F11 || key == VK_F12) return key;
        if (key == VK_BACK_SPACE || key == VK_DELETE) return key;
        if (key == VK_ESCAPE) return HostConfiguration::leftSoftkey.load();
        if (key == VK_SPACE) return HostConfiguration::keypadOk.load();
        return std::nullopt;
    }
    // Letter key codes equal the upper-case character codes (VK_A is 65), so the character
    // literals match directly, whatever the shift state. Letters taken by isHandsetHotKey never
    // get this far, so a new mapping must avoid them.
    switch (key) {
        case 'C':
            return HostConfiguration::KEY_STAR;
        case 'V':
            return HostConfiguration::KEY_POUND;
        case 'Z':
        case VK_DELETE:
            return HostConfiguration::leftSoftkey.load();
        case 'X':
        case VK_PAGE_DOWN:
            return HostConfiguration::rightSoftkey.load();
        default:
            return std::nullopt;
    }
}

// Has to list the same keys as the cases in handsetHotKey. A key only listed here would be
// swallowed without effect, and one only handled there would never arrive. The list applies in
// handset mode alone; in PC mode these letters go to the canvas.
bool isHandsetHotKey(int32_t key) {
    switch (key) {
        case 'D':
        case 'E':
        case 'F':
        case 'H':
        case 'I':
        case 'M':
        case 'P':
        case 'R':
        case 'S':
        case 'T':
            return true;
        default:
            return false;
    }
}

int32_t eventId(platform::WindowEvent::Type type) {
    using Type = platform::WindowEvent::Type;
    switch (type) {
        case Type::Iconified:
            return WINDOW_ICONIFIED;
        case Type::Deiconified:
            return WINDOW_DEICONIFIED;
        case Type::FocusGained:
            return WINDOW_GAINED_FOCUS;
        case Type::FocusLost:
            return WINDOW_LOST_FOCUS;
        default:
            // Zero is not in the initial interruptionEventSet, so an event without an identifier
            // does not restart the application.
            return 0;
    }
}

const char* describe(platform::WindowEvent::Type type) {
    using Type = platform::WindowEvent::Type;
    switch (type) {
        case Type::Iconified:
            return "WINDOW_ICONIFIED";
        case Type::Deiconified:
            return "WINDOW_DEICONIFIED";
        case Type::FocusGained:
            return "WINDOW_GAINED_FOCUS";
        case Type::FocusLost:
            return "WINDOW_LOST_FOCUS";
        default:
            return "WINDOW_EVENT";
    }
}

}  // namespace

void InputTranslator::onWindowEvent(const platform::WindowEvent& event) {
    using Type = platform::WindowEvent::Type;
    switch (event.type) {
        case Type::KeyPressed:
            keyPressed(event.keyCode);
            break;
        case Type::KeyReleased:
            keyReleased(event.keyCode);
            break;
        case Type::MousePressed:
            mousePressed(event.x, event.y, event.button);
            break;
        case Type::MouseReleased:
            mouseReleased(event.x, event.y, event.button);
            break;
        case Type::MouseDragged:
            mouseDragged(event.x, event.y);
            break;
        case Type::MouseMoved:
            mouseMoved(event.x, event.y);
            break;
        case Type::MouseWheel:
            mouseWheelMoved(event.wheelRotation);
            break;
        // These four share one handler, which consults interruptionEventSet to decide whether the
        // application is interrupted.
        case Type::FocusGained:
        case Type::FocusLost:
        case Type::Iconified:
        case Type::Deiconified:
            handleInterruptionEvent(event);
            break;
        case Type::Closing:
            windowClosing();
            break;
    }
}

// --- keys ------------------------------------------------------------------------------

void InputTranslator::keyPressed(int32_t key) {
    // A held key sends repeated presses, and the canvas should see one. Only the last key is
    // remembered, so pressing a second key while the first is down still goes through.
    if (key == emuLastKeyPressed && emuKeyPressed) return;  // auto-repeat
    emuKeyPressed = true;
    emuLastKeyPressed = key;
    // In PC mode F11 takes the place of the F hot key, as F is then an ordinary letter. It acts on
    // the press and is not passed on to the canvas.
    if (HostConfiguration::emuUsePCKeyboard && key == VK_F11) {
        m_host.window().setFullScreen(!HostState::emuFullScreenEnabled);
        return;
    }
    if (!HostConfiguration::emuUsePCKeyboard && isHandsetHotKey(key)) {
        if (key == 'I') m_host.presenter().startPauseEvent();
        return;
    }
    std::optional<int32_t> code = translate(key);
    // Loaded once, so the null test and the call use the same pointer even if another thread
    // changes the current canvas.
    lcdui::Canvas* current = HostState::canvas.load();
    if (code && current) current->keyPressed(*code);
}

void InputTranslator::keyReleased(int32_t key) {
    // Cleared before anything else, so that the next press of the same key is not taken for
    // auto-repeat.
    emuKeyPressed = false;
    if (!HostConfiguration::emuUsePCKeyboard && isHandsetHotKey(key)) {
        handsetHotKey(key);
        return;
    }
    std::optional<int32_t> code = translate(key);
    lcdui::Canvas* current = HostState::canvas.load();
    if (code && current) current->keyReleased(*code);
}

bool InputTranslator::handsetHotKey(int32_t key) {
    switch (key) {
        case 'D':
            HostConfiguration::emuShowDebugInfo = !HostConfiguration::emuShowDebugInfo;
            DebugOutput::printLine(std::string("Show Debug Info: ") +
                                   (HostConfiguration::emuShowDebugInfo ? "true" : "false"));
            return true;
        case 'E':
            // Only a request: the erasing is left to whoever reads the flag. Screenshot and single
            // tick below work the same way.
            HostState::emuEraseScreenRequest = true;
            DebugOutput::println("Screen erased.");
            return true;
        case 'F':
            m_host.window().setFullScreen(!HostState::emuFullScreenEnabled);
            return true;
        case 'H':
            HostState::emuMakeScreenShot = true;
            return true;
        case 'I':
            // Ends the pause event that keyPressed began for the same key.
            m_host.presenter().stopPauseEvent();
            return true;
        case 'M':
            rms::RecordStore::emuPrintRMS();
            return true;
        case 'P':
            HostState::emuMIDletPaused = !HostState::emuMIDletPaused;
            // Only the step into the pause is announced; resuming is silent.
            if (HostState::emuMIDletPaused) DebugOutput::println("Paused!");
            return true;
        case 'R':
            m_host.window().rotateWindow();
            // Printed after the rotation, so the size is the new one: a 240x320 canvas reports
            // 320x240.
            DebugOutput::println(
                "canvas rotated: " + std::to_string(HostConfiguration::canvasWidth) + "x" +
                std::to_string(HostConfiguration::canvasHeight));
            return true;
        case 'S': {
            // 1, 2, 3 and round again; a step the canvas would outgrow the
            // window limit at goes back to 1 as well.
            const int32_t zoom = HostConfiguration::canvasZoom + 1;
            const bool fits = CanvasLimit::fits(HostConfiguration::canvasWidth,
                                                HostConfiguration::canvasHeight, zoom);
            // From zoom 2 the step is 3 if the canvas still fits, otherwise 1. From 3 it is 4 and
            // so back to 1, and a larger zoom from the command line, say 5, also drops to 1.
            HostConfiguration::canvasZoom = zoom >= 4 || !fits ? 1 : zoom;
            m_host.window().resizeWindow();
            DebugOutput::println("zoom : " + std::to_string(HostConfiguration::canvasZoom));
            return true;
        }
        case 'T':
            HostState::emuRunOneTick = true;
            return true;
        default:
            return false;
    }
}

// --- mouse -------------------------------------------------------------------------------

void InputTranslator::toCanvas(int32_t x, int32_t y, int32_t& cx, int32_t& cy) {
    // A zoom below 1 counts as 1, which also keeps the divisions below from dividing by zero.
    const int32_t zoom = std::max<int32_t>(1, HostConfiguration::canvasZoom);
    // With the canvas at 0 and zoom 2, window x 250 becomes 125; on a canvas 240 wide, x 500
    // becomes 250 and is clamped to 239. The canvas must be at least one pixel each way, since
    // std::clamp needs an upper bound no lower than the lower one.
    cx = std::clamp<int32_t>((x - m_host.window().canvasAxisX) / zoom, 0,
                             HostConfiguration::canvasWidth - 1);
    cy = std::clamp<int32_t>((y - m_host.window().canvasAxisY) / zoom, 0,
                             HostConfiguration::canvasHeight - 1);
    // Kept for mouseWheelMoved, whose event brings no position.
    HostState::lastMouseX = cx;
    HostState::lastMouseY = cy;
}

void InputTranslator::mousePressed(int32_t x, int32_t y, int32_t button) {
    deliverMouse(
        x, y,
        [button](DesktopGameCanvas& d, int32_t cx, int32_t cy) {
            d.mouseButtonPressed(cx, cy, button);
        },
        [button](lcdui::Canvas& c, int32_t cx, int32_t cy) {
            // Handset pointers know no buttons, so only button 1 counts as a touch; a desktop
            // canvas gets every button with its number.
            if (button == 1) c.pointerPressed(cx, cy);
        });
}

void InputTranslator::mouseReleased(int32_t x, int32_t y, int32_t button) {
    deliverMouse(
        x, y,
        [button](DesktopGameCanvas& d, int32_t cx, int32_t cy) {
            d.mouseButtonReleased(cx, cy, button);
        },
        [button](lcdui::Canvas& c, int32_t cx, int32_t cy) {
            if (button == 1) c.pointerReleased(cx, cy);
        });
}

void InputTranslator::mouseDragged(int32_t x, int32_t y) {
    deliverMouse(
        x, y, [](DesktopGameCanvas& d, int32_t cx, int32_t cy) { d.mouseDragged(cx, cy); },
        [](lcdui::Canvas& c, int32_t cx, int32_t cy) { c.pointerDragged(cx, cy); });
}

void InputTranslator::mouseMoved(int32_t x, int32_t y) {
    deliverMouse(
        x, y, [](DesktopGameCanvas& d, int32_t cx, int32_t cy) { d.mouseMoved(cx, cy); },
        [](lcdui::Canvas& c, int32_t cx, int32_t cy) { c.pointerDragged(cx, cy); });
}

// Defined in this source file, so only callers in it can instantiate the template. The two
// callables keep the lookup, the start-up test and the choice of canvas in one place.
template <typename DesktopCall, typename PointerCall>
void InputTranslator::deliverMouse(int32_t x, int32_t y, DesktopCall desktopCall,
                                   PointerCall pointerCall) {
    int32_t cx, cy;
    // Done before the start-up test, so the last mouse position is up to date even when the event
    // goes nowhere.
    toCanvas(x, y, cx, cy);
    lcdui::Canvas* current = HostState::canvas.load();
    if (!HostState::emuMIDletStarted || !current) return;
    if (auto* desktop = dynamic_cast<DesktopGameCanvas*>(current)) {
        desktopCall(*desktop, cx, cy);
    } else {
        pointerCall(*current, cx, cy);
    }
}

void InputTranslator::mouseWheelMoved(int32_t rotation) {
    lcdui::Canvas* current = HostState::canvas.load();
    // A rotation of zero has no direction and is dropped.
    if (!HostState::emuMIDletStarted || !current || rotation == 0) return;
    if (auto* desktop = dynamic_cast<DesktopGameCanvas*>(current)) {
        // Only the direction is passed on: a rotation of -3 makes one call with true, and 3 makes
        // one call with false. Other canvases get no wheel events.
        desktop->wheelScrolled(HostState::lastMouseX, HostState::lastMouseY, rotation < 0);
    }
}

// --- window events ---------------------------------------------------------------------------

void InputTranslator::handleInterruptionEvent(const platform::WindowEvent& event) {
    if (HostConfiguration::emuShowDebugInfo) {
        DebugOutput::println(std::string("hanldeInterruptionEvent:: event caught, ") +
                             describe(event.type));
    }
    midlet::MIDlet* application = midlet::MIDlet::currentMIDlet.load();
    // Interruptions before start-up are ignored, as are events whose identifier has been taken out
    // of the set.
    if (!HostState::emuMIDletStarted || !application ||
        !interruptionEventSet.count(eventId(event.type))) {
        return;
    }
    try {
        // Pause and restart follow each other at once, for losing focus as well as for gaining it.
        // If pauseApp throws, startApp is skipped for this event.
        application->pauseApp();
        application->startApp();
    } catch (const base::Exception& e) {
        base::printTrace(e);
    }
}

void InputTranslator::windowClosing() {
    // Set before the notify, so the host loop sees the exit request when it wakes.
    HostState::emuForceExit = true;
    HostState::hostLoopWake.notify();
    // A game thread waiting for a present is let go: the window thread will
    // not present again, and destroyApp may wait for that thread to end.
    m_host.presenter().frameHandOff.close();
    HostedApplication* application = HostState::emuApplication.load();
    // With no application there is nothing to destroy; the exit request above stands all the same.
    if (!application) return;
    try {
        application->destroyApp(true);
    } catch (const std::exception&) {
        // Closing goes on whatever the application says.
    }
}

}  // namespace host
