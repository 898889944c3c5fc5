#pragma once

#include <string>

namespace platform {

// Hands a URL to the desktop's default handler. The URL goes unchanged, as one
// argument, to the handler program started with posix_spawnp (never a shell);
// the call waits until that program has finished launching the handler.
class UrlOpener {
  public:
    // The handler program; "xdg-open" unless changed (tests point it at a
    // recorder). The environment variable ZAVROSK_URL_HANDLER overrides the default.
    static void setHandlerProgram(std::string program);
    static std::string handlerProgram();

    // True when the handler was started and ended with status 0.
    static bool open(const std::string& url);
};

}  // namespace platform
