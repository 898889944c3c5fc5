/*
 * Tests the reader of the binary menu file "m", both as shipped and with damaged data. The file
 * holds a screen count, a table of record offsets, the colours, a sized area of screen records and
 * the key table. MenuFile reads it through one shared stream: `readHeader` and `readScreen` open
 * it and give a finished result, while `openScreen` and `readBinary` work on a stream that stays
 * open until `close`. Question screens also look at the settings table, so the result of a read
 * can depend on it.
 */
#include <gtest/gtest.h>

#include "base/Errors.h"
#include "tests/toolkit/ArchiveFixture.h"
#include "toolkit/DataStorage.h"
#include "toolkit/MenuFile.h"

namespace {

using toolkit::DataStorage;
using toolkit::MenuFile;
using toolkit::MenuScreen;
using toolkittest::ArchiveOverride;
using toolkittest::be16;
using toolkittest::be32;

class MenuFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Question records choose their target by a setting, so leftovers from another test would
        // change what is read.
        for (auto& v : DataStorage::sm_setTable) v = 0;
    }
    // Some tests leave the shared stream open, as `openScreen` does not close it.
    void TearDown() override { MenuFile::close(); }
};

// An item's action is a set of bits, one per action number, so one item can both set values and go
// to another screen.
constexpr int32_t GOTO = 1 << MenuFile::ACTION_GOTO;
constexpr int32_t EXIT = 1 << MenuFile::ACTION_EXIT;
constexpr int32_t SETSWITCH = 1 << MenuFile::ACTION_SETSWITCH;
constexpr int32_t SET = 1 << MenuFile::ACTION_SET;

TEST_F(MenuFileTest, HeaderGivesTheShippedColoursAndKeys) {
    const toolkit::MenuHeader h = MenuFile::readHeader();
    EXPECT_EQ(h.screenCount, 36);
    const std::array<int32_t, 9> colors{0xFFC000, 0x780606, 0xFFFFFF, 0xC00000, 0xA40000,
                                        0x606060, 0xFFC000, 0xFF0000, 0x000000};
    EXPECT_EQ(h.colors, colors);
    const std::array<std::u16string, 10> keys{u"0",    u"1",    u"ABC2",  u"DEF3", u"GHI4",
                                              u"JKL5", u"MNO6", u"PQRS7", u"TUV8", u"WXYZ9"};
    EXPECT_EQ(h.characterMap, keys);
    // `readHeader` closes the stream it opened.
    EXPECT_FALSE(MenuFile::sm_dataIn);
}

TEST_F(MenuFileTest, KeyTableEndsExactlyAtTheEndOfTheFile) {
    MenuFile::open();
    const int32_t n = MenuFile::readBinary(MenuFile::UNSIGNED_BYTE);
    // A negative argument skips that many bytes. This one passes the offset table, two bytes for
    // each of the n screens, and the colours, four bytes each.
    MenuFile::readBinary(-(2 * n + 4 * MenuFile::NUMBER_OF_COLORS));
    // The inner call reads the length and the outer one skips that much. The key table below works
    // the same way, with one length byte per key.
    MenuFile::readBinary(-MenuFile::readBinary(MenuFile::SHORT));
    for (int i = 0; i < MenuFile::NUMBER_OF_KEYS; ++i)
        MenuFile::readBinary(-MenuFile::readBinary(MenuFile::UNSIGNED_BYTE));
    EXPECT_EQ(MenuFile::sm_dataIn->available(), 0);
    EXPECT_EQ(ArchiveOverride::builtIn("m").size(), size_t(DataStorage::MENU_BINARY_SIZE));
}

