// The menu engine walking the shipped menu file "m".
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "base/Text.h"
#include "emulator/profile/lcdui/Canvas.h"
#include "emulator/profile/lcdui/Command.h"
#include "emulator/profile/lcdui/Graphics.h"
#include "emulator/profile/lcdui/Image.h"
#include "emulator/profile/midlet/MIDlet.h"
#include "platform/url/UrlOpener.h"
#include "tests/toolkit/RecordingCanvas.h"
#include "toolkit/DataStorage.h"
#include "toolkit/MenuDraw.h"
#include "toolkit/MenuLogic.h"
#include "toolkit/Resource.h"

namespace {

using lcdui::Canvas;
using lcdui::Command;
using toolkit::DataStorage;
using toolkit::MenuDraw;
using toolkit::MenuLogic;

// A concrete MIDlet whose lifecycle callbacks do nothing, so that a fixture can hold one as a
// plain member.
class PlainMIDlet final : public midlet::MIDlet {
  public:
    void startApp() override {}
    void pauseApp() override {}
    void destroyApp(bool) override {}
};

// Where the main menu's rows are while "Continue game" is shown.
enum MainRow { CONTINUE, PLAY, HIGH_SCORES, MORE_GAMES, SETTINGS, HELP, ABOUT };

// What a step sends before its pass: a game action, a command of the named type, a typed digit, or
// nothing at all for Pass.
enum class Input { Key, Back, Ok, Exit, Cancel, Digit, Pass };

// One row of a table for run(). The value is read for Key and Digit steps only; the others put 0
// there.
struct Step {
    Input input;
    int32_t value;     // game action or digit
    int32_t screen;    // expected current screen after the step
    int32_t selected;  // expected selection, -1 unchecked
};

// Builds a new engine for each test on top of the static tables of DataStorage and MenuDraw. Those
// outlive a test, so SetUp puts them into a known state before the engine exists.
class MenuLogicTest : public testing::Test {
  protected:
    void SetUp() override {
        // The setting and state tables are static: a switch turned or an item hidden by one test
        // would still be so in the next.
        for (auto& v : DataStorage::sm_setTable) v = 0;
        for (auto& v : DataStorage::sm_stateTable) v = 0;
        DataStorage::sm_inputTable[0].reset();
        DataStorage::sm_currentMode = DataStorage::MENU_MODE;
        // With the debugger item hidden the main menu has seven rows, 0 to 6, which is what the
        // MainRow values count on.
        DataStorage::setState(DataStorage::DEBUG_ID, DataStorage::HIDDEN_STATE);
        MenuDraw::sm_screenWidth = 800;
        MenuDraw::sm_screenHeight = 600;
        toolkit::Resource::initialize();
        logic = std::make_unique<MenuLogic>(canvas);
        // The colour scheme is taken from the engine, so the engine has to be built before the
        // drawing is set up.
        MenuDraw::initialize(logic->getColorScheme());
        // A key that arrives in the pass that builds a screen is dropped. This pass gets the main
        // menu built, so the first key of a test counts.
        pass();
    }
    void TearDown() override { toolkit::Resource::freeResources(); }

