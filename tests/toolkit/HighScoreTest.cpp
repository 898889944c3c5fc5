// The high-score tables and their record "HoF".
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "base/Text.h"
#include "emulator/profile/lcdui/Canvas.h"
#include "emulator/profile/rms/RecordStore.h"
#include "tests/support/StoreDirectory.h"
#include "tests/toolkit/QuietGame.h"
#include "tests/toolkit/RecordingCanvas.h"
#include "toolkit/DataStorage.h"
#include "toolkit/MenuDraw.h"
#include "toolkit/MenuLogic.h"
#include "toolkit/ReferenceHighScoreManager.h"
#include "toolkit/Resource.h"

namespace {

using toolkit::DataStorage;
using toolkit::ReferenceHighScoreManager;
using Bytes = std::vector<int8_t>;

Bytes record() {
    return rms::RecordStore::openRecordStore(u"HoF", false)->getRecord(1);
}

// A new store gives its first record id 1, and later calls replace that record, so the bytes are
// found under the id that record() reads.
void storeRecord(const Bytes& bytes) {
    auto store = rms::RecordStore::openRecordStore(u"HoF", true);
    if (store->getNumRecords() > 0)
        store->setRecord(1, bytes, 0, int32_t(bytes.size()));
    else
        store->addRecord(bytes, 0, int32_t(bytes.size()));
}

// One name " " and one score per place: a u16 count, the UTF-8, then s32.
Bytes place(int32_t score) {
    // Seven bytes a place, high byte of the score first. A score of 1234 (0x04D2) ends in 0, 0, 4,
    // -46, since 0xD2 doesn't fit a positive int8_t.
    return {0, 1, ' ', int8_t(score >> 24), int8_t(score >> 16), int8_t(score >> 8), int8_t(score)};
}

// Eight scores make 3 + 8 * 7 = 59 bytes.
Bytes tableOf(const std::vector<int32_t>& scores) {
    Bytes bytes{0, 1, ' '};  // last entered name
    for (int32_t s : scores) {
        const Bytes p = place(s);
        bytes.insert(bytes.end(), p.begin(), p.end());
    }
    return bytes;
}

// Members are destroyed in reverse order, so the menu goes before the game and the canvas it was
// built with, and the store directory goes last.
class HighScoreTest : public testing::Test {
  protected:
    void SetUp() override {
        // The settings outlive a test, so values left by an earlier one are cleared before the
        // game and menu are built.
        for (auto& v : DataStorage::sm_setTable) v = 0;
        DataStorage::sm_currentMode = DataStorage::MENU_MODE;
        game = std::make_unique<toolkittest::QuietGame>();
        menu = std::make_unique<toolkit::MenuLogic>(canvas);
        menu->logicUpdate(33, 0);  // the main menu is built
    }
    void TearDown() override { toolkit::Resource::freeResources(); }

    // Each call builds a new manager that has to get its tables from the store, so calling it
    // again acts like a restart of the game.
    std::unique_ptr<ReferenceHighScoreManager> manager() {
        auto m = std::make_unique<ReferenceHighScoreManager>();
        m->setupHighScoreManager(*game, *menu, canvas);
        return m;
    }
    // Places count from 0 here, while onGameOver returns them from 1.
    static std::vector<int32_t> keys(ReferenceHighScoreManager& m) {
        std::vector<int32_t> out;
        for (int32_t p = 0; p < 8; ++p) out.push_back(m.getScore(0, p)[0]);
        return out;
    }

