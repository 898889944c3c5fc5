// Reads the compiled menu, level and language files back with a reader of
// its own (not the compiler's) and compares them with the game's tables.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

std::vector<uint8_t> load(const std::string& name) {
    std::ifstream in(std::string(ZAVROSK_DATA_DIR) + "/" + name, std::ios::binary);
    if (!in) throw std::runtime_error("cannot open " + name);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Big-endian cursor; reading past the end throws.
struct Cursor {
    const std::vector<uint8_t>& bytes;
    size_t at = 0;

    int byte() {
        if (at >= bytes.size()) throw std::out_of_range("read past the end");
        return bytes[at++];
    }
    int s8() { return static_cast<int8_t>(byte()); }
    int u16() {
        const int high = byte();
        return (high << 8) | byte();
    }
    int s16() { return static_cast<int16_t>(u16()); }
    int32_t s32() {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v = (v << 8) | static_cast<uint32_t>(byte());
        return static_cast<int32_t>(v);
    }
};

// Text by id from "l0" (ASCII texts only are compared here).
std::string text(int id) {
    const std::vector<uint8_t> l0 = load("l0");
    Cursor c{l0, 7};  // after the five-letter language code
    const size_t nameLength = static_cast<size_t>(c.u16());
    c.at += nameLength + 4 * static_cast<size_t>(id);
    c.at = static_cast<size_t>(c.s32());
    const int length = c.u16();
    std::string s;
    for (int i = 0; i < length; ++i) s.push_back(static_cast<char>(c.byte()));
    return s;
}

// Start of screen k's record: relative to the byte after its table entry.
size_t screenRecord(const std::vector<uint8_t>& m, int k) {
    Cursor c{m};
    c.at = 1 + 2 * static_cast<size_t>(k - 1);
    const int offset = c.s16();
    return c.at + static_cast<size_t>(offset);
}

TEST(ShippedMenu, FileSizeAndKeyTableEnd) {
    const std::vector<uint8_t> m = load("m");
    ASSERT_EQ(m.size(), 765u);
    Cursor c{m};
    const int screens = c.byte();
    EXPECT_EQ(screens, 36);
    c.at = 1 + 2 * 36 + 36;
    const int records = c.s16();
    c.at += static_cast<size_t>(records);
    const std::vector<std::string> keys = {"0",    "1",    "ABC2",  "DEF3", "GHI4",
                                           "JKL5", "MNO6", "PQRS7", "TUV8", "WXYZ9"};
    for (const std::string& key : keys) {
        const int n = c.byte();
        std::string letters;
        for (int i = 0; i < n; ++i) letters.push_back(static_cast<char>(c.byte()));
        EXPECT_EQ(letters, key);
    }
    EXPECT_EQ(c.at, m.size());
}

TEST(ShippedMenu, ExitConfirmationScreen36) {
    const std::vector<uint8_t> m = load("m");
    const size_t record = screenRecord(m, 36);
    // Language and language-changed screens share the exit confirmation.
    EXPECT_EQ(screenRecord(m, 34), record);
    EXPECT_EQ(screenRecord(m, 35), record);

    Cursor c{m, record};
    EXPECT_EQ(c.byte(), 1);  // text screen
    c.byte();                // next
    EXPECT_EQ(c.byte(), 4);  // prev: main menu
    EXPECT_EQ(c.byte(), 1);  // centred
    c.s16();                 // title, dropped by noTitle
    EXPECT_EQ(c.s32(), 4);   // screen icon resource
    EXPECT_NE(c.s8(), 0);    // noTitle
    ASSERT_EQ(c.byte(), 2);  // soft keys
    const int noLabel = c.s16();
    EXPECT_EQ(c.byte(), 2);  // BACK
    const int yesLabel = c.s16();
    EXPECT_EQ(c.byte(), 7);  // EXIT
    EXPECT_EQ(text(noLabel), "No");
    EXPECT_EQ(text(yesLabel), "Yes");
    EXPECT_EQ(text(c.s16()), "Exit game?");
    EXPECT_EQ(c.byte(), 2);  // action: EXIT
    EXPECT_EQ(c.byte(), 0);  // no set pairs
    // The record is the last one before the key table.
    Cursor area{m, 1 + 2 * 36 + 36};
    const size_t recordsEnd = area.at + 2 + static_cast<size_t>(area.s16());
    EXPECT_EQ(c.at, recordsEnd);
}

struct Block {
    int seed, clouds, spacing, birds;
    std::map<int, int> airByType;
    std::map<int, int> groundByType;
    int groundObjects = 0;
    size_t end = 0;
};

Block readBlock(const std::vector<uint8_t>& file, int b) {
    Cursor c{file};
    c.at = 1 + 2 * static_cast<size_t>(b);
    const int offset = c.s16();
    c.at += static_cast<size_t>(offset);
    Block block{};
    c.at += 12;  // three colours
    block.seed = c.u16();
    block.clouds = c.byte();
    block.spacing = c.byte();
    block.birds = c.byte();
    const int air = c.byte();
    for (int i = 0; i < air; ++i) {
        const int type = c.byte();
        c.s16();
        c.byte();
        ++block.airByType[type];
    }
    block.groundObjects = c.byte();
    int objects = 0;
    int lastX = -1;
    while (objects < block.groundObjects) {
        const int type = c.byte();
        const int x = c.s16();
        EXPECT_GE(x, lastX) << "ground records out of x order";
        lastX = x;
        objects += type == 27 ? 3 : 1;  // a barrel record is a stack of three
        ++block.groundByType[type];
    }
    EXPECT_EQ(objects, block.groundObjects);
    block.end = c.at;
    return block;
}

TEST(ShippedLevels, Block2HoldsMissionsFourToSeven) {
    const std::vector<uint8_t> file = load("117");
    ASSERT_EQ(file.size(), 1283u);
    ASSERT_EQ(file[0], 4);
    const Block block = readBlock(file, 2);
    EXPECT_EQ(block.seed, 63466);
    EXPECT_EQ(block.clouds, 100);
    EXPECT_EQ(block.spacing, 80);
    EXPECT_EQ(block.birds, 100);
    int air = 0;
    for (const auto& [type, n] : block.airByType) air += n;
    EXPECT_EQ(air, 34);
    EXPECT_EQ(block.groundObjects, 62);
    // Block 2 ends exactly where block 3 starts.
    Cursor c{file, 1 + 2 * 3};
    const size_t next = c.at + 2 + static_cast<size_t>(c.s16());
    EXPECT_EQ(block.end, next);

    // Each mission of the block finds its required stunt, and the HUD has at
    // most eight targets to point at: plane (4), car (5), tornado (6), derrick (7).
    const std::map<int, int> targets = {
        {11, block.airByType.count(11) ? block.airByType.at(11) : 0},
        {28, block.groundByType.count(28) ? block.groundByType.at(28) : 0},
        {15, block.airByType.count(15) ? block.airByType.at(15) : 0},
        {23, block.groundByType.count(23) ? block.groundByType.at(23) : 0}};
    for (const auto& [type, n] : targets) {
        EXPECT_GE(n, 1) << "type " << type;
        EXPECT_LE(n, 8) << "type " << type;
    }
}

}  // namespace
