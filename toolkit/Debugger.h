/*
 * Keeps the interface of a debugging mode while nearly all of its inline methods are empty, so
 * callers need no conditional code. What remains is process-wide state, held in one ProcessData
 * and reached through static references, plus three routines that are only declared here:
 * getInstance, setupDebugger and handleItemSelect. The state starts with each switch on and no
 * screen change requested.
 */
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "base/ProcessState.h"
#include "toolkit/Mode.h"

namespace toolkit {

// Forward declarations are enough because this header only holds pointers to these classes and
// takes references to them.
class KelvoCanvas;
class MenuLogic;

// The debug facility, switched off in this build: its traces do nothing and
// its mode draws nothing; only the switch table answers item selections.
class Debugger final : public Mode {
  public:
    static constexpr bool DEBUG = false, DEBUG_ASSERT = false, DEBUG_ERROR = false,
                          DEBUG_MEMORY_CHECK = false, DEBUG_STACK_TRACE = false,
                          DEBUG_WARNING = false, LEFT_JUSTIFY = false;
    // NO_SCREEN and NO_ICON are -1, outside the screen ids 0 to 2 below, so "none" cannot be
    // mistaken for DEBUG_MENU, which is 0.
    static constexpr int32_t DEFAULT_LOG_SIZE_LIMIT = 10, NOTE_SIZE = 100, TAG_SIZE = 4,
                             NUMBER_OF_MENU_ITEMS = 6, NUMBER_OF_RGB_COMPONENTS = 3, WHITE = 255,
                             OPAQUE = 0, NO_ICON = -1, NO_SCREEN = -1, HIGHEST_PRIORITY = 1,
                             NORMAL_ITEM_STATE = 0, SWITCH_LABEL = 0, SWITCH_VALUE = 1;
    // Two overlapping sets of numbers: SHOW_LOG_CHOSEN and SHOW_VERBOSE are both 0, so they cannot
    // both be case labels of one switch statement. SHOW_VERBOSE to SHOW_MEMORY run from 0 to 3,
    // the same range as the columns of the switch table.
    static constexpr int32_t SHOW_LOG_CHOSEN = 0, SHOW_VERBOSE = 0, SHOW_STACKTRACE = 1,
                             SHOW_EXCEPTION = 2, SHOW_MEMORY = 3, CLEAR_LOG_CHOSEN = 5;
    static constexpr int32_t DEBUG_MENU = 0, LOADING_SCREEN = 1, LOG_SCREEN = 2;
    // Sizes both the text table and the flag array, so a new switch needs a label, a value text
    // and a flag together.
    static constexpr int32_t SWITCH_COUNT = 4;

    // These fields are plain, unlike the atomics in DataStorage, so access from several threads
    // needs ordering from outside.
    struct ProcessData {
        std::unique_ptr<Debugger> sm_singleton;
        int32_t sm_recordLimit = DEFAULT_LOG_SIZE_LIMIT;
        int32_t sm_index = 1;
        // Raw pointers that own nothing and start null; the objects they are set to must outlive
        // their use here.
        KelvoCanvas* sm_canvas = nullptr;
        MenuLogic* sm_menuLogic = nullptr;
        // The first index picks the row, SWITCH_LABEL or SWITCH_VALUE, and the second the switch:
        // [0][2] is "Show exception" and [1][2] is its value "On". The extra pair of braces
        // belongs to the array inside std::array.
        std::array<std::array<std::u16string, SWITCH_COUNT>, 2> sm_debuggerSwitches{
            {{u"Show verbose", u"Show enter/exit", u"Show exception", u"Show free memory"},
             {u"On", u"On", u"On", u"On"}}};
        // Runs parallel to the value row above, where true goes with "On". Changing a starting
        // flag means changing its text as well.
        std::array<bool, SWITCH_COUNT> sm_debuggerSettings{true, true, true, true};
        int32_t sm_newScreenToSet = NO_SCREEN;
        int32_t sm_itemsInScreen = NUMBER_OF_MENU_ITEMS;
        bool sm_menuScreen = true;
        bool sm_debuggerWorking = true;
        int32_t sm_selectedItem = 0;
        bool sm_scrollScreenUp = false;
        bool sm_scrollScreenDown = false;
        bool sm_updateSwitch = false;
        bool sm_changeMode = false;
        bool sm_recordStoreCreated = false;
    };
    static ProcessData& processData() { return base::ProcessState::of<ProcessData>(); }