    // One turn of the menu, with the time in milliseconds. The order matters: logicUpdate handles
    // the input and may change the screen, and modeUpdate then enters the mode that the new screen
    // asks for.
    void pass(int32_t deltaTime = 33) {
        logic->logicUpdate(deltaTime, 0);
        logic->modeUpdate();
    }
    // Menu movement goes by the game action, so the key code is 0. Digits are sent the other way
    // round, with a character code and action 0.
    void key(int32_t action) {
        logic->keyWasPressed(0, action);
        pass();
    }
    // The command is a new object with a made-up label, so the engine can only know it by its
    // type.
    void command(int32_t type) {
        logic->doCommandAction(std::make_shared<Command>(u"c", type, 1));
        pass();
    }
    // Sends each step, then checks the state it leaves. The checks are not fatal, so the rest of
    // the table still runs after a mismatch; the step number in the message counts from 0.
    void run(const std::vector<Step>& steps) {
        int n = 0;
        for (const Step& s : steps) {
            switch (s.input) {
                case Input::Key:
                    key(s.value);
                    break;
                case Input::Back:
                    command(Command::BACK);
                    break;
                case Input::Ok:
                    command(Command::OK);
                    break;
                case Input::Exit:
                    command(Command::EXIT);
                    break;
                case Input::Cancel:
                    command(Command::CANCEL);
                    break;
                case Input::Digit:
                    logic->keyWasPressed('0' + s.value, 0);
                    pass(100);
                    break;
                case Input::Pass:
                    pass();
                    break;
            }
            EXPECT_EQ(s.screen, DataStorage::sm_currentScreen) << "step " << n;
            // The step that changes the screen leaves the selection unchecked, as the new screen
            // gets its own only in the next pass.
            if (s.selected >= 0) {
                EXPECT_EQ(s.selected, DataStorage::sm_selectedItem) << "step " << n;
            }
            ++n;
        }
    }
    // The label of a displayed row, counted without the hidden items. A label broken over several
    // lines is joined with spaces; an index outside the table throws from at().
    static std::string shown(int32_t item) {
        std::string out;
        for (const auto& row : MenuDraw::sm_itemLabel.at(size_t(item))) {
            if (!out.empty()) out += " ";
            out += base::toUtf8(row);
        }
        return out;
    }
    // All rows of all pages run together with nothing between them, so a line or page break does
    // not show in the result.
    static std::string text() {
        std::string out;
        for (const auto& page : MenuDraw::sm_text) {
            for (const auto& row : page) out += base::toUtf8(row);
        }
        return out;
    }

