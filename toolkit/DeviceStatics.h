/*
 * Holds the toolkit's device settings as compile-time constants: key codes, menu measures, fonts
 * and feature switches. Nothing here has state or runs; code reads the values by name, and a
 * branch on one of the flags is settled when that code is compiled. Changing a value therefore
 * means rebuilding all code that includes it, or parts of the program would disagree about the
 * setting.
 */
#pragma once

#include <cstdint>

namespace toolkit {

// Build settings of the toolkit for this device. Fixed at build time.
class DeviceStatics {
  public:
    // Softkeys have codes of their own, but the menu and red dial keys share -1, so a comparison
    // with -1 cannot tell them apart and a switch cannot list both as cases.
    static constexpr int32_t KEY_CODE_LEFT_SOFTKEY = -6;
    static constexpr int32_t KEY_CODE_RIGHT_SOFTKEY = -7;
    static constexpr int32_t KEY_CODE_MENU = -1;
    static constexpr int32_t KEY_CODE_RED_DIAL = -1;

    static constexpr int32_t MENU_TITLEBAR_HEIGHT = 50;
    static constexpr int32_t MENU_SOFTKEY_LABEL_AREA_HEIGHT = 50;
    static constexpr int32_t MENU_HORIZONTAL_MARGIN = 24;
    static constexpr int32_t MENU_VERTICAL_MARGIN = 24;
    // Arrow and end icons are all 54 by 54, and MENU_HIGHEST_SCROLL_ICON equals that height. If
    // one of the icons is made taller, the highest value has to be raised with it to remain the
    // maximum.
    static constexpr int32_t MENU_SCROLL_ARROW_WIDTH = 54;
    static constexpr int32_t MENU_SCROLL_ARROW_HEIGHT = 54;
    static constexpr int32_t MENU_SCROLL_END_WIDTH = 54;
    static constexpr int32_t MENU_SCROLL_END_HEIGHT = 54;
    static constexpr int32_t MENU_HIGHEST_SCROLL_ICON = 54;
    static constexpr int32_t MENU_SCREEN_ICON_WIDTH = 72;
    static constexpr int32_t MENU_SCREEN_ICON_HEIGHT = 72;
    static constexpr int32_t MENU_TEXT_BOX_HORIZONTAL_MARGIN = 60;
    static constexpr int32_t MENU_TEXT_BOX_VERTICAL_MARGIN = 60;
    static constexpr int32_t MENU_TEXT_BOX_TRANSPARENCY = 255;
    // Titles and softkey labels share face 32 and style 1 and differ in size, 16 against 8; menu
    // text uses the same face with size and style 0.
    static constexpr int32_t MENU_TITLE_FONT_FACE = 32;
    static constexpr int32_t MENU_TEXT_FONT_FACE = 32;
    static constexpr int32_t SK_LABEL_FONT_FACE = 32;
    static constexpr int32_t MENU_TITLE_FONT_SIZE = 16;
    static constexpr int32_t MENU_TITLE_FONT_STYLE = 1;
    static constexpr int32_t MENU_TEXT_FONT_SIZE = 0;
    static constexpr int32_t MENU_TEXT_FONT_STYLE = 0;
    static constexpr int32_t SK_LABEL_FONT_SIZE = 8;
    static constexpr int32_t SK_LABEL_FONT_STYLE = 1;
    static constexpr int32_t SOUND_VOLUME = 100;
    static constexpr int32_t THREAD_SLEEP_TIME = 1;
    static constexpr int32_t CANVAS_EXTRA_HEIGHT = 0;
    static constexpr int32_t LOCK_SCREEN_ASPECT = 0;
    static constexpr int32_t MENU_HIGHLIGHT_CENTERING_FIX = 0;
    static constexpr int32_t PAUSE_TIMER_LIMIT = 0;

