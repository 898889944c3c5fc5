// Keyboard, mouse and window events, on the window thread: handset key codes
// and pointer events for the current canvas, desktop mouse hooks for a
// DesktopGameCanvas, host hot keys, and the application's pause and restart.
#include <algorithm>

#include "base/Errors.h"
#include "emulator/host/Emulator.h"
#include "emulator/profile/lcdui/game/DesktopGameCanvas.h"
#include "emulator/profile/midlet/MIDlet.h"
#include "emulator/profile/rms/RecordStore.h"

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
    // Enter and the arrows come first because both keyboard modes share them. Their codes are read
    // at each call, so a changed key map applies from the next event on.
    if (key == VK_ENTER) return Emulator::keypadOk.load();
    if (key == VK_LEFT) return Emulator::keypadLeft.load();
    if (key == VK_UP) return Emulator::keypadUp.load();
    if (key == VK_RIGHT) return Emulator::keypadRight.load();
    if (key == VK_DOWN) return Emulator::keypadDown.load();
    if (key >= VK_0 && key <= VK_9) return key;
    // Keypad digits fold onto the digit row: key 101 gives 48 + (101 - 96) = 53, the code of '5'.
    if (key >= VK_NUMPAD0 && key <= VK_NUMPAD9) return '0' + (key - VK_NUMPAD0);
    // With a PC keyboard, letters, function keys, Backspace and Delete keep their own codes. The
    // branch returns nullopt at its end, so the handset letters below never apply in this mode;
    // Delete, for one, would otherwise turn into the left soft key.
    if (Emulator::emuUsePCKeyboard) {
        if (key >= VK_A && key <= VK_Z) return key;
        if ((key >= VK_F1 && key <= VK_F10) || key == VK_F11 || key == VK_F12) return key;
        if (key == VK_BACK_SPACE || key == VK_DELETE) return key;
        if (key == VK_ESCAPE) return Emulator::leftSoftkey.load();
        if (key == VK_SPACE) return Emulator::keypadOk.load();
        return std::nullopt;
    }
    // Letter key codes equal the upper-case ASCII characters, which is why character labels can
    // stand beside the VK constants here.
    switch (key) {
        case 'C': return Emulator::KEY_STAR;
        case 'V': return Emulator::KEY_POUND;
        case 'Z':
        case VK_DELETE: return Emulator::leftSoftkey.load();
        case 'X':
        case VK_PAGE_DOWN: return Emulator::rightSoftkey.load();
        default: return std::nullopt;
    }
}

// These letters must stay in step with the cases of handsetHotKey and apart from the letters
// translate maps: in handset mode a key listed here is taken by the host and never reaches the
// canvas.
bool isHandsetHotKey(int32_t key) {
    switch (key) {
        case 'D': case 'E': case 'F': case 'H': case 'I': case 'M': case 'P': case 'R': case 'S':
        case 'T': return true;
        default: return false;
    }
}

// The result is looked up in interruptionEventSet; 0 stands for types that have no identifier
// here.
int32_t eventId(platform::WindowEvent::Type type) {
    using Type = platform::WindowEvent::Type;
    switch (type) {
        case Type::Iconified: return WINDOW_ICONIFIED;
        case Type::Deiconified: return WINDOW_DEICONIFIED;
        case Type::FocusGained: return WINDOW_GAINED_FOCUS;
        case Type::FocusLost: return WINDOW_LOST_FOCUS;
        default: return 0;
    }
}

const char* describe(platform::WindowEvent::Type type) {
    using Type = platform::WindowEvent::Type;
    switch (type) {
        case Type::Iconified: return "WINDOW_ICONIFIED";
        case Type::Deiconified: return "WINDOW_DEICONIFIED";
        case Type::FocusGained: return "WINDOW_GAINED_FOCUS";
        case Type::FocusLost: return "WINDOW_LOST_FOCUS";
        default: return "WINDOW_EVENT";
    }
}

}  // namespace

// Runs on the window thread for each event and passes on only the fields its handler needs. The
// four focus and iconify types share one handler, which tells them apart by type again.
void Emulator::onWindowEvent(const platform::WindowEvent& event) {
    using Type = platform::WindowEvent::Type;
    switch (event.type) {
        case Type::KeyPressed: keyPressed(event.keyCode); break;
        case Type::KeyReleased: keyReleased(event.keyCode); break;
        case Type::MousePressed: mousePressed(event.x, event.y, event.button); break;
        case Type::MouseReleased: mouseReleased(event.x, event.y, event.button); break;
        case Type::MouseDragged: mouseDragged(event.x, event.y); break;
        case Type::MouseMoved: mouseMoved(event.x, event.y); break;
        case Type::MouseWheel: mouseWheelMoved(event.wheelRotation); break;
        case Type::FocusGained:
        case Type::FocusLost:
        case Type::Iconified:
        case Type::Deiconified: handleInterruptionEvent(event); break;
        case Type::Closing: windowClosing(); break;
    }
}

