/*
 * Runs the menu: it loads screens from the compiled menu file, turns input into actions and hands
 * the result to MenuDraw. Key, softkey and touch handlers mostly just set flags, which logicUpdate
 * consumes. Changing screen takes two steps: newScreen reads the head of the record and leaves the
 * stream open, and the next logicUpdate reads the rest through readScreenData. Entering a game or
 * another non-menu mode is also deferred, from newScreen to modeUpdate, and onModeComplete brings
 * control back. The settings table, the current screen and the selected item live in DataStorage;
 * sm_itemTable holds what the rows on screen do.
 */
#include "toolkit/MenuLogic.h"

#include <algorithm>

#include "base/Text.h"
#include "emulator/profile/lcdui/Canvas.h"
#include "emulator/profile/lcdui/Command.h"
#include "emulator/profile/lcdui/Image.h"
#include "emulator/profile/midlet/MIDlet.h"
#include "toolkit/DataStorage.h"
#include "toolkit/KelvoCanvas.h"
#include "toolkit/MenuDraw.h"
#include "toolkit/Resource.h"
#include "toolkit/TextIDs.h"

namespace toolkit {

using lcdui::Command;

namespace {

// An item's action is a bit mask, and 4 is 1 << MenuFile::ACTION_SETSWITCH. Comparing the whole
// mask with it finds rows that do nothing but change a switch.
constexpr int32_t ACTION_SETSWITCH_ONLY = 4;
constexpr int32_t TEXT_BOX_MARGIN = 60;
constexpr int32_t SELECTION_AREA_TOP = 100;

// The remembered selection of a screen, or none for ids outside the file.
std::vector<int32_t>::pointer rememberedSlot(int32_t screenId) {
    // Screen ids count from 1, so in a file of 12 screens ids 1 to 12 use slots 0 to 11, while 0
    // and 13 yield null. The pointer leads into the vector and is invalid once the constructor
    // replaces that vector.
    auto& memory = DataStorage::sm_screenSelection;
    if (!memory || screenId < 1 || static_cast<size_t>(screenId) > memory->size()) return nullptr;
    return &(*memory)[static_cast<size_t>(screenId - 1)];
}

// Variable numbers come from the menu file, so one outside the table reads as 0 instead of
// indexing past it.
int32_t setting(int32_t variable) {
    if (variable < 0 || variable >= DataStorage::SET_TABLE_SIZE) return 0;
    return DataStorage::sm_setTable[static_cast<size_t>(variable)];
}

// The counterpart of setting: a write to a variable outside the table is dropped.
void setSetting(int32_t variable, int32_t value) {
    if (variable < 0 || variable >= DataStorage::SET_TABLE_SIZE) return;
    DataStorage::sm_setTable[static_cast<size_t>(variable)] = value;
}

// The % operator keeps the sign of its left operand, so stepping back from 0 among 3 values gives
// -1 % 3 = -1, which becomes 2. The test on count avoids a division by zero.
int32_t wrap(int32_t value, int32_t count) {
    if (count <= 0) return 0;
    const int32_t r = value % count;
    return r < 0 ? r + count : r;
}

}  // namespace

// Just the address of the canvas is kept, so the canvas must outlive its use by the menu.
// readHeader closes the file again before newScreen reopens it at the main menu, and the selection
// memory gets one zeroed slot per screen. The main menu's items are not read here but in the first
// logicUpdate.
MenuLogic::MenuLogic(KelvoCanvas& canvas) {
    m_lastKey = NO_KEY;
    m_lineAdded = true;
    sm_kelvoCanvas = &canvas;
    sm_screenType = 0;
    sm_nextScreen = sm_prevScreen = 0;
    sm_nextMode = 0;
    sm_changeMode = sm_readNewScreen = sm_performAction = sm_goToPrevious = false;
    sm_scrollingDirection = sm_togglingDirection = 0;
    sm_itemTable.clear();
    sm_displayedItems = 0;
    sm_screenSoftkeys.clear();
    const MenuHeader header = MenuFile::readHeader();
    sm_colorSchemeArray = header.colors;
    canvas.setSoftkeyLabelColor(sm_colorSchemeArray[0]);
    sm_characterMap = header.characterMap;
    DataStorage::sm_screenSelection =
        std::vector<int32_t>(static_cast<size_t>(header.screenCount), 0);
    newScreen(DataStorage::MAIN_MENU);
}

// Reads enough of the record to know its type and neighbours, and drops the old screen's softkeys.
// sm_itemTable still holds the rows of the old screen until readScreenData runs.
void MenuLogic::newScreen(int32_t screenId) {
    MenuScreen head = MenuFile::openScreen(screenId);
    // openScreen has already resolved the jump through the settings table, so settings must be
    // written before this call. The recursion repeats until a real screen is found. The inner call
    // then stores its own id in sm_currentScreen, so a jump record never becomes the current
    // screen.
    if (head.type == MenuFile::MS_QUESTION) {
        MenuFile::close();
        newScreen(head.jumpTarget);
    } else {
        sm_screenType = head.type;
        sm_nextScreen = head.next;
        sm_prevScreen = head.prev;
        switch (head.type) {
            case MenuFile::MS_GAME:
                sm_nextMode = DataStorage::GAME_MODE;
                break;
            case MenuFile::MS_HIGHSCORE:
                sm_nextMode = DataStorage::HIGHSCORE_MODE;
                break;
            case MenuFile::MS_DEBUGGER:
                sm_nextMode = DataStorage::DEBUGGER_MODE;
                break;
            default:
                sm_nextMode = DataStorage::MENU_MODE;
                sm_readNewScreen = true;
                break;
        }
        // A pending read needs the stream left open just behind the head; with none pending,
        // nothing more is wanted from the file.
        if (!sm_readNewScreen) MenuFile::close();
        sm_pendingScreen = std::move(head);
        // Going from one menu screen to another keeps MENU_MODE and requests no change, so
        // modeUpdate does not clear the drawing data for it.
        if (sm_nextMode != DataStorage::sm_currentMode) sm_changeMode = true;
        DataStorage::sm_currentScreen = screenId;
    }
    for (const CommandPtr& key : sm_screenSoftkeys) {
        if (key) sm_kelvoCanvas->removeSoftkey(key);
    }
    sm_screenSoftkeys.clear();
    m_eraseCommand = nullptr;
}

// The CANCEL type matters: it is what leads a press of this key to the erasing branch of
// doCommandAction.
void MenuLogic::makeEraseCommand() {
    m_eraseCommand = std::make_shared<Command>(text(TextIDs::TID_GEN_CLEAR), Command::CANCEL, 1);
}

// Finishes what newScreen began, on the same open stream, so nothing else may read from MenuFile
// between the two calls.
void MenuLogic::readScreenData() {
    MenuScreen& screen = sm_pendingScreen;
    MenuFile::readScreenData(screen);
    // One blank row is the minimum, so that selected item 0 refers to an existing row on screens
    // without a list.
    sm_itemTable.assign(1, Row{});
    if (screen.type == MenuFile::MS_TEXTBOX) {
        // The box leaves the margin free on both sides: on a canvas 480 wide it starts at x 60 and
        // is 480 - 120 = 360 wide.
        MenuDraw::setTextBox(
            TEXT_BOX_MARGIN, TEXT_BOX_MARGIN, sm_kelvoCanvas->getWidth() - 2 * TEXT_BOX_MARGIN,
            sm_kelvoCanvas->getHeight() - 2 * TEXT_BOX_MARGIN, 255, screen.align, nullptr);
        MenuDraw::setText(text(screen.body));
    } else {
        auto icon = Resource::getImage(screen.icon);
        std::optional<std::u16string> title = Resource::getText(screen.title);
        if (screen.noTitle != 0) title.reset();
        for (const MenuSoftkey& key : screen.softkeys)
            sm_screenSoftkeys.push_back(std::make_shared<Command>(text(key.label), key.type, 1));
        if (screen.type == MenuFile::MS_SELECTION_SCREEN) {
            readSelectionItems(screen, icon, title);
        } else {
            std::u16string body;
            if (screen.type == MenuFile::MS_INPUT_SCREEN) {
                makeEraseCommand();
                // updateCharacter later writes to DataStorage with this id and does no check of
                // its own, so it is brought into the table's range here.
                m_inputID = std::clamp<int32_t>(screen.inputId, 0,
                                                int32_t(DataStorage::sm_inputTable.size()) - 1);
                m_inputType = screen.inputType;
                m_inputText = DataStorage::getText(m_inputID).value_or(u"");
                body = m_inputText;
                // Asks logicUpdate to draw the cursor. Its cursor check comes before the screen is
                // read, so the cursor appears one update later.
                m_lineAdded = false;
            } else {
                body = text(screen.body);
            }
            // A screen without a list is treated as a list with one row, which lets OK run through
            // the same executeActions path as a menu item. Its (variable, value) pairs start at
            // offset 0.
            Row& row = sm_itemTable[0];
            row[ITEM_STATE_INDEX] = DataStorage::NORMAL_STATE;
            row[ITEM_NEXT_SCREEN_INDEX] = sm_nextScreen;
            row[ITEM_ACTION_INDEX] = screen.action;
            row[ITEM_SET_AMOUNT_INDEX] = int32_t(screen.setValues.size() / 2);
            row[ITEM_SET_OFFSET_INDEX] = 0;
            sm_setActionArray = screen.setValues;
            MenuDraw::setTextScreen(icon, title, screen.align, 0, 0, -1, -1);
            MenuDraw::setText(body);
        }
    }
    MenuFile::close();
    // Items hidden since the last visit may leave fewer rows than remembered.
    int32_t selected = 0;
    // If item 5 was remembered and 4 rows are left, the selection becomes 3. The inner max keeps
    // the upper bound at 0 for an empty list, since std::clamp needs a bound that is not below the
    // lower one.
    if (auto* slot = rememberedSlot(DataStorage::sm_currentScreen)) selected = *slot;
    const int32_t rows = sm_screenType == MenuFile::MS_SELECTION_SCREEN ? sm_displayedItems : 1;
    DataStorage::sm_selectedItem = std::clamp(selected, 0, std::max(0, rows - 1));
    // Has to come after m_inputText is loaded, because the choice between the back key and the
    // erase key depends on whether there is text.
    updateSoftKeys();
    MenuDraw::updateMenuScreen(0);
}

// Fills two parallel lists, sm_itemTable with what a row does and MenuDraw with how it looks. Both
// use sm_displayedItems as the index, so a row number means the same item in each.
void MenuLogic::readSelectionItems(const MenuScreen& screen,
                                   const std::shared_ptr<lcdui::Image>& icon,
                                   const std::optional<std::u16string>& title) {
    sm_displayedItems = 0;
    sm_switchLabels.clear();
    sm_setActionArray.clear();
    // The language screen takes no items from its record: the displayed count stays 0, and a
    // scroll finds no row to move to.
    if (DataStorage::sm_currentScreen == DataStorage::LANGUAGE_SCR) return;
    const int32_t count = int32_t(screen.items.size());
    MenuDraw::setSelectionScreen(count, icon, title, screen.align, 0, SELECTION_AREA_TOP, -1, -1);
    sm_itemTable.assign(static_cast<size_t>(std::max(count, 1)), Row{});
    for (const MenuItem& item : screen.items) {
        int32_t state = 0;
        if (item.stateful && item.id >= 0 && item.id < DataStorage::STATE_TABLE_SIZE)
            state = DataStorage::getState(item.id);
        // Skipping without counting closes the gap: with the second of three items hidden, the
        // third gets row 1.
        if (state == DataStorage::HIDDEN_STATE) continue;
        Row& row = sm_itemTable[static_cast<size_t>(sm_displayedItems)];
        row[ITEM_ID_INDEX] = item.id;
        row[ITEM_NEXT_SCREEN_INDEX] = item.next;
        row[ITEM_ACTION_INDEX] = item.action;
        row[ITEM_STATE_INDEX] = state;
        std::u16string label = text(item.label);
        // For a switch the id column is overwritten with its settings variable, which
        // executeActions and followHostFullScreen rely on. The state lookup above needed the
        // original id and so has to come first.
        if (item.switchVariable >= 0) {
            row[ITEM_ID_INDEX] = item.switchVariable;
            row[ITEM_SWITCH_AMOUNT_INDEX] = int32_t(item.switchLabels.size());
            row[ITEM_SWITCH_OFFSET_INDEX] = int32_t(sm_switchLabels.size());
            // The labels of all switches lie in one flat list, found by offset plus value. If the
            // first switch has 2 values and the second has 3, the second starts at offset 2, and
            // its value 1 is entry 3.
            for (int32_t valueLabel : item.switchLabels)
                sm_switchLabels.push_back(label + u" [" + text(valueLabel) + u"]");
            const int32_t value = wrap(setting(item.switchVariable), row[ITEM_SWITCH_AMOUNT_INDEX]);
            label = sm_switchLabels[static_cast<size_t>(row[ITEM_SWITCH_OFFSET_INDEX] + value)];
        }
        // The amount counts pairs but the offset counts single numbers: after an item with two
        // pairs, the next item has offset 4.
        row[ITEM_SET_AMOUNT_INDEX] = int32_t(item.setValues.size() / 2);
        row[ITEM_SET_OFFSET_INDEX] = int32_t(sm_setActionArray.size());
        sm_setActionArray.insert(sm_setActionArray.end(), item.setValues.begin(),
                                 item.setValues.end());
        MenuDraw::setItem(sm_displayedItems, Resource::getImage(item.icon), label, state);
        ++sm_displayedItems;
    }
}

bool MenuLogic::hasSelectedRow() const {
    const int32_t selected = DataStorage::sm_selectedItem;
    return selected >= 0 && static_cast<size_t>(selected) < sm_itemTable.size();
}

// Does no range check, so callers test hasSelectedRow first.
MenuLogic::Row& MenuLogic::selectedRow() {
    return sm_itemTable[static_cast<size_t>(DataStorage::sm_selectedItem.load())];
}

void MenuLogic::rememberSelection() {
    if (auto* slot = rememberedSlot(DataStorage::sm_currentScreen))
        *slot = DataStorage::sm_selectedItem;
}

// A text box is left through its prev screen, whether OK, a touch or scrolling down on the last
// page closed it.
void MenuLogic::closeTextBox() {
    MenuDraw::clearData();
    DataStorage::sm_menuUpdated = true;
    newScreen(sm_prevScreen);
}

// The cursor is added to the drawn string alone; m_inputText, which is what gets stored, does not
// contain it.
void MenuLogic::showInputText(bool withCursor) {
    MenuDraw::setText(withCursor ? m_inputText + u"_" : m_inputText);
}

// Brings the stored setting in line with the host when the window mode was changed from outside
// the menu. The setting is corrected only while a list containing the full-screen switch is
// displayed; on other screens the difference remains and is looked at again in later updates.
void MenuLogic::followHostFullScreen() {
    if (!sm_hostFullScreen || sm_screenType != MenuFile::MS_SELECTION_SCREEN) return;
    const bool fullScreen = sm_hostFullScreen->isFullScreen();
    const int32_t wanted = fullScreen ? DataStorage::FULLSCREEN_ON : DataStorage::FULLSCREEN_OFF;
    if (setting(DataStorage::FULLSCREEN_SETTING) == wanted) return;
    for (int32_t i = 0; i < sm_displayedItems; ++i) {
        const Row& row = sm_itemTable[static_cast<size_t>(i)];
        if (row[ITEM_ACTION_INDEX] != ACTION_SETSWITCH_ONLY ||
            row[ITEM_ID_INDEX] != DataStorage::FULLSCREEN_SETTING)
            continue;
        setSetting(DataStorage::FULLSCREEN_SETTING, wanted);
        const int32_t index =
            row[ITEM_SWITCH_OFFSET_INDEX] + wrap(wanted, row[ITEM_SWITCH_AMOUNT_INDEX]);
        if (index >= 0 && static_cast<size_t>(index) < sm_switchLabels.size())
            MenuDraw::setItem(i, nullptr, sm_switchLabels[static_cast<size_t>(index)], 0);
        MenuDraw::updateMenuScreen(0);
    }
}

void MenuLogic::logicUpdate(int32_t deltaTime, int32_t) {
    m_keyTimer = std::max(0, m_keyTimer - deltaTime);
    // The pause after the last key is over, so the letter is settled: clearing m_lastKey makes the
    // same digit start a new letter, and the cursor returns. m_lineAdded limits this to once per
    // pause. At full length the block is skipped, so no cursor is drawn and the same digit keeps
    // cycling the last letter.
    if (isInputScreen() && m_keyTimer == 0 && !m_lineAdded &&
        int32_t(m_inputText.size()) < MAX_INPUT_LENGTH) {
        m_lastKey = NO_KEY;
        showInputText(m_inputType == INPUT_TEXT);
        MenuDraw::updateMenuScreen(0);
        m_lineAdded = true;
    }
    // Input that arrived before the new rows existed was meant for the old screen, so its scroll,
    // toggle and action flags are dropped.
    if (sm_readNewScreen) {
        readScreenData();
        sm_readNewScreen = false;
        sm_scrollingDirection = sm_togglingDirection = 0;
        sm_performAction = false;
    }
    followHostFullScreen();

    if (const int32_t d = sm_scrollingDirection; d != 0) {
        sm_scrollingDirection = 0;
        if (sm_screenType == MenuFile::MS_SELECTION_SCREEN) {
            // The selection stops at both ends of the list: a target outside the displayed rows is
            // ignored, not wrapped.
            const int32_t target = DataStorage::sm_selectedItem + d;
            if (target >= 0 && target < sm_displayedItems) {
                DataStorage::sm_selectedItem = target;
                MenuDraw::updateMenuScreen(d);
                rememberSelection();
            }
        } else if (sm_screenType == MenuFile::MS_TEXTBOX && d == 1 && MenuDraw::isLastPage()) {
            closeTextBox();
        } else {
            MenuDraw::updateMenuScreen(d);
        }
    }
    if (sm_togglingDirection != 0) {
        // Left and right act on a row whose sole action is the switch; one that also opens a
        // screen ignores them. The direction is cleared afterwards because executeActions reads it
        // to compute the new value.
        if (sm_screenType == MenuFile::MS_SELECTION_SCREEN && hasSelectedRow() &&
            selectedRow()[ITEM_ACTION_INDEX] == ACTION_SETSWITCH_ONLY &&
            selectedRow()[ITEM_STATE_INDEX] == DataStorage::NORMAL_STATE)
            executeActions(ACTION_SETSWITCH_ONLY);
        sm_togglingDirection = 0;
    }
    if (sm_performAction) {
        sm_performAction = false;
        if (sm_screenType == MenuFile::MS_TEXTBOX) {
            closeTextBox();
        } else if (hasSelectedRow() &&
                   selectedRow()[ITEM_STATE_INDEX] == DataStorage::NORMAL_STATE) {
            const int32_t action = selectedRow()[ITEM_ACTION_INDEX];
            // OK on a plain switch row steps it to the right. For a row that combines a switch
            // with other actions the direction is 0 here, so its switch keeps its value while the
            // other actions run.
            if (action == ACTION_SETSWITCH_ONLY) {
                sm_togglingDirection = TOGGLE_RIGHT;
                executeActions(action);
                sm_togglingDirection = 0;
            } else {
                executeActions(action);
            }
        }
    }
    if (sm_goToPrevious) {
        sm_goToPrevious = false;
        newScreen(sm_prevScreen);
    }
}

// Applies the change requested by newScreen or by the exit action. Until this runs, sm_currentMode
// still names the old mode.
void MenuLogic::modeUpdate() {
    if (!sm_changeMode) return;
    MenuDraw::clearData();
    DataStorage::sm_menuUpdated = true;
    sm_changeMode = false;
    DataStorage::sm_currentMode = sm_nextMode;
}

// Takes the mask apart from bit 7 down, so higher actions run first. For 33, bit 5 (32) sets the
// variables and leaves 1, and then bit 0 opens the next screen. This order matters: newScreen may
// meet a jump record that depends on the variables just set. Bits without a case do nothing.
void MenuLogic::executeActions(int32_t actions) {
    if (!hasSelectedRow()) return;
    const int32_t selected = DataStorage::sm_selectedItem;
    for (int32_t bit = 7; bit >= 0; --bit) {
        const int32_t value = 1 << bit;
        if (actions < value) continue;
        actions -= value;
        const Row row = sm_itemTable[static_cast<size_t>(selected)];
        switch (bit) {
            case MenuFile::ACTION_GOTO:
                // From the main menu this entry opens the web page directly, without showing the
                // screen. m_clk records where the request came from and ends up in the address.
                if (DataStorage::sm_currentScreen == DataStorage::MAIN_MENU &&
                    row[ITEM_NEXT_SCREEN_INDEX] == DataStorage::MOREGAMES_SCR) {
                    m_clk = CLKSRC_MAINMENU;
                    openMoreGames();
                } else {
                    // Moving forward starts the target at its first item. Going back calls
                    // newScreen without this reset and so returns to the remembered item.
                    if (auto* slot = rememberedSlot(row[ITEM_NEXT_SCREEN_INDEX])) *slot = 0;
                    newScreen(row[ITEM_NEXT_SCREEN_INDEX]);
                }
                break;
            case MenuFile::ACTION_EXIT:
                if (DataStorage::sm_currentScreen == DataStorage::MOREGAMES_SCR) {
                    // openBrowser returns true, so this ends the whole call, and a goto in the
                    // same mask is not carried out.
                    if (openBrowser()) return;
                } else {
                    sm_nextMode = DataStorage::EXIT_MODE;
                    sm_changeMode = true;
                }
                break;
            case MenuFile::ACTION_SETSWITCH: {
                const int32_t variable = row[ITEM_ID_INDEX];
                const int32_t count = row[ITEM_SWITCH_AMOUNT_INDEX];
                // With 3 values and the setting at 0, a direction of -1 gives 2, and from 2 a
                // direction of 1 gives 0. A direction of 0 keeps a value that is already in range.
                const int32_t newValue = wrap(setting(variable) + sm_togglingDirection, count);
                setSetting(variable, newValue);
                const int32_t index = row[ITEM_SWITCH_OFFSET_INDEX] + newValue;
                if (index >= 0 && static_cast<size_t>(index) < sm_switchLabels.size())
                    MenuDraw::setItem(selected, nullptr,
                                      sm_switchLabels[static_cast<size_t>(index)], 0);
                DataStorage::sm_menuUpdated = true;
                break;
            }
            case MenuFile::ACTION_SET: {
                const size_t first = static_cast<size_t>(row[ITEM_SET_OFFSET_INDEX]);
                for (int32_t i = 0; i < row[ITEM_SET_AMOUNT_INDEX]; ++i) {
                    // With offset 4, the second pair (i = 1) has its variable at entry 6 and its
                    // value at entry 7. The loop ends before reading a pair that is not complete.
                    const size_t at = first + 2 * static_cast<size_t>(i);
                    if (at + 1 >= sm_setActionArray.size()) break;
                    setSetting(sm_setActionArray[at], sm_setActionArray[at + 1]);
                }
                break;
            }
            default:
                break;
        }
    }
}

std::u16string MenuLogic::moreGamesUrl() const {
    const auto& codes = Resource::getLanguageCodes();
    const int32_t language = setting(DataStorage::LANGUAGE);
    std::u16string code;
    // A stored language outside the list falls back to the default one; with no codes at all, the
    // lng parameter stays empty.
    if (language >= 0 && static_cast<size_t>(language) < codes.size())
        code = codes[static_cast<size_t>(language)];
    else if (!codes.empty())
        code = codes[static_cast<size_t>(Resource::DEFAULT_LANGUAGE_INDEX)];
    return std::u16string(MOREGAMES_ADDRESS) + MOREGAMES_QUERY + u"&clk=" + base::toU16(m_clk) +
           u"&lng=" + code;
}

void MenuLogic::openMoreGames() {
    const std::u16string url = moreGamesUrl();
    // The canvas is hidden for the duration of the request and shown again even when there is no
    // current MIDlet to pass it to.
    sm_kelvoCanvas->setVisible(false);
    if (midlet::MIDlet* app = midlet::MIDlet::currentMIDlet) app->platformRequest(url);
    sm_kelvoCanvas->setVisible(true);
}

bool MenuLogic::openBrowser() {
    openMoreGames();
    return true;
}

// Outside input screens a key just leaves a flag for logicUpdate, so of two scroll keys pressed
// between updates the later one counts. On input screens the text is changed right here.
void MenuLogic::keyWasPressed(int32_t keyCode, int32_t gameAction) {
    if (!isInputScreen()) {
        switch (keyCode) {
            case KEY_CODE_MENU_UP:
                sm_scrollingDirection = -1;
                return;
            case KEY_CODE_MENU_DOWN:
                sm_scrollingDirection = 1;
                return;
            case KEY_CODE_MENU_SELECT:
                sm_performAction = true;
                return;
            case KEY_CODE_MENU_LEFT:
                sm_togglingDirection = TOGGLE_LEFT;
                return;
            case KEY_CODE_MENU_RIGHT:
                sm_togglingDirection = TOGGLE_RIGHT;
                return;
            default:
                break;
        }
        // A canvas may map number keys to game actions, so these keys are stopped before the
        // switch on gameAction and do not navigate the menu.
        if ((keyCode >= '0' && keyCode <= '9') || keyCode == '#' || keyCode == '*') return;
        switch (gameAction) {
            case lcdui::Canvas::UP:
                sm_scrollingDirection = -1;
                break;
            case lcdui::Canvas::DOWN:
                sm_scrollingDirection = 1;
                break;
            case lcdui::Canvas::FIRE:
                sm_performAction = true;
                break;
            case lcdui::Canvas::LEFT:
                sm_togglingDirection = TOGGLE_LEFT;
                break;
            case lcdui::Canvas::RIGHT:
                sm_togglingDirection = TOGGLE_RIGHT;
                break;
            default:
                break;
        }
        return;
    }
    if (keyCode >= '0' && keyCode <= '9') {
        const int32_t digit = keyCode - '0';
        const std::u16string& letters = sm_characterMap[static_cast<size_t>(digit)];
        if (m_inputType == INPUT_NUMBER) {
            updateCharacter(static_cast<char16_t>(keyCode));
        } else if (letters.empty()) {
            return;  // a key without letters types nothing
        } else if (digit == m_lastKey && !m_inputText.empty()) {
            // Repeated presses step through the letters and replace the last character: with the
            // letters "abc", four quick presses give a, b, c and a again. m_lastKey must still
            // hold the previous digit here, so it is updated further down.
            m_keyCounter = (m_keyCounter + 1) % int32_t(letters.size());
            m_inputText.back() = letters[static_cast<size_t>(m_keyCounter)];
            DataStorage::setText(m_inputID, m_inputText);
        } else {
            m_keyCounter = 0;
            updateCharacter(letters[0]);
        }
        // The first character may just have been typed, and that is when the back key gives way to
        // the erase key.
        if (m_inputText.size() == 1) updateSoftKeys();
        m_lastKey = digit;
        m_keyTimer = KEY_DELAY_TIME;
        showInputText(false);
        DataStorage::sm_menuUpdated = true;
    } else if (keyCode == '#' || keyCode == KEY_CODE_MENU_DOWN ||
               gameAction == lcdui::Canvas::DOWN) {
        // Ends the wait at once, so two letters from the same key can be typed without pausing
        // between them.
        m_lastKey = NO_KEY;
        m_keyTimer = 0;
    }
    m_lineAdded = false;
    if (keyCode == KEY_CODE_DELETE && !m_inputText.empty()) updateCharacter(0);
}

// A character of 0 means erase. Once the text is full, a new character replaces the last one. The
// stored text is written after both, so DataStorage keeps up with each edit.
void MenuLogic::updateCharacter(char16_t c) {
    if (c != 0) {
        if (int32_t(m_inputText.size()) < MAX_INPUT_LENGTH)
            m_inputText.push_back(c);
        else
            m_inputText.back() = c;
    } else {
        if (!m_inputText.empty()) m_inputText.pop_back();
        m_lineAdded = false;
        if (m_inputText.empty()) updateSoftKeys();
    }
    DataStorage::setText(m_inputID, m_inputText);
}

// While there is text, the erase key takes the place of the back key; when the text is empty, back
// returns. Each key is removed before it is set again, so the function can be called repeatedly.
void MenuLogic::updateSoftKeys() {
    if (m_eraseCommand) sm_kelvoCanvas->removeSoftkey(m_eraseCommand);
    const bool typing = isInputScreen() && !m_inputText.empty();
    for (const CommandPtr& key : sm_screenSoftkeys) {
        if (!key) continue;
        sm_kelvoCanvas->removeSoftkey(key);
        if (!(typing && key->getCommandType() == Command::BACK))
            sm_kelvoCanvas->setSoftkey(key, nullptr);
    }
    if (typing && m_eraseCommand) sm_kelvoCanvas->setSoftkey(m_eraseCommand, nullptr);
}

// Back and OK wait for logicUpdate, while erasing and exit act immediately. Exit passes the bare
// mask 1 << 1 = 2, which on the more-games screen opens the browser and elsewhere requests exit
// mode.
void MenuLogic::doCommandAction(const CommandPtr& c) {
    if (!c) return;
    switch (c->getCommandType()) {
        case Command::BACK:
            if (sm_screenType == MenuFile::MS_SELECTION_SCREEN ||
                sm_screenType == MenuFile::MS_TEXT_SCREEN || isInputScreen())
                sm_goToPrevious = true;
            break;
        case Command::CANCEL:
            if (isInputScreen() && !m_inputText.empty()) updateCharacter(0);
            break;
        case Command::OK:
            sm_performAction = true;
            break;
        case Command::EXIT:
            executeActions(1 << MenuFile::ACTION_EXIT);
            break;
        default:
            break;
    }
}

void MenuLogic::doDraw(lcdui::Graphics& g, bool) {
    MenuDraw::doDraw(g);
}

void MenuLogic::selectByPointer(int32_t hit) {
    DataStorage::sm_selectedItem = hit;
    MenuDraw::updateMenuScreen(0);
}

void MenuLogic::pointerWasPressed(int32_t x, int32_t y) {
    const int32_t hit = MenuDraw::getPointerEvent(x, y);
    switch (hit) {
        case MenuDraw::TOUCH_SCREEN_SCROLL_DOWN:
            sm_scrollingDirection = 1;
            return;
        case MenuDraw::TOUCH_SCREEN_SCROLL_UP:
            sm_scrollingDirection = -1;
            return;
        case MenuDraw::TOUCH_SCREEN_CLOSE_TEXT_BOX:
            sm_performAction = true;
            return;
        case MenuDraw::TOUCH_SCREEN_NO_EVENT:
            return;
        default:
            break;
    }
    // A touch on an unselected item just selects it; touching the item that is already selected
    // performs its action.
    if (hit < 0) return;
    if (hit == DataStorage::sm_selectedItem)
        sm_performAction = true;
    else
        selectByPointer(hit);
}

void MenuLogic::pointerWasDragged(int32_t, int32_t x, int32_t y) {
    const int32_t hit = MenuDraw::getPointerEvent(x, y);
    // Dragging moves the selection but starts no action, and the negative scroll and close results
    // are ignored.
    if (hit >= 0 && hit != DataStorage::sm_selectedItem) selectByPointer(hit);
}

void MenuLogic::onModeComplete(int32_t result) {
    // Has to precede newScreen, which compares the wanted mode with the current one. If the next
    // screen is a game again, that difference is what requests another mode change. A result other
    // than NEXT or BACK loads no screen.
    DataStorage::sm_currentMode = DataStorage::MENU_MODE;
    if (result == NEXT)
        newScreen(sm_nextScreen);
    else if (result == BACK)
        newScreen(sm_prevScreen);
}

// Redirects where onModeComplete will go. The choice lasts until newScreen loads a record and
// overwrites both ids.
void MenuLogic::setNewScreen(int32_t which, int32_t screenId) {
    if (which == NEXT)
        sm_nextScreen = screenId;
    else
        sm_prevScreen = screenId;
}

// Sets up a screen described by the caller instead of the menu file, with blank rows. For an input
// screen count has another meaning: it becomes m_inputType, and the text is that of input slot 0.
void MenuLogic::setScreen(int32_t screenType, int32_t count,
                          const std::vector<CommandPtr>* softkeys) {
    sm_screenType = screenType;
    sm_displayedItems = count;
    DataStorage::sm_selectedItem = 0;
    // Rows of the menu screen shown before do not belong to this one.
    sm_itemTable.assign(
        static_cast<size_t>(std::max(1, screenType == MenuFile::MS_INPUT_SCREEN ? 1 : count)),
        Row{});
    if (screenType == MenuFile::MS_INPUT_SCREEN) {
        makeEraseCommand();
        m_inputType = count;
        m_inputID = 0;
        m_inputText = DataStorage::getText(0).value_or(u"");
        showInputText(true);
    }
    if (softkeys) {
        sm_screenSoftkeys = *softkeys;
        // Relies on m_inputText loaded above to decide between the back and erase keys.
        updateSoftKeys();
    } else {
        sm_screenSoftkeys.clear();
    }
}

}  // namespace toolkit