    static constexpr bool USE_MIDP2 = true;
    static constexpr bool USE_FULLSCREEN = true;
    static constexpr bool SUPPORTS_SOUND = true;
    static constexpr bool SUPPORTS_TOUCH_SCREEN = true;
    // A true value promises no vibration object: DeviceFactory::getVibra returns null in this
    // build, so its result still needs a null check.
    static constexpr bool SUPPORTS_VIBRA = true;
    static constexpr bool USE_SOFTKEY_KEY_CODES = true;
    static constexpr bool USE_LSK_FOR_POSITIVES = true;
    static constexpr bool USE_RECORD_STORE_SET_RECORD = true;
    static constexpr bool USE_YIELD_TO_INTERRUPT = true;
    static constexpr bool MENU_USE_BRACKETS = true;
    static constexpr bool MENU_USE_GRADIENT = true;
    static constexpr bool PLAY_MENU_MUSIC_ON_RESUME = true;
    static constexpr bool R4_DO_NETWORK_CALLS = true;

    // From here on every flag is false. For the DISABLE_ and DO_NOT_ names that means the named
    // behaviour is left in place, so turning one to true takes something away rather than adding
    // it.
    static constexpr bool CLOSE_MAIN_LOOP_ON_PAUSE = false;
    static constexpr bool CONNECTION_REOPEN_FIX = false;
    static constexpr bool DISABLE_CANVAS_SET_CURRENT = false;
    static constexpr bool DISABLE_FREE_IMAGE_RESOURCES = false;
    static constexpr bool DISABLE_HIDE_NOTIFY_PAUSE = false;
    static constexpr bool DISABLE_MAIN_LOOP_PAUSING = false;
    static constexpr bool DISABLE_RESOURCE_PACKING = false;
    static constexpr bool DISABLE_SOUNDS_ON_STARTUP_INTERRUPTION = false;
    static constexpr bool DISABLE_TITLE_SCROLLING = false;
    static constexpr bool DISABLE_VOLUME_CONTROL = false;
    static constexpr bool DOUBLE_BUFFERING = false;
    static constexpr bool DO_NOT_STOP_SOUNDS_ON_PAUSE = false;
    static constexpr bool ENSURE_DRAW_AND_UPDATE_ORDER = false;
    static constexpr bool FONT_SUBSTRING_WIDTH_FIX = false;
    static constexpr bool FORCE_MENU_REDRAW = false;
    static constexpr bool IMAGE_CACHING = false;
    static constexpr bool R4_SET_TEST_USER_MODE = false;
    static constexpr bool MOREGAMES_MANUALEXIT = false;
    static constexpr bool NEW_SK_LABEL_STYLE = false;
    static constexpr bool READ_ONE_BYTE_AT_TIME = false;
    static constexpr bool RELOAD_SOUNDS_AFTER_CALL = false;
    static constexpr bool REMOVE_SOFTKEYS_ON_EXIT = false;
    static constexpr bool RESOURCE_CACHING = false;
    // Brackets, digits and parentheses have separate flags, so each can be changed without the
    // other two.
    static constexpr bool REVERSE_BRACKETS_IN_ARABIC_STRINGS = false;
    static constexpr bool REVERSE_DIGITS_IN_ARABIC_STRINGS = false;
    static constexpr bool REVERSE_PARENTHESES_IN_ARABIC_STRINGS = false;
    static constexpr bool SAMSUNG_SPECIAL_REPAINT = false;
    static constexpr bool SAVE_SETTINGS_ON_CHANGE = false;
    static constexpr bool SET_HTTP_ACCEPT_PROPERTY = false;
    static constexpr bool SET_HTTP_HEADERS_MANUALLY = false;
    static constexpr bool SOFTKEY_LABEL_ON_TOP = false;
    static constexpr bool CORVEL_PAUSE_SOUND_ON_NETWORK = false;
    static constexpr bool SUPPORTS_BACKLIGHT_CONTROL = false;
    static constexpr bool SYSTEM_COMPONENT_INPUT = false;
    static constexpr bool TEXT_CACHING = false;
    static constexpr bool UNSYCHRONIZED_SYSTEM_CLOCK = false;
    static constexpr bool USE_CALL_SERIALLY = false;
    static constexpr bool USE_CANVAS_FOR_SOUND = false;
    static constexpr bool USE_CANVAS_FOR_VIBRA = false;
    static constexpr bool USE_LOADING_BAR = false;
    static constexpr bool USE_NOKIA_UI_API = false;
    static constexpr bool USE_SEGMENTED_DATA_DOWNLOAD = false;
    static constexpr bool USE_CORVEL_API = false;
};

}  // namespace toolkit