    rmstest::StoreDirectory dir;
    toolkittest::RecordingCanvas canvas;
    std::unique_ptr<toolkittest::QuietGame> game;
    std::unique_ptr<toolkit::MenuLogic> menu;
};

TEST_F(HighScoreTest, AFreshStoreIsOneRecordOfDefaults) {
    // The manager is dropped at once: setting it up is enough to write the defaults.
    manager();
    const Bytes expected = tableOf({0, 0, 0, 0, 0, 0, 0, 0});
    ASSERT_EQ(59u, expected.size());
    EXPECT_EQ(expected, record());
    EXPECT_EQ(1, rms::RecordStore::openRecordStore(u"HoF", false)->getNumRecords());
}

TEST_F(HighScoreTest, ScoresAreInsertedBelowEqualOnesAndTheNinthIsDropped) {
    auto m = manager();
    // The cases share one manager and add up. The second 100 goes below the first, to place 2, and
    // pushes 50 down to 3. The result 9 means the score didn't get in, as for the last 5 against
    // an eighth place of 10.
    const struct {
        int32_t score;
        int32_t place;
        std::vector<int32_t> table;
    } cases[] = {
        {100, 1, {100, 0, 0, 0, 0, 0, 0, 0}},
        {50, 2, {100, 50, 0, 0, 0, 0, 0, 0}},
        {100, 2, {100, 100, 50, 0, 0, 0, 0, 0}},
        {0, 9, {100, 100, 50, 0, 0, 0, 0, 0}},  // equal to the eighth: not in
        {70, 3, {100, 100, 70, 50, 0, 0, 0, 0}},
        {10, 5, {100, 100, 70, 50, 10, 0, 0, 0}},
        {20, 5, {100, 100, 70, 50, 20, 10, 0, 0}},
        {30, 5, {100, 100, 70, 50, 30, 20, 10, 0}},
        {5, 8, {100, 100, 70, 50, 30, 20, 10, 5}},
        {200, 1, {200, 100, 100, 70, 50, 30, 20, 10}},
        {5, 9, {200, 100, 100, 70, 50, 30, 20, 10}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.place, m->onGameOver(0, {c.score}, std::nullopt)) << c.score;
        EXPECT_EQ(c.table, keys(*m)) << c.score;
        EXPECT_EQ(tableOf(c.table), record()) << "eight places stored after " << c.score;
    }
}

TEST_F(HighScoreTest, ANewManagerReadsTheStoredTables) {
    // The two games are played on separate managers, so 99 can only come second if the second
    // manager has read 1234 from the store.
    manager()->onGameOver(0, {1234}, std::nullopt);
    manager()->onGameOver(0, {99}, std::nullopt);
    EXPECT_EQ((std::vector<int32_t>{1234, 99, 0, 0, 0, 0, 0, 0}), keys(*manager()));
    dir.reload();  // and the file "rms.dat" holds them too
    EXPECT_EQ((std::vector<int32_t>{1234, 99, 0, 0, 0, 0, 0, 0}), keys(*manager()));
}

TEST_F(HighScoreTest, AShortOrGarbledRecordGivesDefaultsAndIsKeptUntilTheNextChange) {
    const Bytes whole = tableOf({9, 8, 7, 6, 5, 4, 3, 2});
    Bytes shortName = whole;
    // Byte 1 is the low byte of the first name's length. It claims 60 bytes where 57 follow.
    shortName[1] = 60;  // the first name claims more bytes than follow
    Bytes badUtf = whole;
    // Byte 2 is the single character of that first name.
    badUtf[2] = int8_t(0xFF);  // no UTF-8 lead byte
    const struct {
        const char* what;
        Bytes bytes;
    } cases[] = {
        {"empty", {}},
        {"cut in a name", Bytes(whole.begin(), whole.begin() + 30)},
        {"cut in the last score", Bytes(whole.begin(), whole.end() - 1)},
        {"name past the end", shortName},
        {"bad text", badUtf},
    };
    for (const auto& c : cases) {
        storeRecord(c.bytes);
        auto m = manager();
        // Losing just the last byte of the record also gives eight zeros: the seven places that
        // could still be read aren't kept.
        EXPECT_EQ((std::vector<int32_t>{0, 0, 0, 0, 0, 0, 0, 0}), keys(*m)) << c.what;
        EXPECT_EQ(c.bytes, record()) << c.what << ": not rewritten by reading";
        // The first game after a bad record writes a whole new one, with the score placed among
        // the defaults.
        m->onGameOver(0, {1}, std::nullopt);
        EXPECT_EQ(tableOf({1, 0, 0, 0, 0, 0, 0, 0}), record()) << c.what;
    }
    // The uncut record is read properly, which shows that the zeros above came from the damage and
    // not from the way the record is stored.
    storeRecord(whole);
    EXPECT_EQ((std::vector<int32_t>{9, 8, 7, 6, 5, 4, 3, 2}), keys(*manager()));
}

TEST_F(HighScoreTest, ThePositionLineIsShownOnceAfterAGame) {
    auto m = manager();
    m->onGameOver(0, {100}, std::nullopt);
    // Fetching the table uses up the position line, so the same call just below returns the places
    // alone. The line breaks are a backslash and an n, two characters, and not a newline.
    const std::string afterGame = base::toUtf8(m->getHighScoreTable());
    EXPECT_EQ(
        "Congratulations, you reached position 1.\\n"
        "1.  100\\n2.  0\\n3.  0\\n4.  0\\n5.  0\\n6.  0\\n7.  0\\n8.  0",
        afterGame);
    EXPECT_EQ("1.  100\\n2.  0\\n3.  0\\n4.  0\\n5.  0\\n6.  0\\n7.  0\\n8.  0",
              base::toUtf8(m->getHighScoreTable()));
    // A score of 0 only equals the eighth place, so it isn't entered. The expected sentence is 46
    // characters long, and the table after it is left out of the comparison.
    m->onGameOver(0, {0}, std::nullopt);
    EXPECT_EQ("Unfortunately you didn't make it to the top 8!",
              base::toUtf8(m->getHighScoreTable()).substr(0, 46));
}

TEST_F(HighScoreTest, FromTheMenuTheSingleTableShowsAndBackLeavesTheMode) {
    auto m = manager();
    // Takes the steps of the menu by hand: the flag is set, the menu is sent to the high-score
    // screen and modeUpdate changes the mode. modeActivated must then clear the flag, or it would
    // still be set the next time.
    DataStorage::sm_setTable[DataStorage::MENU_HIGHSCORE] = 1;
    menu->newScreen(DataStorage::HIGHSCORE_SCR);
    menu->modeUpdate();
    ASSERT_EQ(DataStorage::HIGHSCORE_MODE, DataStorage::sm_currentMode);
    m->modeActivated();
    EXPECT_EQ(0, DataStorage::sm_setTable[DataStorage::MENU_HIGHSCORE]);
    m->logicUpdate(33, 0);
    EXPECT_EQ(ReferenceHighScoreManager::MENU_HALLOFFAME_SCREEN, m->m_currentScreen);
    EXPECT_EQ(toolkit::MenuDraw::MENU_STATE_TEXT_SCREEN, toolkit::MenuDraw::sm_state);
    EXPECT_EQ(std::vector<std::string>{"Back"}, canvas.labels());
    m->keyWasPressed(0, lcdui::Canvas::FIRE);  // select does nothing here
    // modeUpdate is where a change of mode would show, so it has to run before checking that FIRE
    // had no effect.
    m->modeUpdate();
    EXPECT_EQ(DataStorage::HIGHSCORE_MODE, DataStorage::sm_currentMode);
    // bound[0] is the "Back" command, the only one on this screen. One round of logicUpdate and
    // modeUpdate after it must lead to the main menu.
    m->doCommandAction(canvas.bound[0]);
    m->logicUpdate(33, 0);
    m->modeUpdate();
    EXPECT_EQ(DataStorage::MENU_MODE, DataStorage::sm_currentMode);
    EXPECT_EQ(DataStorage::MAIN_MENU, DataStorage::sm_currentScreen);
}

}  // namespace