TEST_F(MenuFileTest, MainMenuAsTheSourceDescribesIt) {
    const MenuScreen s = MenuFile::readScreen(DataStorage::MAIN_MENU);
    EXPECT_EQ(s.type, MenuFile::MS_SELECTION_SCREEN);
    EXPECT_EQ(s.prev, 36);
    EXPECT_EQ(s.align, MenuFile::ALIGN_CENTER);
    EXPECT_EQ(s.icon, 4);
    EXPECT_NE(s.noTitle, 0);
    ASSERT_EQ(s.softkeys.size(), 1u);
    EXPECT_EQ(s.softkeys[0].label, 26);
    EXPECT_EQ(s.softkeys[0].type, 2);
    struct Row {
        int32_t id, stateful, label, next, action;
        std::vector<int32_t> set;
    };
    // `set` lists plain numbers, two for each item that has the SET bit. The total of 4 checked
    // below therefore counts the numbers {12, 3} and {13, 1}, not the items.
    const std::vector<Row> rows{{8, 1, 18, 19, SET | GOTO, {12, 3}},
                                {4, 1, 19, 31, GOTO, {}},
                                {0, 0, 22, 11, GOTO, {}},
                                {5, 1, 174, 32, SET | GOTO, {13, 1}},
                                {6, 1, 161, 33, GOTO, {}},
                                {0, 0, 23, 10, GOTO, {}},
                                {0, 0, 24, 5, GOTO, {}},
                                {0, 0, 25, 9, GOTO, {}}};
    ASSERT_EQ(s.items.size(), rows.size());
    EXPECT_EQ(s.setValueTotal, 4);
    EXPECT_EQ(s.switchLabelTotal, 0);
    for (size_t i = 0; i < rows.size(); ++i) {
        const toolkit::MenuItem& it = s.items[i];
        EXPECT_EQ(it.stateful, rows[i].stateful) << i;
        // For items that are not stateful the id is left unchecked; the 0 in their rows is just a
        // filler.
        if (rows[i].stateful) {
            EXPECT_EQ(it.id, rows[i].id) << i;
        }
        EXPECT_EQ(it.label, rows[i].label) << i;
        // -1 stands for no icon, and below for no switch variable.
        EXPECT_EQ(it.icon, -1) << i;
        EXPECT_EQ(it.next, rows[i].next) << i;
        EXPECT_EQ(it.action, rows[i].action) << i;
        EXPECT_EQ(it.switchVariable, -1) << i;
        EXPECT_EQ(it.setValues, rows[i].set) << i;
    }
}

TEST_F(MenuFileTest, SettingsSwitchesAndTextScreens) {
    const MenuScreen settings = MenuFile::readScreen(DataStorage::SETTINGS_SCR);
    ASSERT_EQ(settings.items.size(), 3u);
    EXPECT_EQ(settings.title, 23);
    // The total runs over all items of the screen; the second item alone supplies two of the four
    // labels.
    EXPECT_EQ(settings.switchLabelTotal, 4);
    EXPECT_EQ(settings.items[0].switchVariable, DataStorage::SOUND);
    EXPECT_EQ(settings.items[0].action, SETSWITCH);
    EXPECT_EQ(settings.items[1].switchVariable, DataStorage::FULLSCREEN_SETTING);
    EXPECT_EQ(settings.items[1].switchLabels, (std::vector<int32_t>{16, 17}));
    EXPECT_EQ(settings.items[2].next, 12);

    const MenuScreen erase = MenuFile::readScreen(DataStorage::CAREER_ERASE_QUESTION_SCR);
    EXPECT_EQ(erase.type, MenuFile::MS_TEXT_SCREEN);
    EXPECT_EQ(erase.next, 13);
    EXPECT_EQ(erase.prev, 10);
    EXPECT_EQ(erase.title, 44);
    EXPECT_EQ(erase.body, 45);
    // A text screen has no item to carry an action, so the action and the next screen belong to
    // the screen itself.
    EXPECT_EQ(erase.action, GOTO);
    ASSERT_EQ(erase.softkeys.size(), 2u);
    EXPECT_EQ(erase.softkeys[0].type, 4);
    EXPECT_EQ(erase.softkeys[1].type, 2);

    const MenuScreen players = MenuFile::readScreen(DataStorage::MODE_SELECT_SCR);
    ASSERT_EQ(players.items.size(), 2u);
    EXPECT_EQ(players.items[1].setValues, (std::vector<int32_t>{12, 5, 15, 12}));

    const MenuScreen game = MenuFile::readScreen(DataStorage::RESULT_SCR);
    EXPECT_EQ(game.type, MenuFile::MS_GAME);
    EXPECT_EQ(game.next, 21);
    EXPECT_EQ(game.prev, 4);
    EXPECT_EQ(MenuFile::readScreen(DataStorage::DEBUGGER_SCR).type, MenuFile::MS_DEBUGGER);
    EXPECT_EQ(MenuFile::readScreen(DataStorage::HIGHSCORE_SCR).type, MenuFile::MS_HIGHSCORE);
}

