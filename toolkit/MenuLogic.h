/*
 * Declares a menu screen engine whose working state sits in one shared record instead of in the
 * object. The static references alias the fields of that record, so MenuLogic instances and
 * classes derived from it all see the same current screen, item table and pending flags. The
 * object itself holds the text-input state, the click source and a line flag. Virtual methods let
 * a derived mode replace the colors, the screen change and the completion step while it keeps the
 * rest of the engine.
 */
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/ProcessState.h"
#include "toolkit/HostFullScreen.h"
#include "toolkit/MenuFile.h"
#include "toolkit/Mode.h"

namespace lcdui {
// Image is used below just through a shared_ptr reference, so this declaration is enough. Command
// and Graphics are declared by Mode.h, which therefore has to stay included.
class Image;
}

namespace toolkit {

class KelvoCanvas;

// The data-driven menu engine and the MENU mode: it walks the screen tree of
// the menu file, hands every screen to MenuDraw and keeps the persistent menu
// state in DataStorage. Other modes also use it as a screen engine.
class MenuLogic : public Mode {
  public:
    static constexpr int32_t CLKSRC_MAINMENU = 0, CLKSRC_ENDGAME = 1, CLKSRC_ABOUT = 2;
    static constexpr int32_t NO_KEY = -1;
    static constexpr int32_t INPUT_TEXT = 0, INPUT_NUMBER = 1;
    // Column indexes into a Row. ITEM_COLUMNS is the row length, not a column: with 8 columns the
    // last valid index is 7, ITEM_STATE_INDEX. A new column needs the next free index and a larger
    // ITEM_COLUMNS.
    static constexpr int32_t ITEM_ID_INDEX = 0, ITEM_NEXT_SCREEN_INDEX = 1, ITEM_ACTION_INDEX = 2,
                             ITEM_SWITCH_AMOUNT_INDEX = 3, ITEM_SWITCH_OFFSET_INDEX = 4,
                             ITEM_SET_AMOUNT_INDEX = 5, ITEM_SET_OFFSET_INDEX = 6,
                             ITEM_STATE_INDEX = 7, ITEM_COLUMNS = 8;
    static constexpr int32_t KEY_DELAY_TIME = 1200;
    static constexpr int32_t MAX_INPUT_LENGTH = 20;
    // Part of the return type of getColorScheme(), so changing it also changes the array type that
    // overrides have to return.
    static constexpr int32_t NUMBER_OF_COLORS = 9;
    // NEXT and TOGGLE_RIGHT are both 1, so a bare number does not tell which was meant. One switch
    // cannot list both, because duplicate case values do not compile.
    static constexpr int32_t NEXT = 1, BACK = 2, NO_CHANGE = 0, TOGGLE_LEFT = -1, TOGGLE_RIGHT = 1;
    // Key codes the menus take before looking at the game action.
    static constexpr int32_t KEY_CODE_MENU_UP = 1, KEY_CODE_MENU_DOWN = 6,
                             KEY_CODE_MENU_SELECT = INT32_MIN, KEY_CODE_MENU_LEFT = 2,
                             KEY_CODE_MENU_RIGHT = 5;
    static constexpr int32_t KEY_CODE_DELETE = -8;
    // The more-games redirect endpoint; a reserved example domain stands in
    // until a real one is configured.
    static constexpr const char16_t* MOREGAMES_ADDRESS = u"https://www.example.com/redirect";
    // Begins with the question mark and already holds parameters, so it joins directly onto an
    // address that has no query; a further parameter has to start with an ampersand.
    static constexpr const char16_t* MOREGAMES_QUERY = u"?aid=57&iid=0&type=menu";

    using Row = std::array<int32_t, ITEM_COLUMNS>;
    using CommandPtr = std::shared_ptr<lcdui::Command>;

    struct ProcessData {
        KelvoCanvas* sm_kelvoCanvas = nullptr;
        std::array<int32_t, NUMBER_OF_COLORS> sm_colorSchemeArray{};
        // Ten strings, so the valid indexes are 0 to 9; operator[] does not check them.
        std::array<std::u16string, 10> sm_characterMap;
        int32_t sm_screenType = 0;
        int32_t sm_nextScreen = 0;
        int32_t sm_prevScreen = 0;
        int32_t sm_nextMode = 0;
        bool sm_changeMode = false;
        bool sm_readNewScreen = false;
        // The head of the screen whose record waits to be parsed from the open file.
        MenuScreen sm_pendingScreen;
        // Adding rows can move the whole table in memory, so a Row reference must not be kept
        // across a change of this vector.
        std::vector<Row> sm_itemTable;
        int32_t sm_displayedItems = 0;
        std::vector<std::u16string> sm_switchLabels;
        std::vector<int32_t> sm_setActionArray;
        // Empty when the screen has no soft keys of its own.
        std::vector<CommandPtr> sm_screenSoftkeys;
        int32_t sm_scrollingDirection = 0;
        int32_t sm_togglingDirection = 0;
        bool sm_performAction = false;
        bool sm_goToPrevious = false;
        // The host's full-screen state, given by the application layer; none
        // leaves the settings switch as the menu last set it.
        const HostFullScreen* sm_hostFullScreen = nullptr;
    };
    // Gives the whole record; a write through it shows up in the static references below, and the
    // other way round.
    static ProcessData& processData() { return base::ProcessState::of<ProcessData>(); }

