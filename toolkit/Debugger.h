/*
 * Declares a debug mode whose state is all static, so code can trace or query it without holding
 * an instance. The instance from getInstance serves to fill the Mode interface, whose handlers are
 * empty here. A selection goes through handleItemSelect, which flips an entry in the two switch
 * tables and raises sm_updateSwitch, or asks for a screen through sm_newScreenToSet.
 */
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "toolkit/Mode.h"

namespace toolkit {

class KelvoCanvas;
class MenuLogic;

// The debug facility, switched off in this build: its traces do nothing and
// its mode draws nothing; only the switch table answers item selections.
class Debugger final : public Mode {
  public:
    static constexpr bool DEBUG = false, DEBUG_ASSERT = false, DEBUG_ERROR = false,
                          DEBUG_MEMORY_CHECK = false, DEBUG_STACK_TRACE = false,
                          DEBUG_WARNING = false, LEFT_JUSTIFY = false;
    static constexpr int32_t DEFAULT_LOG_SIZE_LIMIT = 10, NOTE_SIZE = 100, TAG_SIZE = 4,
                             NUMBER_OF_MENU_ITEMS = 6, NUMBER_OF_RGB_COMPONENTS = 3, WHITE = 255,
                             OPAQUE = 0, NO_ICON = -1, NO_SCREEN = -1, HIGHEST_PRIORITY = 1,
                             NORMAL_ITEM_STATE = 0, SWITCH_LABEL = 0, SWITCH_VALUE = 1;
    // Two numberings share this line: the CHOSEN values are menu items 0 and 5, while the others
    // index the switches from 0. Switch index 3 is therefore menu item 4.
    static constexpr int32_t SHOW_LOG_CHOSEN = 0, SHOW_VERBOSE = 0, SHOW_STACKTRACE = 1,
                             SHOW_EXCEPTION = 2, SHOW_MEMORY = 3, CLEAR_LOG_CHOSEN = 5;
    static constexpr int32_t DEBUG_MENU = 0, LOADING_SCREEN = 1, LOG_SCREEN = 2;
    static constexpr int32_t SWITCH_COUNT = 4;

    static inline std::unique_ptr<Debugger> sm_singleton;
    static inline int32_t sm_recordLimit = DEFAULT_LOG_SIZE_LIMIT;
    static inline int32_t sm_index = 1;
    // Borrowed pointers, null until setupDebugger runs; both objects must outlive their use here.
    static inline KelvoCanvas* sm_canvas = nullptr;
    static inline MenuLogic* sm_menuLogic = nullptr;
    // Row SWITCH_LABEL holds the names and row SWITCH_VALUE the On or Off texts, with one column
    // per switch.
    static inline std::array<std::array<std::u16string, SWITCH_COUNT>, 2> sm_debuggerSwitches{
        {{u"Show verbose", u"Show enter/exit", u"Show exception", u"Show free memory"},
         {u"On", u"On", u"On", u"On"}}};
    // Mirrors the On and Off texts by column; handleItemSelect changes both together, so the
    // starting values have to agree too.
    static inline std::array<bool, SWITCH_COUNT> sm_debuggerSettings{true, true, true, true};
    // Starts at NO_SCREEN; selecting item 0 requests LOADING_SCREEN.
    static inline int32_t sm_newScreenToSet = NO_SCREEN;
    static inline int32_t sm_itemsInScreen = NUMBER_OF_MENU_ITEMS;
    static inline bool sm_menuScreen = true, sm_debuggerWorking = true;
    static inline int32_t sm_selectedItem = 0;
    static inline bool sm_scrollScreenUp = false, sm_scrollScreenDown = false,
                       sm_updateSwitch = false, sm_changeMode = false,
                       sm_recordStoreCreated = false;

    static Debugger& getInstance();
    static void setupDebugger(KelvoCanvas& canvas, MenuLogic& menuLogic);
    static void setLogSize(int32_t limit) { sm_recordLimit = limit; }
    static bool checkFreeMemory() { return true; }
    // Null is the normal result, so a caller has to test it before reading the log.
    static const std::u16string* getLog() { return nullptr; }
    static void doAssert(bool, const std::u16string&) {}
    static void enterMethod(const std::u16string&) {}
    static void exitMethod(const std::u16string&) {}
    static void exceptionCaught(const std::u16string&) {}
    static void verbose(const std::u16string&) {}
    static void clearVerbose() {}
    static void writeRecord(const std::u16string&) {}
    static void setScreen(int32_t) {}
    // Acts on DataStorage's selected item: the log, a switch, or clearing.
    static void handleItemSelect();

    void doCommandAction(const std::shared_ptr<lcdui::Command>&) override {}
    void doDraw(lcdui::Graphics&, bool) override {}
    void keyWasPressed(int32_t, int32_t) override {}
    void keyWasReleased(int32_t, int32_t) override {}
    void keyWasRepeated(int32_t, int32_t) override {}
    void logicUpdate(int32_t, int32_t) override {}
    void modeActivated() override {}
    void modeUpdate() override {}
    void pointerWasDragged(int32_t, int32_t, int32_t) override {}
    void pointerWasPressed(int32_t, int32_t) override {}
    void pointerWasReleased(int32_t, int32_t) override {}
};

}  // namespace toolkit