    // Declared before the engine that is built on it, and so destroyed after it.
    toolkittest::RecordingCanvas canvas;
    std::unique_ptr<MenuLogic> logic;
};

// Nothing is sent beyond the pass in SetUp, so this is the state a new engine starts with.
TEST_F(MenuLogicTest, StartsOnTheMainMenuWithTheFilesColours) {
    EXPECT_EQ(DataStorage::MAIN_MENU, DataStorage::sm_currentScreen);
    EXPECT_EQ(0xFFC000, canvas.labelColor);
    EXPECT_EQ(7, MenuLogic::sm_displayedItems) << "the debugger item is hidden";
    EXPECT_EQ("Play", shown(PLAY));
    EXPECT_EQ(std::vector<std::string>{"Exit"}, canvas.labels());
}

// Screen 4 is the main menu, 9 is About, 5 is Help and 7 is opened from row 1 of Help. Going back
// restores the row that was left, while going forward starts at row 0, even on a screen visited
// before: Help is left on row 1 and opens on row 0 the second time.
TEST_F(MenuLogicTest, MovingSelectingAndGoingBack) {
    run({
        {Input::Key, Canvas::UP, 4, 0},  // no wrap at the top
        {Input::Key, Canvas::DOWN, 4, 1},
        {Input::Key, Canvas::DOWN, 4, 2},
        {Input::Key, Canvas::DOWN, 4, 3},
        {Input::Key, Canvas::DOWN, 4, 4},
        {Input::Key, Canvas::DOWN, 4, 5},
        {Input::Key, Canvas::DOWN, 4, ABOUT},
        {Input::Key, Canvas::DOWN, 4, ABOUT},  // nor at the bottom
        {Input::Key, Canvas::FIRE, 9, -1},     // About is a text screen
        {Input::Pass, 0, 9, 0},
        {Input::Back, 0, 4, -1},
        {Input::Pass, 0, 4, ABOUT},  // the selection comes back
        {Input::Key, Canvas::UP, 4, HELP},
        {Input::Key, Canvas::FIRE, 5, -1},
        {Input::Pass, 0, 5, 0},
        {Input::Key, Canvas::DOWN, 5, 1},
        {Input::Key, Canvas::FIRE, 7, -1},
        {Input::Pass, 0, 7, 0},
        {Input::Back, 0, 5, -1},
        {Input::Pass, 0, 5, 1},
        {Input::Back, 0, 4, -1},
        {Input::Pass, 0, 4, HELP},
        {Input::Key, Canvas::FIRE, 5, -1},  // entered anew: from the top
        {Input::Pass, 0, 5, 0},
    });
}

// SETTINGS is row 4, so four DOWN keys reach it. The UP before them changes nothing, as row 0 does
// not wrap.
TEST_F(MenuLogicTest, AKeyInThePassOfAGotoIsDropped) {
    key(Canvas::UP);
    for (int i = 0; i < SETTINGS; ++i) key(Canvas::DOWN);
    // The pass that handles FIRE already changes the current screen, but the rows of the new
    // screen are built one pass later.
    logic->keyWasPressed(0, Canvas::FIRE);
    pass();
    ASSERT_EQ(DataStorage::SETTINGS_SCR, DataStorage::sm_currentScreen);
    logic->keyWasPressed(0, Canvas::DOWN);
    pass();  // the screen is built in this pass and the key dropped
    EXPECT_EQ(0, DataStorage::sm_selectedItem);
    key(Canvas::DOWN);
    EXPECT_EQ(1, DataStorage::sm_selectedItem);
}

// The value 0 reads On and 1 reads Off. With two values a step right from 1 wraps to 0, and a step
// left from 0 wraps to 1.
TEST_F(MenuLogicTest, SwitchesWrapBothWays) {
    logic->newScreen(DataStorage::SETTINGS_SCR);
    pass();
    EXPECT_EQ("Sound: [On]", shown(0));
    // Each row starts from the value the row before it left, so the order of the rows matters.
    const struct {
        int32_t action;
        int32_t value;
        const char* label;
    } cases[] = {
        {Canvas::RIGHT, 1, "Sound: [Off]"},
        {Canvas::RIGHT, 0, "Sound: [On]"},
        {Canvas::LEFT, 1, "Sound: [Off]"},
        {Canvas::FIRE, 0, "Sound: [On]"},  // select steps right
    };
    for (const auto& c : cases) {
        key(c.action);
        EXPECT_EQ(c.value, DataStorage::sm_setTable[DataStorage::SOUND]) << c.label;
        EXPECT_EQ(c.label, shown(0));
    }
    // From row 0 two DOWN keys pass the full screen switch on row 1 and stop on row 2. RIGHT there
    // must neither turn that switch nor leave the screen.
    key(Canvas::DOWN);
    key(Canvas::DOWN);
    key(Canvas::RIGHT);  // "Erase career" is no switch
    EXPECT_EQ(0, DataStorage::sm_setTable[DataStorage::FULLSCREEN_SETTING]);
    EXPECT_EQ(DataStorage::SETTINGS_SCR, DataStorage::sm_currentScreen);
}

// The host decides the state of the switch: when its answer changes, the next pass alone updates
// both the stored setting and the label, with no key pressed and no new screen.
TEST_F(MenuLogicTest, TheFullScreenSwitchFollowsTheHost) {
    struct Host final : toolkit::HostFullScreen {
        bool fullScreen = true;
        bool isFullScreen() const override { return fullScreen; }
    } host;
    MenuLogic::sm_hostFullScreen = &host;
    logic->newScreen(DataStorage::SETTINGS_SCR);
    pass();
    EXPECT_EQ("Full screen [On]", shown(1));
    host.fullScreen = false;
    pass();
    EXPECT_EQ(DataStorage::FULLSCREEN_OFF,
              DataStorage::sm_setTable[DataStorage::FULLSCREEN_SETTING]);
    EXPECT_EQ("Full screen [Off]", shown(1));
}

// The selection remembered is ABOUT, row 6 of seven. With one item hidden only rows 0 to 5 are
// left, so 6 is cut to 5, and a further DOWN stays there.
TEST_F(MenuLogicTest, HiddenItemsTakeNoRowAndTheRememberedSelectionIsClamped) {
    for (int i = 0; i < ABOUT; ++i) key(Canvas::DOWN);
    key(Canvas::FIRE);
    pass();
    ASSERT_EQ(DataStorage::ABOUT_SCR, DataStorage::sm_currentScreen);
    // Hidden while About is showing, so the main menu is built with one row fewer on the way back.
    DataStorage::setState(DataStorage::CONTINUE, DataStorage::HIDDEN_STATE);
    command(Command::BACK);
    pass();
    EXPECT_EQ(6, MenuLogic::sm_displayedItems);
    EXPECT_EQ("Play", shown(0));
    EXPECT_EQ(5, DataStorage::sm_selectedItem) << "the last row, not past the table";
    key(Canvas::DOWN);
    EXPECT_EQ(5, DataStorage::sm_selectedItem);
}

// HIGH_SCORES is row 2, hence two DOWN keys. The menu is entered again after the state is set, so
// that it is built with the item locked. A select that did work would store 1 in MENU_HIGHSCORE,
// as the next test shows.
TEST_F(MenuLogicTest, LockedItemsIgnoreSelect) {
    DataStorage::setState(DataStorage::HIGHSCORE, DataStorage::LOCKED_STATE);
    logic->newScreen(DataStorage::MAIN_MENU);
    pass();
    key(Canvas::DOWN);
    key(Canvas::DOWN);
    key(Canvas::FIRE);
    pass();
    EXPECT_EQ(DataStorage::MAIN_MENU, DataStorage::sm_currentScreen);
    EXPECT_EQ(0, DataStorage::sm_setTable[DataStorage::MENU_HIGHSCORE]);
}

TEST_F(MenuLogicTest, ModeScreensChangeTheModeInModeUpdate) {
    key(Canvas::DOWN);
    key(Canvas::DOWN);
    // The two halves of pass() are called one by one here to see the state between them: the
    // screen and the setting have changed, but the mode is still that of the menu.
    logic->keyWasPressed(0, Canvas::FIRE);
    logic->logicUpdate(33, 0);
    EXPECT_EQ(DataStorage::HIGHSCORE_SCR, DataStorage::sm_currentScreen);
    EXPECT_EQ(1, DataStorage::sm_setTable[DataStorage::MENU_HIGHSCORE]);
    EXPECT_EQ(DataStorage::MENU_MODE, DataStorage::sm_currentMode);
    logic->modeUpdate();
    EXPECT_EQ(DataStorage::HIGHSCORE_MODE, DataStorage::sm_currentMode);
    // Stands for the mode reporting that the player left it backwards; one pass later the menu
    // mode and the main menu are back.
    logic->onModeComplete(MenuLogic::BACK);
    pass();
    EXPECT_EQ(DataStorage::MENU_MODE, DataStorage::sm_currentMode);
    EXPECT_EQ(DataStorage::MAIN_MENU, DataStorage::sm_currentScreen);
}

// A next screen of 0 is no screen number to go to. It hands the choice to the jump of screen 1,
// which here leads to the level select.
TEST_F(MenuLogicTest, TheNextScreenZeroOfAModeScreenIsTheJumpOfScreenOne) {
    logic->newScreen(DataStorage::GAME_SCR);
    logic->modeUpdate();
    ASSERT_EQ(DataStorage::GAME_MODE, DataStorage::sm_currentMode);
    logic->onModeComplete(MenuLogic::NEXT);  // screen 19 has no next screen
    EXPECT_EQ(DataStorage::LEVEL_SELECT_SCR, DataStorage::sm_currentScreen)
        << "the career is not empty: the level select";
}

// Keys and clicks are kept apart. DOWN reaches row 1, which is remembered; the first click moves
// the selection to row 4, the second runs it, and going back lands on row 1, not 4.
TEST_F(MenuLogicTest, AClickSelectsWithoutBeingRememberedAndAClickOnTheSelectionRunsIt) {
    key(Canvas::DOWN);  // remembered: row 1
    // The click needs the place of a row on the screen, and that is read after a frame has been
    // drawn. The image has the size that SetUp gave the screen.
    auto frame = lcdui::Image::createImage(800, 600);
    DataStorage::sm_menuUpdated = true;
    MenuDraw::doDraw(*frame->getGraphics());
    // A click 2 above the stored position still has to count as that row.
    const int32_t settingsY = MenuDraw::sm_itemPosition.at(SETTINGS) - 2;
    logic->pointerWasPressed(400, settingsY);
    pass();
    EXPECT_EQ(SETTINGS, DataStorage::sm_selectedItem);
    EXPECT_EQ(DataStorage::MAIN_MENU, DataStorage::sm_currentScreen);
    logic->pointerWasPressed(400, settingsY);
    pass();
    EXPECT_EQ(DataStorage::SETTINGS_SCR, DataStorage::sm_currentScreen);
    command(Command::BACK);
    pass();
    EXPECT_EQ(PLAY, DataStorage::sm_selectedItem) << "the row last reached with the keys";
}

// Both command types, EXIT and OK, have to end in the exit mode when given on the question.
TEST_F(MenuLogicTest, ExitOnTheExitQuestion) {
    const struct { Input input; } cases[] = {{Input::Exit}, {Input::Ok}};
    for (const auto& c : cases) {
        // The case before this one ended in EXIT_MODE, so the menu mode is set again by hand.
        DataStorage::sm_currentMode = DataStorage::MENU_MODE;
        logic->newScreen(DataStorage::MAIN_MENU);
        pass();
        command(Command::BACK);
        pass();
        ASSERT_EQ(DataStorage::EXIT_CONFIRMATION_SCR, DataStorage::sm_currentScreen);
        EXPECT_EQ("Exit game?", text());
        EXPECT_EQ((std::vector<std::string>{"No", "Yes"}), canvas.labels());
        command(c.input == Input::Exit ? Command::EXIT : Command::OK);
        EXPECT_EQ(DataStorage::EXIT_MODE, DataStorage::sm_currentMode);
    }
}

// The more-games link goes to a recorder standing in for the browser.
class MoreGamesTest : public MenuLogicTest {
  protected:
    void SetUp() override {
        MenuLogicTest::SetUp();
        // mkdtemp writes the final name over the X characters, so this has to be a writable array
        // and not a pointer to a literal.
        char folder[] = "/tmp/zavrosk-url-XXXXXX";
        ASSERT_NE(nullptr, mkdtemp(folder));
        m_folder = folder;
        const std::string script = m_folder + "/record";
        // The script appends its first argument as one line, so opening a link twice would show as
        // two lines. The stream is a temporary and closes at the end of the statement, so the
        // script is complete before it is run.
        std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> " << m_folder << "/urls\n";
        chmod(script.c_str(), 0755);
        // The handler is shared by the whole process; the old one is kept so that TearDown can put
        // it back.
        m_previous = platform::UrlOpener::handlerProgram();
        platform::UrlOpener::setHandlerProgram(script);
    }
    void TearDown() override {
        platform::UrlOpener::setHandlerProgram(m_previous);
        std::system(("rm -rf " + m_folder).c_str());
        MenuLogicTest::TearDown();
    }
    // Gives an empty string when no link was opened, since the file then does not exist.
    std::string urls() const {
        std::ifstream in(m_folder + "/urls");
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    PlainMIDlet app;
    std::string m_folder, m_previous;
};

// The part shared by all expected links. The engine adds the click source as clk and the language
// code as lng.
constexpr const char* LINK = "https://www.example.com/redirect?aid=57&iid=0&type=menu";

// MORE_GAMES is row 3, so three DOWN keys reach it. The canvas is hidden and then shown again,
// which the recorder lists as false, true.
TEST_F(MoreGamesTest, TheMainMenuItemOpensTheLinkAndStays) {
    for (int i = 0; i < MORE_GAMES; ++i) key(Canvas::DOWN);
    key(Canvas::FIRE);
    pass();
    EXPECT_EQ(std::string(LINK) + "&clk=0&lng=en\n", urls());
    EXPECT_EQ(DataStorage::MAIN_MENU, DataStorage::sm_currentScreen);
    EXPECT_EQ((std::vector<bool>{false, true}), canvas.visibility);
}

// The click source CLKSRC_ABOUT turns into clk=2, where the main menu item gives clk=0. Unlike the
// exit question, OK leaves both the screen and the mode as they are.
TEST_F(MoreGamesTest, TheQueryScreenOpensTheLinkWithItsClickSourceAndStays) {
    logic->newScreen(DataStorage::MOREGAMES_SCR);
    pass();
    logic->setClickSource(MenuLogic::CLKSRC_ABOUT);
    command(Command::OK);
    pass();
    EXPECT_EQ(std::string(LINK) + "&clk=2&lng=en\n", urls());
    EXPECT_EQ(DataStorage::MOREGAMES_SCR, DataStorage::sm_currentScreen);
    EXPECT_EQ(DataStorage::MENU_MODE, DataStorage::sm_currentMode);
}

// Tries an index above the range and one below it. Only the link text is built here; nothing is
// opened.
TEST_F(MoreGamesTest, ALanguageIndexOutsideTheFilesGivesTheDefaultCode) {
    DataStorage::sm_setTable[DataStorage::LANGUAGE] = 7;
    EXPECT_EQ(std::string(LINK) + "&clk=0&lng=en", base::toUtf8(logic->moreGamesUrl()));
    DataStorage::sm_setTable[DataStorage::LANGUAGE] = -1;
    EXPECT_EQ(std::string(LINK) + "&clk=0&lng=en", base::toUtf8(logic->moreGamesUrl()));
}

// Letter entry on an input screen, as the high-score name entry builds it.
class InputScreenTest : public MenuLogicTest {
  protected:
    void SetUp() override {
        MenuLogicTest::SetUp();
        // Held in a member and not in a local variable, because setScreen is given the address of
        // the list.
        keys = {std::make_shared<Command>(u"OK", Command::OK, 1),
                std::make_shared<Command>(u"Back", Command::BACK, 1)};
        logic->newScreen(DataStorage::HIGHSCORE_SCR);  // takes the main menu's keys away
        logic->modeUpdate();
        MenuDraw::setTextScreen(nullptr, std::u16string(u"Enter name"), 0, 0, 0, -1, -1);
        logic->setScreen(3, MenuLogic::INPUT_TEXT, &keys);
    }
    // The default of 100 ms is well below the 1200 ms after which a letter is committed, so the
    // same digit pressed again changes the open letter.
    void digit(int32_t d, int32_t deltaTime = 100) {
        logic->keyWasPressed('0' + d, 0);
        pass(deltaTime);
    }
    // The entered text as the engine holds it. It has no cursor, unlike text(), which gives what
    // is on the screen.
    std::string typed() const { return base::toUtf8(logic->inputText()); }

