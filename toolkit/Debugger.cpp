/*
 * Turns a menu selection read from DataStorage into changes of the static state in the header,
 * acting on nothing else itself.
 */
#include "toolkit/Debugger.h"

#include "toolkit/DataStorage.h"

namespace toolkit {

Debugger& Debugger::getInstance() {
    if (!sm_singleton) sm_singleton = std::make_unique<Debugger>();
    return *sm_singleton;
}

void Debugger::setupDebugger(KelvoCanvas& canvas, MenuLogic& menuLogic) {
    sm_canvas = &canvas;
    sm_menuLogic = &menuLogic;
}

void Debugger::handleItemSelect() {
    const int32_t item = DataStorage::sm_selectedItem;
    if (item == SHOW_LOG_CHOSEN) {
        sm_selectedItem = item;
        sm_newScreenToSet = LOADING_SCREEN;
    } else if (item == CLEAR_LOG_CHOSEN) {
        sm_selectedItem = item;
    } else if (item >= 1 && item <= SWITCH_COUNT) {
        sm_selectedItem = item;
        // Item 0 is the log, so switches count from 1: item 3 is index 2, "Show exception", and
        // its first selection turns On into Off and the setting to false.
        const auto index = static_cast<size_t>(item - 1);
        std::u16string& value = sm_debuggerSwitches[SWITCH_VALUE][index];
        const bool wasOn = value == u"On";
        value = wasOn ? u"Off" : u"On";
        sm_debuggerSettings[index] = !wasOn;
        sm_updateSwitch = true;
    }
}

}  // namespace toolkit