    // Each reference is a short name for a field of the one ProcessData, not a second copy.
    // constinit makes the compiler reject a binding that is not constant, so the names are usable
    // during other static initialisation. processData() is not constexpr, hence the direct call to
    // ProcessState::of.
    static constinit inline auto& sm_singleton = base::ProcessState::of<ProcessData>().sm_singleton;
    static constinit inline auto& sm_recordLimit =
        base::ProcessState::of<ProcessData>().sm_recordLimit;
    static constinit inline auto& sm_index = base::ProcessState::of<ProcessData>().sm_index;
    static constinit inline auto& sm_canvas = base::ProcessState::of<ProcessData>().sm_canvas;
    static constinit inline auto& sm_menuLogic = base::ProcessState::of<ProcessData>().sm_menuLogic;
    static constinit inline auto& sm_debuggerSwitches =
        base::ProcessState::of<ProcessData>().sm_debuggerSwitches;
    static constinit inline auto& sm_debuggerSettings =
        base::ProcessState::of<ProcessData>().sm_debuggerSettings;
    static constinit inline auto& sm_newScreenToSet =
        base::ProcessState::of<ProcessData>().sm_newScreenToSet;
    static constinit inline auto& sm_itemsInScreen =
        base::ProcessState::of<ProcessData>().sm_itemsInScreen;
    static constinit inline auto& sm_menuScreen =
        base::ProcessState::of<ProcessData>().sm_menuScreen;
    static constinit inline auto& sm_debuggerWorking =
        base::ProcessState::of<ProcessData>().sm_debuggerWorking;
    // Separate from DataStorage::sm_selectedItem despite the shared name; writing one leaves the
    // other unchanged.
    static constinit inline auto& sm_selectedItem =
        base::ProcessState::of<ProcessData>().sm_selectedItem;
    static constinit inline auto& sm_scrollScreenUp =
        base::ProcessState::of<ProcessData>().sm_scrollScreenUp;
    static constinit inline auto& sm_scrollScreenDown =
        base::ProcessState::of<ProcessData>().sm_scrollScreenDown;
    static constinit inline auto& sm_updateSwitch =
        base::ProcessState::of<ProcessData>().sm_updateSwitch;
    static constinit inline auto& sm_changeMode =
        base::ProcessState::of<ProcessData>().sm_changeMode;
    static constinit inline auto& sm_recordStoreCreated =
        base::ProcessState::of<ProcessData>().sm_recordStoreCreated;

    static Debugger& getInstance();
    static void setupDebugger(KelvoCanvas& canvas, MenuLogic& menuLogic);
    // Stores the limit as given, with no range check, so zero and negative values are kept too.
    static void setLogSize(int32_t limit) { sm_recordLimit = limit; }
    static bool checkFreeMemory() { return true; }
    // Always null, so a caller has to test the result before reading a log from it.
    static const std::u16string* getLog() { return nullptr; }
    // The condition is ignored, so a false one does not stop the caller. Arguments to this and the
    // traces below are still evaluated, including building any temporary string.
    static void doAssert(bool, const std::u16string&) {}
    static void enterMethod(const std::u16string&) {}
    static void exitMethod(const std::u16string&) {}
    static void exceptionCaught(const std::u16string&) {}
    static void verbose(const std::u16string&) {}
    static void clearVerbose() {}
    static void writeRecord(const std::u16string&) {}
    // Ignores its argument and leaves sm_newScreenToSet as it was.
    static void setScreen(int32_t) {}
    // Acts on DataStorage's selected item: the log, a switch, or clearing.
    static void handleItemSelect();

    // While this mode receives the events, input and updates have no effect, and doDraw leaves the
    // surface as it found it.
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