    // constinit makes the compiler reject this binding unless it is fixed before the program runs,
    // so the alias does not depend on the order of static initializers. Assigning to it changes
    // the field in the record; the alias itself cannot be bound to another one. The aliases that
    // follow work the same way.
    static constinit inline auto& sm_kelvoCanvas =
        base::ProcessState::of<ProcessData>().sm_kelvoCanvas;
    static constinit inline auto& sm_colorSchemeArray =
        base::ProcessState::of<ProcessData>().sm_colorSchemeArray;
    static constinit inline auto& sm_characterMap =
        base::ProcessState::of<ProcessData>().sm_characterMap;
    static constinit inline auto& sm_screenType =
        base::ProcessState::of<ProcessData>().sm_screenType;
    static constinit inline auto& sm_nextScreen =
        base::ProcessState::of<ProcessData>().sm_nextScreen;
    static constinit inline auto& sm_prevScreen =
        base::ProcessState::of<ProcessData>().sm_prevScreen;
    static constinit inline auto& sm_nextMode = base::ProcessState::of<ProcessData>().sm_nextMode;
    static constinit inline auto& sm_changeMode =
        base::ProcessState::of<ProcessData>().sm_changeMode;
    static constinit inline auto& sm_readNewScreen =
        base::ProcessState::of<ProcessData>().sm_readNewScreen;
    static constinit inline auto& sm_pendingScreen =
        base::ProcessState::of<ProcessData>().sm_pendingScreen;
    static constinit inline auto& sm_itemTable = base::ProcessState::of<ProcessData>().sm_itemTable;
    static constinit inline auto& sm_displayedItems =
        base::ProcessState::of<ProcessData>().sm_displayedItems;
    static constinit inline auto& sm_switchLabels =
        base::ProcessState::of<ProcessData>().sm_switchLabels;
    static constinit inline auto& sm_setActionArray =
        base::ProcessState::of<ProcessData>().sm_setActionArray;
    static constinit inline auto& sm_screenSoftkeys =
        base::ProcessState::of<ProcessData>().sm_screenSoftkeys;
    static constinit inline auto& sm_scrollingDirection =
        base::ProcessState::of<ProcessData>().sm_scrollingDirection;
    static constinit inline auto& sm_togglingDirection =
        base::ProcessState::of<ProcessData>().sm_togglingDirection;
    static constinit inline auto& sm_performAction =
        base::ProcessState::of<ProcessData>().sm_performAction;
    static constinit inline auto& sm_goToPrevious =
        base::ProcessState::of<ProcessData>().sm_goToPrevious;
    static constinit inline auto& sm_hostFullScreen =
        base::ProcessState::of<ProcessData>().sm_hostFullScreen;

    explicit MenuLogic(KelvoCanvas& canvas);

    void doCommandAction(const CommandPtr& c) override;
    void doDraw(lcdui::Graphics& g, bool forcePaint) override;
    // Returns a reference, so an override has to return an array that outlives the call, such as a
    // member, and not a local one.
    virtual const std::array<int32_t, NUMBER_OF_COLORS>& getColorScheme() {
        return sm_colorSchemeArray;
    }
    void keyWasPressed(int32_t keyCode, int32_t gameAction) override;
    // Releases and repeats are dropped here, so a held key acts through its press alone unless a
    // derived mode overrides these.
    void keyWasReleased(int32_t, int32_t) override {}
    void keyWasRepeated(int32_t, int32_t) override {}
    void logicUpdate(int32_t deltaTime, int32_t timeInMode) override;
    void modeActivated() override {}
    void modeUpdate() override;
    virtual void newScreen(int32_t screenId);
    virtual void onModeComplete(int32_t result);
    void pointerWasDragged(int32_t event, int32_t x, int32_t y) override;
    void pointerWasPressed(int32_t x, int32_t y) override;
    void pointerWasReleased(int32_t, int32_t) override {}
    virtual void setClickSource(int32_t source) { m_clk = source; }
    virtual void setNewScreen(int32_t which, int32_t screenId);
    virtual void setScreen(int32_t screenType, int32_t count,
                           const std::vector<CommandPtr>* softkeys);

    // Refers to the live member, so the text changes with later input; copy it to keep a snapshot.
    const std::u16string& inputText() const { return m_inputText; }
    // The more-games address with its query for the current language.
    std::u16string moreGamesUrl() const;

    int32_t m_clk = CLKSRC_MAINMENU;
    std::u16string m_inputText;
    int32_t m_lastKey = NO_KEY;
    int32_t m_keyCounter = 0;
    int32_t m_keyTimer = 0;
    int32_t m_inputID = 0;
    int32_t m_inputType = INPUT_TEXT;
    CommandPtr m_eraseCommand;
    bool m_lineAdded = true;

  private:
    void readScreenData();
    // The optional title lets a missing title be told apart from an empty one.
    void readSelectionItems(const MenuScreen& screen, const std::shared_ptr<lcdui::Image>& icon,
                            const std::optional<std::u16string>& title);
    void executeActions(int32_t actions);
    bool openBrowser();
    void openMoreGames();
    void updateSoftKeys();
    void updateCharacter(char16_t c);
    void makeEraseCommand();
    void showInputText(bool withCursor);
    void closeTextBox();
    void followHostFullScreen();
    void selectByPointer(int32_t hit);
    void rememberSelection();
    bool hasSelectedRow() const;
    // A reference has no value for "nothing selected", so ask hasSelectedRow() first.
    Row& selectedRow();
    // Reads the shared screen type, so the answer follows a screen change made through any
    // instance.
    bool isInputScreen() const { return sm_screenType == MenuFile::MS_INPUT_SCREEN; }
};

}  // namespace toolkit