TEST_F(MenuFileTest, SharedRecordsAndScreenZero) {
    const MenuScreen exit = MenuFile::readScreen(DataStorage::EXIT_CONFIRMATION_SCR);
    EXPECT_EQ(exit.body, 21);
    EXPECT_EQ(exit.action, EXIT);
    EXPECT_EQ(exit.icon, 4);
    // These ids give the same contents as the exit confirmation, since several table entries may
    // lead to one record.
    for (int32_t id : {34, 35}) {
        const MenuScreen s = MenuFile::readScreen(id);
        EXPECT_EQ(s.type, exit.type);
        EXPECT_EQ(s.body, exit.body);
        EXPECT_EQ(s.softkeys.size(), exit.softkeys.size());
        EXPECT_EQ(s.softkeys[1].type, 7);
    }
    // Screen 0 reads the count byte instead of skipping it and lands on screen 1.
    const MenuScreen zero = MenuFile::openScreen(0);
    EXPECT_EQ(zero.type, MenuFile::MS_QUESTION);
    EXPECT_EQ(zero.jumpVariable, DataStorage::IS_CAREER_EMPTY);
}

TEST_F(MenuFileTest, JumpsFollowTheSetting) {
    struct Case {
        int32_t screen, variable, value, target;
    };
    for (const Case& c : {Case{1, 9, 0, 16}, Case{1, 9, 1, 15}, Case{2, 10, 0, 19},
                          Case{2, 10, 1, 24}, Case{3, 11, 0, 4}, Case{3, 11, 1, 25}}) {
        // The setting has to be written before the read, because the target is chosen while the
        // record is parsed: 0 takes the first target and 1 the second. With variable 9, screen 1
        // leads to 16 or to 15.
        DataStorage::sm_setTable[size_t(c.variable)] = c.value;
        const MenuScreen s = MenuFile::readScreen(c.screen);
        EXPECT_EQ(s.type, MenuFile::MS_QUESTION);
        EXPECT_EQ(s.jumpId, c.screen);
        EXPECT_EQ(s.jumpVariable, c.variable);
        EXPECT_EQ(s.jumpTarget, c.target) << c.screen << " " << c.value;
    }
}

// Each record read ends right where the next one in file order begins.
TEST_F(MenuFileTest, ParsingConsumesExactlyOneRecord) {
    const std::string m = ArchiveOverride::builtIn("m");
    std::vector<size_t> starts;
    for (int k = 1; k <= 36; ++k) {
        // The table follows the count byte, with two bytes per screen: the entry of screen 1 is at
        // 1, that of screen 2 at 3. An entry is a signed big-endian offset counted from the byte
        // after it. The casts to uint8_t keep bytes of 0x80 and up from turning negative.
        const size_t entry = 1 + 2 * size_t(k - 1);
        const int16_t e = int16_t((uint8_t(m[entry]) << 8) | uint8_t(m[entry + 1]));
        starts.push_back(entry + 2 + size_t(e));
    }
    // The area's length is at 1 + 72 + 36 = 109, after the count, the table and the colours, so
    // the records begin at 111 = 39 + 72.
    const size_t areaEnd = 39 + 72 + size_t(uint16_t((uint8_t(m[109]) << 8) | uint8_t(m[110])));
    for (int k = 1; k <= 36; ++k) {
        const size_t start = starts[size_t(k - 1)];
        size_t end = areaEnd;
        // Picks the nearest start after this one, as the table need not follow the order of the
        // records. The strict comparison passes over other screens that share this record.
        for (size_t s : starts)
            if (s > start && s < end) end = s;
        MenuScreen s = MenuFile::openScreen(k);
        if (s.type == MenuFile::MS_QUESTION) {
            // The fixture's zeros make the parser stop after the first target, which leaves one
            // byte of the record.
            MenuFile::readBinary(-1);  // the second target, not read for value 0
        } else {
            MenuFile::readScreenData(s);
            if (s.type >= MenuFile::MS_GAME) MenuFile::readBinary(-1);  // reserved byte
        }
        EXPECT_EQ(MenuFile::sm_dataIn->available(), int32_t(m.size() - end)) << "screen " << k;
        // `openScreen` leaves the stream open, and its position is what the check above compares.
        MenuFile::close();
    }
}

