#include "apps/testapps/ScriptedInput.h"

#include <unistd.h>

#include <sstream>
#include <string>

#include "base/ConsoleOutput.h"
#include "base/ThreadEntry.h"
#include "platform/null/HeadlessWindowSystem.h"
#include "platform/window/WindowSystem.h"

namespace testapps {

namespace {

using platform::WindowEvent;

void handle(platform::HeadlessWindowSystem& windows, const std::string& line) {
    std::istringstream words(line);
    std::string command;
    words >> command;
    if (command == "key") {
        WindowEvent event{WindowEvent::Type::KeyPressed};
        words >> event.keyCode;
        windows.postEvent(event);
        event.type = WindowEvent::Type::KeyReleased;
        windows.postEvent(event);
    } else if (command == "click") {
        WindowEvent event{WindowEvent::Type::MousePressed};
        words >> event.x >> event.y;
        event.button = 1;
        windows.postEvent(event);
        event.type = WindowEvent::Type::MouseReleased;
        windows.postEvent(event);
    } else if (command == "press" || command == "release") {
        WindowEvent event{command == "press" ? WindowEvent::Type::KeyPressed
                                             : WindowEvent::Type::KeyReleased};
        words >> event.keyCode;
        windows.postEvent(event);
    } else if (command == "mousedown" || command == "mouseup") {
        WindowEvent event{command == "mousedown" ? WindowEvent::Type::MousePressed
                                                 : WindowEvent::Type::MouseReleased};
        words >> event.x >> event.y;
        event.button = 1;
        windows.postEvent(event);
    } else if (command == "focus") {
        std::string how;
        words >> how;
        windows.postEvent(WindowEvent{how == "lost" ? WindowEvent::Type::FocusLost
                                                    : WindowEvent::Type::FocusGained});
    } else if (command == "step") {
        int32_t millis = 0;
        words >> millis;
        if (ScriptedInput::sm_onStep) ScriptedInput::sm_onStep(millis);
    } else if (command == "frames") {
        base::ConsoleOutput::out().writeLine("frames " + std::to_string(windows.presentedCount()));
    } else if (command == "close") {
        windows.postEvent(WindowEvent{WindowEvent::Type::Closing});
    }
}

// Reads the descriptor itself: a stdio read would hold the stream's lock
// while it waits, and the process's exit flushes (and so locks) every stream.
void feed(platform::HeadlessWindowSystem& windows) {
    std::string pending;
    char buffer[256];
    for (;;) {
        const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (n <= 0) return;
        pending.append(buffer, static_cast<size_t>(n));
        for (size_t end; (end = pending.find('\n')) != std::string::npos;) {
            handle(windows, pending.substr(0, end));
            pending.erase(0, end + 1);
        }
    }
}

}  // namespace

void ScriptedInput::start() {
    auto* windows = dynamic_cast<platform::HeadlessWindowSystem*>(&platform::windowSystem());
    if (!windows) return;
    // A long run would otherwise keep every frame it ever showed.
    windows->setKeepFrames(false);
    // Blocked in a read until the process ends, which does not wait for it.
    base::ThreadEntry::startDetached("scripted input", [windows] {
        try {
            feed(*windows);
        } catch (...) {
            // The driver is gone; the application runs on without it.
        }
    });
}

}  // namespace testapps
