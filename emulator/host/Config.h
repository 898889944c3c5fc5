#pragma once

namespace host {

// Host configuration constants; nothing in the host depends on them.
class Config {
  public:
    static constexpr bool QBEmuMenuBar = false;
    static constexpr bool QBEmuSplashScreen = false;
    static constexpr const char* QBGameMainClass = nullptr;
    static constexpr const char* QBTitleBarString = nullptr;
    static constexpr bool mHideCursor = false;
};

}  // namespace host