// A file of: 1 screen, its entry, colours, record area, keys.
std::string smallFile(const std::string& record) {
    // The offset counts from the end of the entry at 3: 36 bytes of colours and 2 of length put
    // the record at 41.
    std::string f = std::string(1, '\x01') + be16(36 + 2);  // past colours and S
    for (int i = 0; i < 9; ++i) f += be32(0x010203 * (i + 1));
    f += be16(int32_t(record.size())) + record;
    for (int i = 0; i < 10; ++i) f += std::string(1, '\x01') + char('a' + i);
    return f;
}

TEST_F(MenuFileTest, DamagedFilesGiveZerosAndNeverReadOutside) {
    // A selection screen with one switch item, type SCREEN soft key.
    const std::string record = std::string("\x00\x05\x06\x01", 4) + be16(7) + be32(-1) +
                               std::string("\x00\x01", 2) + be16(9) + '\x02' +
                               std::string("\x01\x02\x00", 3) +  // one item, 2 labels, 0 sets
                               std::string("\x03\x01", 2) + be16(27) + be32(-1) +
                               std::string("\x00\x04\x02\x03", 4) + be16(16) + be16(17) + '\x00';
    const std::string whole = smallFile(record);
    {
        ArchiveOverride good({{"m", whole}});
        const MenuScreen s = MenuFile::readScreen(1);
        ASSERT_EQ(s.items.size(), 1u);
        EXPECT_EQ(s.items[0].switchLabels, (std::vector<int32_t>{16, 17}));
        EXPECT_EQ(MenuFile::readHeader().characterMap[9], u"j");
    }
    // Cuts the file at every length short of the whole, so the end falls once inside each field.
    // Both reads must return without throwing, and a cut must not produce more than the one item
    // or one character per key that the whole file has.
    for (size_t cut = 0; cut < whole.size(); ++cut) {
        ArchiveOverride truncated({{"m", whole.substr(0, cut)}});
        const toolkit::MenuHeader h = MenuFile::readHeader();
        for (const std::u16string& keys : h.characterMap) EXPECT_LE(keys.size(), 1u);
        const MenuScreen s = MenuFile::readScreen(1);
        EXPECT_LE(s.items.size(), 1u) << cut;
    }
    // Counts larger than the data: the missing bytes read as zeros.
    const std::string tooMany = std::string("\x00\x00\x00\x00", 4) + be16(0) + be32(0) +
                                std::string("\x00\x00", 2) + std::string("\xff\xff\xff", 3);
    // 39 is the end of the colours, so the header's colours are still complete. Of the 20 bytes
    // after them, 2 are the length, 15 the record and 3 the start of the key table. The 255 items
    // soon run past that end, and the last one is made of zeros alone.
    ArchiveOverride counts({{"m", smallFile(tooMany).substr(0, 39 + 20)}});
    const MenuScreen s = MenuFile::readScreen(1);
    ASSERT_EQ(s.items.size(), 255u);
    EXPECT_EQ(s.items[254].label, 0);
    // A -1 cannot come from zero bytes: it is what an item holds when it has no switch.
    EXPECT_EQ(s.items[254].switchVariable, -1);
    EXPECT_EQ(MenuFile::readHeader().colors[8], 0x010203 * 9);
    // Offsets far outside the file and screen ids beyond the table.
    for (int32_t id : {-5, 2, 1000, INT32_MAX}) {
        const MenuScreen far = MenuFile::readScreen(id);
        // The item count is a single byte, so 255 is the limit whatever the id leads to.
        EXPECT_TRUE(far.items.size() <= 255u) << id;
    }
}

TEST_F(MenuFileTest, MissingFileAndUnknownCodes) {
    {
        // Hides "m" for this block only; the `open` further down finds the shipped file again.
        ArchiveOverride missing({}, {"m"});
        EXPECT_THROW(MenuFile::readHeader(), base::IOException);
    }
    MenuFile::close();
    EXPECT_EQ(MenuFile::readBinary(MenuFile::INTEGER), 0);  // no open stream
    MenuFile::open();
    // Neither 0 nor 5 is a known code or a skip. They give 0 and leave the position alone, which
    // the count byte read next confirms.
    EXPECT_EQ(MenuFile::readBinary(0), 0);
    EXPECT_EQ(MenuFile::readBinary(5), 0);
    EXPECT_EQ(MenuFile::readBinary(MenuFile::UNSIGNED_BYTE), 36);  // nothing consumed above
    EXPECT_EQ(MenuFile::readBinary(MenuFile::BYTE), 0);            // high byte of entry 1
}

}  // namespace