void Emulator::onRepaint() { update(); }

// --- keys ------------------------------------------------------------------------------

void Emulator::keyPressed(int32_t key) {
    // Only the last key pressed is compared, so a second key pressed while the first is held still
    // goes through.
    if (key == emuLastKeyPressed && emuKeyPressed) return;  // auto-repeat
    emuKeyPressed = true;
    emuLastKeyPressed = key;
    // Full screen switches on the press, and the return keeps this F11 press from reaching the
    // canvas, since translate would pass the key through.
    if (emuUsePCKeyboard && key == VK_F11) {
        setFullScreen(!emuFullScreenEnabled);
        return;
    }
    // Host keys act on release, so holding one down triggers it once. 'I' is the exception: its
    // pause event starts here and is stopped in handsetHotKey when the key comes up.
    if (!emuUsePCKeyboard && isHandsetHotKey(key)) {
        if (key == 'I') startPauseEvent();
        return;
    }
    std::optional<int32_t> code = translate(key);
    // The pointer is loaded once, so the null test and the call see the same canvas even if
    // another thread sets a new one in between.
    lcdui::Canvas* current = canvas.load();
    if (code && current) current->keyPressed(*code);
}

void Emulator::keyReleased(int32_t key) {
    // Cleared before any return below, or the next press of the same key would be dropped as
    // auto-repeat.
    emuKeyPressed = false;
    if (!emuUsePCKeyboard && isHandsetHotKey(key)) {
        handsetHotKey(key);
        return;
    }
    std::optional<int32_t> code = translate(key);
    lcdui::Canvas* current = canvas.load();
    if (code && current) current->keyReleased(*code);
}

// Called from keyReleased in handset mode. Returns true when the key belonged to the host, false
// otherwise.
bool Emulator::handsetHotKey(int32_t key) {
    switch (key) {
        case 'D':
            emuShowDebugInfo = !emuShowDebugInfo;
            printLine(std::string("Show Debug Info: ") + (emuShowDebugInfo ? "true" : "false"));
            return true;
        case 'E':
            emuEraseScreenRequest = true;
            println("Screen erased.");
            return true;
        case 'F': setFullScreen(!emuFullScreenEnabled); return true;
        case 'H': emuMakeScreenShot = true; return true;
        case 'I': stopPauseEvent(); return true;
        case 'M': rms::RecordStore::emuPrintRMS(); return true;
        case 'P':
            emuMIDletPaused = !emuMIDletPaused;
            if (emuMIDletPaused) println("Paused!");
            return true;
        case 'R':
            rotateWindow();
            println("canvas rotated: " + std::to_string(canvasWidth) + "x" +
                    std::to_string(canvasHeight));
            return true;
        case 'S': {
            // The zoom cycles 1, 2, 3 and back to 1: from 3 the sum is 4, which wraps. The new
            // value is stored before the window is resized.
            int32_t zoom = canvasZoom + 1;
            canvasZoom = zoom >= 4 ? 1 : zoom;
            resizeWindow();
            println("zoom : " + std::to_string(canvasZoom));
            return true;
        }
        case 'T': emuRunOneTick = true; return true;
        default: return false;
    }
}

// --- mouse -------------------------------------------------------------------------------

void Emulator::toCanvas(int32_t x, int32_t y, int32_t& cx, int32_t& cy) {
    // A zoom of 0 or less counts as 1, which keeps the divisions below from dividing by zero.
    const int32_t zoom = std::max<int32_t>(1, canvasZoom);
    // Window pixels become canvas pixels, held to the canvas edges. With an axis of 10, zoom 2 and
    // width 100, x = 90 gives 40, while x = 250 gives 120 and is cut to 99. Both canvas dimensions
    // must be at least 1, because std::clamp needs its lower bound not above its upper.
    cx = std::clamp<int32_t>((x - canvasAxisX) / zoom, 0, canvasWidth - 1);
    cy = std::clamp<int32_t>((y - canvasAxisY) / zoom, 0, canvasHeight - 1);
    // Kept for mouseWheelMoved, which receives no position of its own.
    lastMouseX = cx;
    lastMouseY = cy;
}

