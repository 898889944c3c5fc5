#pragma once

#include <cstdint>
#include <string>

namespace host {

// The host's one stored setting, full screen or a window: one byte in record 1
// of the record store "emu_settings".
class HostSettings {
  public:
    static constexpr const char16_t* RECORD_STORE_NAME_SETTINGS = u"emu_settings";
    static constexpr int32_t RECORD_INDEX_SETTINGS = 1;
    static constexpr int32_t RECORD_ITEM_SETTING_INDEX_FULL_SCREEN = 0;
    static constexpr int32_t EMULATOR_SETTING_ITEM_COUNT = 1;
    static constexpr int8_t BYTE_TRUE = 1;
    static constexpr int8_t BYTE_FALSE = 0;

    // True for full screen; whatever cannot be read means full screen.
    static bool loadFullScreen();
    // Stores the setting; a setting that cannot be stored is left as it was.
    static void saveFullScreen(bool fullScreen);
};

}  // namespace host
