/*
 * Drives the debugger's item selection through static state: an item number goes in,
 * handleItemSelect runs, and the requested screen, the switches and the update flag are read back.
 */
#include <gtest/gtest.h>

#include "toolkit/DataStorage.h"
#include "toolkit/Debugger.h"

namespace {

using toolkit::DataStorage;
using toolkit::Debugger;

// Items 1 and 4 act on switches 0 and 3, one below the item number. The switches carry over from
// row to row: item 1 turns switch 0 off in the second row and on again in the fourth.
TEST(DebuggerTest, SelectingItemsOpensTheLogOrTogglesASwitch) {
    const struct {
        int32_t item;
        int32_t newScreen;
        std::u16string verbose;
        bool verboseOn;
        std::u16string memory;
        bool updated;
    } cases[] = {
        {0, Debugger::LOADING_SCREEN, u"On", true, u"On", false},
        {1, Debugger::NO_SCREEN, u"Off", false, u"On", true},
        {4, Debugger::NO_SCREEN, u"Off", false, u"Off", true},
        {1, Debugger::NO_SCREEN, u"On", true, u"Off", true},
        {5, Debugger::NO_SCREEN, u"On", true, u"Off", false},  // clearing the log
        {6, Debugger::NO_SCREEN, u"On", true, u"Off", false},  // no such item
    };
    // Every switch on, as at start-up.
    Debugger::sm_debuggerSwitches[Debugger::SWITCH_VALUE].fill(u"On");
    Debugger::sm_debuggerSettings.fill(true);
    for (const auto& c : cases) {
        // Cleared for every row, or the flag set by item 1 would still be up when item 5 is
        // checked.
        Debugger::sm_newScreenToSet = Debugger::NO_SCREEN;
        Debugger::sm_updateSwitch = false;
        DataStorage::sm_selectedItem = c.item;
        Debugger::handleItemSelect();
        EXPECT_EQ(c.newScreen, Debugger::sm_newScreenToSet) << c.item;
        EXPECT_EQ(c.verbose, Debugger::sm_debuggerSwitches[Debugger::SWITCH_VALUE][0]) << c.item;
        EXPECT_EQ(c.verboseOn, Debugger::sm_debuggerSettings[0]) << c.item;
        EXPECT_EQ(c.memory, Debugger::sm_debuggerSwitches[Debugger::SWITCH_VALUE][3]) << c.item;
        EXPECT_EQ(c.updated, Debugger::sm_updateSwitch) << c.item;
    }
    EXPECT_EQ(&Debugger::getInstance(), &Debugger::getInstance());
}

}  // namespace