// The position is converted before the checks, so the last mouse position stays current even when
// the event is dropped for want of a started application or a canvas. A DesktopGameCanvas is told
// of every button, other canvases only of button 1, as a pointer press.
void Emulator::mousePressed(int32_t x, int32_t y, int32_t button) {
    int32_t cx, cy;
    toCanvas(x, y, cx, cy);
    lcdui::Canvas* current = canvas.load();
    if (!emuMIDletStarted || !current) return;
    if (auto* desktop = dynamic_cast<DesktopGameCanvas*>(current)) {
        desktop->mouseButtonPressed(cx, cy, button);
    } else if (button == 1) {
        current->pointerPressed(cx, cy);
    }
}

void Emulator::mouseReleased(int32_t x, int32_t y, int32_t button) {
    int32_t cx, cy;
    toCanvas(x, y, cx, cy);
    lcdui::Canvas* current = canvas.load();
    if (!emuMIDletStarted || !current) return;
    if (auto* desktop = dynamic_cast<DesktopGameCanvas*>(current)) {
        desktop->mouseButtonReleased(cx, cy, button);
    } else if (button == 1) {
        current->pointerReleased(cx, cy);
    }
}

// No button number arrives with a drag, so a plain canvas sees a pointer drag whichever button is
// held.
void Emulator::mouseDragged(int32_t x, int32_t y) {
    int32_t cx, cy;
    toCanvas(x, y, cx, cy);
    lcdui::Canvas* current = canvas.load();
    if (!emuMIDletStarted || !current) return;
    if (auto* desktop = dynamic_cast<DesktopGameCanvas*>(current)) {
        desktop->mouseDragged(cx, cy);
    } else {
        current->pointerDragged(cx, cy);
    }
}

// A DesktopGameCanvas can tell moves from drags; any other canvas gets both as pointerDragged.
void Emulator::mouseMoved(int32_t x, int32_t y) {
    int32_t cx, cy;
    toCanvas(x, y, cx, cy);
    lcdui::Canvas* current = canvas.load();
    if (!emuMIDletStarted || !current) return;
    if (auto* desktop = dynamic_cast<DesktopGameCanvas*>(current)) {
        desktop->mouseMoved(cx, cy);
    } else {
        current->pointerDragged(cx, cy);
    }
}

// Only a DesktopGameCanvas hears of the wheel. It gets the direction alone, true for a negative
// rotation, so the number of notches is lost and a rotation of 0 is ignored.
void Emulator::mouseWheelMoved(int32_t rotation) {
    lcdui::Canvas* current = canvas.load();
    if (!emuMIDletStarted || !current || rotation == 0) return;
    if (auto* desktop = dynamic_cast<DesktopGameCanvas*>(current)) {
        desktop->wheelScrolled(lastMouseX, lastMouseY, rotation < 0);
    }
}

// --- window events ---------------------------------------------------------------------------

void Emulator::handleInterruptionEvent(const platform::WindowEvent& event) {
    // Printed ahead of the filter below, so the debug output also shows events that interrupt
    // nothing.
    if (emuShowDebugInfo) {
        println(std::string("hanldeInterruptionEvent:: event caught, ") + describe(event.type));
    }
    midlet::MIDlet* application = midlet::MIDlet::currentMIDlet.load();
    // interruptionEventSet decides which events count as interruptions; with an empty set the
    // application is never paused from here.
    if (!emuMIDletStarted || !application || !interruptionEventSet.count(eventId(event.type))) {
        return;
    }
    // One event runs both steps back to back, whether focus was lost or gained. If pauseApp raises
    // a base::Exception, startApp is skipped and the trace is printed.
    try {
        application->pauseApp();
        application->startApp();
    } catch (const base::Exception& e) {
        base::printTrace(e);
    }
}

// The flag is set first, so the host loop ends at its next pass even when no application exists or
// destroyApp fails.
void Emulator::windowClosing() {
    emuForceExit = true;
    // A game thread waiting for a present is let go: the window thread will
    // not present again, and destroyApp may wait for that thread to end.
    frameHandOff.close();
    midlet::MIDlet* application = midlet::MIDlet::currentMIDlet.load();
    if (!application) return;
    try {
        application->destroyApp(true);
    } catch (const std::exception&) {
        // Closing goes on whatever the application says.
    }
}

}  // namespace host
