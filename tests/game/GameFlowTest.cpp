// The game's own screens around a flight, driven in-process: what each row
// of the what-next menu does, the scrapbook that opens by itself, the level
// menu's locks and stars, and the high-score turns.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "emulator/profile/lcdui/Canvas.h"
#include "game/Zavrosk.h"
#include "tests/support/StoreDirectory.h"
#include "toolkit/DataStorage.h"
#include "toolkit/KelvoHighScoreManager.h"
#include "toolkit/KelvoSound.h"
#include "toolkit/MenuDraw.h"
#include "toolkit/MenuLogic.h"
#include "toolkit/PCCanvas.h"
#include "toolkit/Resource.h"
#include "toolkit/ResourceIDs.h"

namespace {

using game::FlightModel;
using game::Zavrosk;
using Item = Zavrosk::AfterFlightItem;
using toolkit::DataStorage;
using toolkit::MenuDraw;

// What the game asks of the sound service, one line per call.
class SoundLog final : public toolkit::KelvoSound {
  public:
    bool getSoundsEnabled() override { return true; }
    // Loading and the on/off switch are left out of the log, which holds just what starts or stops
    // a sound.
    void loadSound(int32_t) override {}
    void playMusic(int32_t id, int32_t loops) override {
        // The loop count is part of the line, so a piece played once and the same piece looping
        // compare as different.
        log.push_back("music " + std::to_string(id) + " " + std::to_string(loops));
    }
    void playSoundFx(int32_t id, int32_t) override { log.push_back("fx " + std::to_string(id)); }
    void setSound(bool) override {}
    void stopAllSounds() override { log.push_back("stop"); }
    void stopMusic() override { log.push_back("stop music"); }
    void stopSoundFx() override { log.push_back("stop fx"); }
    std::vector<std::string> log;
};

// Each test starts on the game screen of a career with the sound off. Tests then call the game's
// own methods and read the static screen, selection and menu state, which is why SetUp puts these
// back to known values.
class GameFlowTest : public testing::Test {
  protected:
    void SetUp() override {
        for (auto& v : DataStorage::sm_setTable) v = 0;
        DataStorage::set(DataStorage::SOUND, DataStorage::SOUND_OFF);
        game = std::make_unique<Zavrosk>();
        DataStorage::sm_currentScreen = DataStorage::GAME_SCR;
        DataStorage::set(DataStorage::GAME_ENTRY_TYPE, DataStorage::CAREER_ENTRY);
        // Comes after the screen and the entry type are set, because activation reads how the game
        // was entered; the high-score test below enters again with another type.
        game->modeActivated();  // makes the soft-key commands
    }
    void TearDown() override {
        game.reset();
        toolkit::Resource::freeResources();
    }
    // Runs passes until the requested state is current.
    void settle() {
        // A requested state can be read from nextGameState() at once, but gameState() follows
        // after passes of logicUpdate, so tests that read gameState() settle first.
        for (int i = 0; i < 3; ++i) game->logicUpdate(33, 0);
    }
    rmstest::StoreDirectory dir;
    std::unique_ptr<Zavrosk> game;
};

TEST_F(GameFlowTest, EveryRowOfTheWhatNextMenuDoesItsOwnItemOnTheLastLevel) {
    // The row is an index into shownItems(). On mission 11 there is no next level to offer, so Fly
    // Again moves up to row 0.
    const struct {
        int32_t row;
        int32_t screen;
        int32_t state;  // requested
        bool replay;
    } cases[] = {
        {0, DataStorage::GAME_SCR, FlightModel::GAME_STATE_INSTRUCTIONS, false},
        {1, DataStorage::GAME_SCR, FlightModel::GAME_STATE_NONE, true},
        {2, DataStorage::PORTFOLIO2_SCR, FlightModel::GAME_STATE_PORTFOLIO_LOADING, false},
        {3, DataStorage::LEVEL_SELECT_SCR2, FlightModel::GAME_STATE_MENU, false},
    };
    for (const auto& c : cases) {
        // Everything a row may have changed is put back before the next one: row 1 leaves m_replay
        // on, and the others request a state or change the screen.
        DataStorage::set(DataStorage::SELECTED_MISSION, 11);
        game->career().m_lastOpenLevel = 11;
        game->flight().m_replay = false;
        game->afterFlightScreen(1);
        ASSERT_EQ((std::vector<Item>{Item::FlyAgain, Item::ViewReplay, Item::ViewScrapbook,
                                     Item::LevelMenu}),
                  game->shownItems());
        // The selection is static and shared with the menu code; menuActionPressed() acts on
        // whichever row it names.
        DataStorage::sm_selectedItem = c.row;
        game->menuActionPressed();
        EXPECT_EQ(c.screen, DataStorage::sm_currentScreen.load()) << c.row;
        // The replay row asserts no state, so the GAME_STATE_NONE in its table entry is a filler
        // and not an expectation.
        if (!c.replay) {
            EXPECT_EQ(c.state, game->flight().nextGameState()) << c.row;
        }
        EXPECT_EQ(c.replay, game->flight().m_replay) << c.row;
        EXPECT_EQ(11, DataStorage::get(DataStorage::SELECTED_MISSION)) << c.row;
    }
}

TEST_F(GameFlowTest, ViewReplayStartsTheReplayMusicOnce) {
    DataStorage::set(DataStorage::SOUND, DataStorage::SOUND_ON);
    const auto sound = std::make_shared<SoundLog>();
    // The test keeps its own shared pointer, so it can read the log while the game uses the same
    // object.
    game->m_sound = sound;
    DataStorage::set(DataStorage::SELECTED_MISSION, 11);
    game->career().m_lastOpenLevel = 11;
    game->afterFlightScreen(1);
    ASSERT_EQ(Item::ViewReplay, game->shownItems()[1]);
    DataStorage::sm_selectedItem = 1;
    // Opening the menu may already have made sound calls; clearing the log leaves those of the
    // replay row.
    sound->log.clear();
    game->menuActionPressed();
    ASSERT_TRUE(game->flight().m_replay);
    const std::string music = "music " + std::to_string(toolkit::ResourceIDs::RID_SND_MUSIC_TITLE) +
                              " " + std::to_string(toolkit::KelvoSound::CONTINUOUS_LOOPING);
    // One start is required, and it must also be the last call, since a stop after it would leave
    // the replay silent.
    EXPECT_EQ(1, std::count(sound->log.begin(), sound->log.end(), music));
    ASSERT_FALSE(sound->log.empty());
    EXPECT_EQ(music, sound->log.back());
}

TEST_F(GameFlowTest, NextLevelIsLockedUntilOpenAndTheSelectionStartsOnFlyAgain) {
    // With mission 0 flown and m_lastOpenLevel still 0, mission 1 is locked. Next Level stays
    // visible in row 0, and the selection starts one row lower, on Fly Again.
    DataStorage::set(DataStorage::SELECTED_MISSION, 0);
    game->afterFlightScreen(1);
    EXPECT_EQ(Item::NextLevel, game->shownItems().front());
    EXPECT_EQ(1, DataStorage::sm_selectedItem.load());
    EXPECT_EQ(DataStorage::LOCKED_STATE, MenuDraw::sm_itemState[0]);
    DataStorage::sm_selectedItem = 0;
    game->menuActionPressed();  // a locked row does nothing
    EXPECT_EQ(DataStorage::AFTER_FLIGHT_SCR, DataStorage::sm_currentScreen.load());

    // Opening level 1 unlocks row 0 and puts the selection there. Choosing it advances the
    // selected mission from 0 to 1 before the instructions are requested.
    game->career().m_lastOpenLevel = 1;
    game->afterFlightScreen(1);
    EXPECT_EQ(0, DataStorage::sm_selectedItem.load());
    game->menuActionPressed();
    EXPECT_EQ(1, DataStorage::get(DataStorage::SELECTED_MISSION));
    EXPECT_EQ(FlightModel::GAME_STATE_INSTRUCTIONS, game->flight().nextGameState());
}

TEST_F(GameFlowTest, TheAutomaticScrapbookOpensOnceAndClosesToTheMenu) {
    DataStorage::set(DataStorage::SELECTED_MISSION, 1);
    // This arms a one-time request. afterFlightScreen() uses it up when it opens the book; if it
    // stayed armed, closing the book would lead back into it and not to the menu.
    game->scrapbookFlow().openAfterResults(true);
    game->afterFlightScreen(1);
    EXPECT_EQ(DataStorage::PORTFOLIO2_SCR, DataStorage::sm_currentScreen.load());
    EXPECT_FALSE(game->scrapbookFlow().opensAfterResults());
    settle();
    ASSERT_EQ(FlightModel::GAME_STATE_PORTFOLIO, game->gameState());
    // Fire pages down to the last photo page and then closes the book.
    for (int i = 0; i < 20 && game->gameState() == FlightModel::GAME_STATE_PORTFOLIO; ++i) {
        // Each key press gets a pass to take effect. The limit of 20 turns a book that never
        // closes into a failed check below instead of an endless loop.
        game->keyWasPressed(FlightModel::POINTER_KEY_CODE, 0);
        game->logicUpdate(33, 0);
    }
    settle();
    EXPECT_EQ(DataStorage::AFTER_FLIGHT_SCR, DataStorage::sm_currentScreen.load());
    EXPECT_EQ(FlightModel::GAME_STATE_MENU, game->gameState());
}

TEST_F(GameFlowTest, TheLevelMenuLocksLevelsAfterTheLastOpenOneAndStarsTheBestOnes) {
    // With level 3 as the last open one, missions 0 to 3 are items 1 to 4 and the lock starts at
    // item 5. Item 0 is not a mission and stays open. For 11 and 12 the first locked item would be
    // 13, past the last index, so nothing is locked.
    const struct {
        int32_t lastOpen;
        int32_t firstLockedItem;  // items are 1 + mission
    } cases[] = {{0, 2}, {3, 5}, {11, 13}, {12, 13}};
    for (const auto& c : cases) {
        game->career().m_lastOpenLevel = c.lastOpen;
        // 5 is the most mission 0 can earn, 2 for par and 3 for the mission, which gives item 1
        // its star. Mission 1 is still at 0, so item 2 has none.
        game->career().m_careerLevelPercentages[0] = 5;  // par share plus the mission
        DataStorage::sm_currentScreen = DataStorage::LEVEL_SELECT_SCR;
        game->levelSelectMenu();
        // Asserted before the loop, which indexes up to 12.
        ASSERT_EQ(13u, MenuDraw::sm_itemState.size());
        for (int32_t item = 0; item < 13; ++item)
            EXPECT_EQ(
                item >= c.firstLockedItem ? DataStorage::LOCKED_STATE : DataStorage::NORMAL_STATE,
                MenuDraw::sm_itemState[size_t(item)])
                << "last open " << c.lastOpen << " item " << item;
        EXPECT_TRUE(MenuDraw::sm_itemIcon[1]) << "the star of a level at its best";
        EXPECT_FALSE(MenuDraw::sm_itemIcon[2]);
    }
}

TEST_F(GameFlowTest, HighScoreTurnsRecordEachPlayerOnceAndEveryRoundStartsFromNothing) {
    DataStorage::set(DataStorage::PLAYER_COUNT, 4);
    DataStorage::set(DataStorage::SELECTED_MISSION, 12);
    FlightModel& flight = game->flight();
    for (int32_t player = 0; player < 4; ++player) {
        // The turn is moved on by hand; resultScreen() then credits the flight's total to this
        // player.
        game->m_turns.m_currentPlayer = player;
        flight.m_replay = false;
        // The totals rise from 100 to 400, so each turn takes the lead and the top player ends at
        // index 3.
        flight.m_score.m_totalScore = 100 * (player + 1);
        game->resultScreen(2);
    }
    EXPECT_EQ((std::array<int32_t, 4>{100, 200, 300, 400}), game->multiplayerScores());
    EXPECT_EQ(3, game->m_turns.m_multiplayerTopPlayer);
    // After the last turn a replay shows the flight again and stores nothing.
    game->m_turns.m_currentPlayer = 4;
    // The turn index 4 is one past the last player, so there is nobody to credit. The replay flag
    // has to keep the 5000 out, both from the four scores and from the top score of 400.
    flight.m_replay = true;
    flight.m_score.m_totalScore = 5000;
    game->resultScreen(2);
    EXPECT_EQ((std::array<int32_t, 4>{100, 200, 300, 400}), game->multiplayerScores());
    EXPECT_EQ(400, game->m_turns.m_multiplayerTopScore);
    // A new round: no scores and no winner from the last one.
    DataStorage::sm_currentScreen = DataStorage::GAME_SCR;
    // Entering through the high-score entry is what starts a new round: modeActivated() clears the
    // scores, the winner and the turn together.
    DataStorage::set(DataStorage::GAME_ENTRY_TYPE, DataStorage::HIGHSCORE_ENTRY);
    game->modeActivated();
    EXPECT_EQ((std::array<int32_t, 4>{}), game->multiplayerScores());
    EXPECT_EQ(0, game->m_turns.m_multiplayerTopScore);
    EXPECT_EQ(0, game->m_turns.m_multiplayerTopPlayer);
    EXPECT_EQ(0, game->m_turns.m_currentPlayer);
}

// A mouse-only player leaves the scrapbook that opened by itself with its
// OK soft key, as the keyboard does with fire on its last page.
TEST_F(GameFlowTest, TheAutomaticScrapbookClosesWithItsOkSoftKey) {
    DataStorage::set(DataStorage::SELECTED_MISSION, 1);
    game->scrapbookFlow().openAfterResults(true);
    game->afterFlightScreen(1);
    settle();
    ASSERT_EQ(FlightModel::GAME_STATE_PORTFOLIO, game->gameState());
    // Read after settling, when the book is the current state, because the soft keys change with
    // the screen.
    const auto ok = game->pcCanvas().m_rightSoftkey;
    ASSERT_TRUE(ok);
    game->doCommandAction(ok);
    settle();
    EXPECT_EQ(DataStorage::AFTER_FLIGHT_SCR, DataStorage::sm_currentScreen.load());
    EXPECT_EQ(FlightModel::GAME_STATE_MENU, game->gameState());
}

// The developer mode hands no score to the high-score table; leaving its
// screens with Menu still shows the tables, not an empty screen.
TEST_F(GameFlowTest, MenuAfterAHighScoreFlightInTheDeveloperModeShowsTheTables) {
    // Both settings run the same steps, so the ordinary flight serves as the comparison for the
    // developer mode.
    for (const bool cheat : {true, false}) {
        // The second round needs a new game. The old one is destroyed first, and SetUp then resets
        // the static values, so everything set below has to follow it.
        game.reset();
        SetUp();
        DataStorage::sm_currentMode = DataStorage::GAME_MODE;
        // The manager gets its game, menu logic and canvas before the Menu key hands control to
        // it.
        game->m_highScoreManager->setupHighScoreManager(*game, *game->m_menuLogic, *game->m_canvas);
        DataStorage::set(DataStorage::SELECTED_MISSION, FlightModel::HIGHSCORE_LEVEL);
        game->flight().m_keys.m_cheatON = cheat;
        game->flightFinished();
        game->resultScreen(2);
        game->afterFlightScreen(2);
        settle();
        ASSERT_EQ(DataStorage::HIGHSCORE_AFTER_FLIGHT_SCR, DataStorage::sm_currentScreen.load());
        const auto menu = game->pcCanvas().m_leftSoftkey;
        ASSERT_TRUE(menu);
        game->doCommandAction(menu);
        // The command alone does not complete the change of mode; modeUpdate() carries it out.
        game->modeUpdate();
        ASSERT_EQ(DataStorage::HIGHSCORE_MODE, DataStorage::sm_currentMode.load());
        // Nothing in this test drives the high-score mode, so its activation and first pass are
        // called by hand.
        game->m_highScoreManager->modeActivated();
        game->m_highScoreManager->logicUpdate(33, 0);
        // An empty screen would show as no menu state or as a missing title, so both are checked.
        EXPECT_NE(MenuDraw::MENU_STATE_NONE, MenuDraw::sm_state) << "developer mode " << cheat;
        EXPECT_FALSE(MenuDraw::getScreenTitle().empty()) << "developer mode " << cheat;
    }
}

// The key after an interruption is swallowed where it lands, even on the
// title, and no later screen loses one.
TEST_F(GameFlowTest, TheKeyAfterAnInterruptionOnTheTitleIsTheOneSwallowed) {
    game->m_doStartUpScreens = true;
    // Pausing marks the next key to be swallowed. Since the title has no resume step that could
    // use the mark up, the key handler there must do it.
    game->appPausing();  // start-up screens take no resume of the game
    game->keyWasPressed(10, lcdui::Canvas::FIRE);
    EXPECT_FALSE(game->m_keyPressedDuringStartupScreen) << "the first key is swallowed";
    // The same key again now counts, which shows that the mark was cleared by the first press.
    game->keyWasPressed(10, lcdui::Canvas::FIRE);
    EXPECT_TRUE(game->m_keyPressedDuringStartupScreen);
    game->m_doStartUpScreens = false;

    DataStorage::sm_currentScreen = DataStorage::LEVEL_SELECT_SCR;
    game->levelSelectMenu();
    settle();
    ASSERT_EQ(0, DataStorage::sm_selectedItem.load());
    // A swallow still pending would eat this key and leave the selection at 0.
    game->keyWasPressed(toolkit::MenuLogic::KEY_CODE_MENU_DOWN, lcdui::Canvas::DOWN);
    settle();
    EXPECT_EQ(1, DataStorage::sm_selectedItem.load()) << "a key on the level menu was lost";
}

}  // namespace
