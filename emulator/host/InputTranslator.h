#pragma once

#include <cstdint>
#include <set>

#include "platform/window/WindowEvent.h"

namespace host {

class Emulator;

// Keyboard, mouse and window events, on the window thread: handset key codes
// and pointer events for the current canvas, desktop mouse hooks for a
// DesktopGameCanvas, host hot keys, and the application's pause and restart.
class InputTranslator final {
  public:
    // Hot keys act on the host's window and presentation through it.
    explicit InputTranslator(Emulator& host) : m_host(host) {}
    InputTranslator(const InputTranslator&) = delete;
    InputTranslator& operator=(const InputTranslator&) = delete;

    void onWindowEvent(const platform::WindowEvent& event);
    void keyPressed(int32_t keyCode);
    void keyReleased(int32_t keyCode);
    void mousePressed(int32_t x, int32_t y, int32_t button);
    void mouseReleased(int32_t x, int32_t y, int32_t button);
    void mouseDragged(int32_t x, int32_t y);
    void mouseMoved(int32_t x, int32_t y);
    void mouseWheelMoved(int32_t rotation);
    void handleInterruptionEvent(const platform::WindowEvent& event);
    void windowClosing();

    int32_t emuLastKeyPressed = 1234567;  // a code no key produces
    bool emuKeyPressed = false;
    // Identifiers of the window events that pause and restart the application.
    std::set<int32_t> interruptionEventSet{204, 203, 207, 208};

  private:
    bool handsetHotKey(int32_t keyCode);
    // Mouse position in canvas pixels, clamped to the canvas; also stored.
    void toCanvas(int32_t x, int32_t y, int32_t& cx, int32_t& cy);
    // The mouse event in canvas pixels to a DesktopGameCanvas's hook, or to
    // the handset pointer call of any other canvas; nothing before start-up.
    template <typename DesktopCall, typename PointerCall>
    void deliverMouse(int32_t x, int32_t y, DesktopCall desktopCall, PointerCall pointerCall);

    Emulator& m_host;
};

}  // namespace host