    std::vector<std::shared_ptr<Command>> keys;
};

// Key 2 goes through A, B, C, 2 and back to A. Key 3 is a different key, so it leaves the A as it
// is and opens a D behind it. The 1100 ms wait still lets the next press turn B into C, and after
// 1199 ms the E is open until one more millisecond passes.
TEST_F(InputScreenTest, MultiTapCyclesTheKeysLettersUntilTheTimerCommits) {
    EXPECT_EQ("_", text());
    const struct {
        int32_t digit;
        int32_t deltaTime;
        const char* text;
    } cases[] = {
        {2, 100, "A"}, {2, 1100, "B"}, {2, 100, "C"},   {2, 100, "2"},
        {2, 100, "A"}, {3, 100, "AD"}, {3, 1199, "AE"},
    };
    for (const auto& c : cases) {
        digit(c.digit, c.deltaTime);
        EXPECT_EQ(c.text, typed());
        EXPECT_EQ(c.text, text()) << "no cursor while a letter is open";
    }
    pass(1);  // 1200 ms after the last press
    EXPECT_EQ("AE_", text());
    digit(3);
    EXPECT_EQ("AED", typed()) << "a new letter after the commit";
    // The stored text 0 follows the typing; SetUp clears it so that each test starts with an empty
    // entry.
    EXPECT_EQ("AED", base::toUtf8(DataStorage::getText(0).value()));
}

TEST_F(InputScreenTest, TwentyCharactersAtMostAndTheLastIsReplaced) {
    // Alternating between two keys commits each letter at once, with no wait for the timer: even
    // turns give A, odd turns give D.
    for (int i = 0; i < 20; ++i) digit(i % 2 ? 3 : 2);
    EXPECT_EQ("ADADADADADADADADADAD", typed());
    digit(4);
    EXPECT_EQ("ADADADADADADADADADAG", typed());
    pass(1300);
    EXPECT_EQ("ADADADADADADADADADAG", text()) << "no cursor at twenty characters";
}

// The second key reads Back while the entry is empty and Clear once it holds a character.
TEST_F(InputScreenTest, TypingSwapsBackForClearAndErasingBringsItBack) {
    EXPECT_EQ((std::vector<std::string>{"OK", "Back"}), canvas.labels());
    digit(2);
    EXPECT_EQ((std::vector<std::string>{"OK", "Clear"}), canvas.labels());
    // Without the commit the second press of 2 would turn the A into a B instead of adding another
    // A.
    logic->keyWasPressed('#', 0);  // commits the letter
    digit(2);
    EXPECT_EQ("AA", typed());
    command(Command::CANCEL);
    EXPECT_EQ("A", typed());
    EXPECT_EQ((std::vector<std::string>{"OK", "Clear"}), canvas.labels());
    command(Command::CANCEL);
    EXPECT_EQ("", typed());
    EXPECT_EQ((std::vector<std::string>{"OK", "Back"}), canvas.labels());
    command(Command::CANCEL);
    EXPECT_EQ("", typed()) << "nothing to erase";
}

}  // namespace
