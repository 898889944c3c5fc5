// The compiler's read-back checks must reject damaged files, and its writer
// must produce the program's string encoding.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "tools/archive-compiler/ArchiveCheck.h"
#include "tools/archive-compiler/ByteReader.h"
#include "tools/archive-compiler/ByteWriter.h"
#include "tools/archive-compiler/DataError.h"
#include "tools/archive-compiler/FileBytes.h"
#include "tools/archive-compiler/LanguageFile.h"
#include "tools/archive-compiler/LevelFile.h"
#include "tools/archive-compiler/MenuFile.h"
#include "tools/archive-compiler/PngImage.h"
#include "tools/archive-compiler/ResourcePack.h"

using namespace archive_compiler;

namespace {

// Returns the whole file as a vector of its own, so a caller may alter the bytes without touching
// the data folder.
std::vector<uint8_t> shipped(const std::string& name) {
    return readFileBytes(std::string(ZAVROSK_DATA_DIR) + "/" + name);
}

// One row of the damage table. The file field picks both the shipped bytes to start from and the
// check that must refuse them, apply edits the copy in place, and name appears only in the failure
// message.
struct Damage {
    const char* name;
    const char* file;
    std::function<void(std::vector<uint8_t>&)> apply;
};

// Picks the check by file name. A name that matches none of the four runs no check and returns
// normally, so a new damage row for another file would fail its EXPECT_THROW until a branch is
// added here. For r0, 1283 is the byte length of the shipped level file, which split needs as its
// second argument.
void check(const std::string& file, const std::vector<uint8_t>& bytes) {
    if (file == "m") MenuFile::check(bytes);
    if (file == "117") LevelFile::check(bytes);
    if (file == "l0") LanguageFile::check(bytes);
    if (file == "r0") ResourcePack::split(bytes, 1283);
}

TEST(CompiledFileCheck, ShippedFilesPass) {
    for (const char* file : {"m", "117", "l0", "r0"}) {
        EXPECT_NO_THROW(check(file, shipped(file))) << file;
    }
}

TEST(CompiledFileCheck, DamagedFilesAreRejected) {
    // Most offsets hit the low byte of a big-endian field. In m, the one-byte count, 36 two-byte
    // entries and 36 more bytes put the record area's size at 109, so b[110] is its low byte. The
    // last key entry is a count of 5 plus "WXYZ9", six bytes, so b[size - 6] is that count, and 6
    // makes it run past the end. In r0, entry 117 of the four-byte table has its low byte at 4 *
    // 117 + 3. 0xF8 starts no one-, two- or three-byte form.
    const std::vector<Damage> cases = {
        {"menu cut short", "m", [](auto& b) { b.pop_back(); }},
        {"menu with a trailing byte", "m", [](auto& b) { b.push_back(0); }},
        // Screen 5's entry (offset 9) one byte late: its record no longer
        // ends where the next one begins.
        {"menu screen offset shifted", "m",
         [](auto& b) { b[10] = static_cast<uint8_t>(b[10] + 1); }},
        {"menu record area one byte longer", "m",
         [](auto& b) { b[110] = static_cast<uint8_t>(b[110] + 1); }},
        {"menu key entry longer", "m", [](auto& b) { b[b.size() - 6] = 6; }},
        {"levels cut short", "117", [](auto& b) { b.pop_back(); }},
        {"levels with a trailing byte", "117", [](auto& b) { b.push_back(0); }},
        {"level block offset shifted", "117",
         [](auto& b) { b[4] = static_cast<uint8_t>(b[4] + 3); }},
        {"level seed changed", "117", [](auto& b) { b[9 + 12] ^= 1; }},
        {"language text offset off by one", "l0", [](auto& b) { b[16 + 4 * 10 + 3] ^= 1; }},
        {"language text cut short", "l0", [](auto& b) { b.pop_back(); }},
        {"language text with a bad lead byte", "l0", [](auto& b) { b[718] = 0xF8; }},
        {"pack with a wrong first offset", "r0", [](auto& b) { b[3] ^= 4; }},
        {"pack with a wrong level length", "r0", [](auto& b) { b[4 * 117 + 3] ^= 1; }},
        {"pack with a wrong end", "r0", [](auto& b) { b.push_back(0); }},
    };
    for (const Damage& d : cases) {
        // Each row starts from a freshly read copy, so one damage can't hide or cause the
        // rejection of another.
        std::vector<uint8_t> bytes = shipped(d.file);
        d.apply(bytes);
        // The type matters: a different exception, such as one from an unchecked index, fails the
        // row as much as no exception does.
        EXPECT_THROW(check(d.file, bytes), DataError) << d.name;
    }
}

TEST(CompiledFileCheck, StringsUseModifiedUtf8) {
    ByteWriter out;
    // The explicit length 2 keeps the embedded zero; built from the literal alone, the string
    // would end after the A.
    out.text(std::string("A\0", 2));   // U+0000 as C0 80
    out.text("\xC3\xA9\xE2\x84\xA2");  // U+00E9, U+2122
    // 0x1F600 less 0x10000 is 0xF600, whose upper ten bits give D83D and lower ten DE00. Each
    // surrogate then takes three bytes: ED A0 BD and ED B8 80.
    out.text("\xF0\x9F\x98\x80");      // U+1F600 as two surrogates
    // The two-byte counts give encoded bytes, not characters: 3 for the two characters of the
    // first text, 5 for the second and 6 for the single emoji.
    const std::vector<uint8_t> want = {0,    3,    'A', 0xC0, 0x80, 0,    5,    0xC3, 0xA9, 0xE2,
                                       0x84, 0xA2, 0,   6,    0xED, 0xA0, 0xBD, 0xED, 0xB8, 0x80};
    EXPECT_EQ(out.data(), want);
    ByteReader in(out.data(), "inline");
    EXPECT_EQ(in.text(), std::u16string(u"A\0", 2));
    EXPECT_EQ(in.text(), u"\u00E9\u2122");
    EXPECT_EQ(in.text(), u"\U0001F600");
    // Nothing left over shows that the three reads consumed exactly what the three writes
    // produced.
    EXPECT_EQ(in.remaining(), 0u);
}

TEST(CompiledFileCheck, SourceErrorsNameTheLine) {
    const std::string path = testing::TempDir() + "/levels.txt";
    std::ofstream(path)
        << "# test\nblock 0 colours=000000,000000,000000 seed=1 clouds=1 spacing=1 birds=1\n"
           "CACTUS 102\n";
    try {
        LevelFile::compile(path);
        FAIL() << "an x that is not a multiple of 4 was accepted";
    } catch (const DataError& e) {
        EXPECT_NE(std::string(e.what()).find("levels.txt:3:"), std::string::npos) << e.what();
    }
    std::remove(path.c_str());
}

}  // namespace

namespace {

// A picture whose compressed stream is split over two IDAT chunks is valid PNG
// but outside what the game's reader takes, so the check must refuse it.
TEST(CompiledFileCheck, PicturesMustKeepTheirDataInOneChunk) {
    PngImage picture(300, 200);
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 300; ++x) {
            uint8_t* p = picture.pixel(x, y);
            // The casts keep the low eight bits, so the colours wrap around: x = 40, y = 0 gives
            // 280, stored as 24.
            p[0] = static_cast<uint8_t>(x * 7 + y);
            p[1] = static_cast<uint8_t>(y * 3);
            p[2] = static_cast<uint8_t>(x ^ y);
            p[3] = 255;
        }
    }
    std::vector<uint8_t> whole = picture.encode();
    PngImage::Header header = PngImage::readHeader(whole, "whole");
    EXPECT_EQ(header.dataChunks, 1);
    EXPECT_TRUE(PngImage::isSupported(header));

    // Split the one IDAT chunk in two (CRCs are not consulted by the count).
    size_t pos = 8;
    // The first eight bytes are the PNG signature, which is not a chunk and is copied as it
    // stands.
    std::vector<uint8_t> split(whole.begin(), whole.begin() + 8);
    // A chunk is a four-byte length, a four-byte type, the data and a four-byte CRC, so even an
    // empty one takes 12 bytes. The length covers the data alone, hence the steps of 12 + length.
    while (pos + 12 <= whole.size()) {
        uint32_t length = (uint32_t(whole[pos]) << 24) | (uint32_t(whole[pos + 1]) << 16) |
                          (uint32_t(whole[pos + 2]) << 8) | whole[pos + 3];
        bool idat = std::equal(whole.begin() + static_cast<std::ptrdiff_t>(pos + 4),
                               whole.begin() + static_cast<std::ptrdiff_t>(pos + 8), "IDAT");
        auto at = [&](size_t i) { return whole.begin() + static_cast<std::ptrdiff_t>(i); };
        if (!idat) {
            split.insert(split.end(), at(pos), at(pos + 12 + length));
        } else {
            uint32_t half = length / 2;
            for (uint32_t part : {half, length - half}) {
                size_t from = pos + 8 + (part == half ? 0 : half);
                split.push_back(static_cast<uint8_t>(part >> 24));
                split.push_back(static_cast<uint8_t>(part >> 16));
                split.push_back(static_cast<uint8_t>(part >> 8));
                split.push_back(static_cast<uint8_t>(part));
                split.insert(split.end(), {'I', 'D', 'A', 'T'});
                split.insert(split.end(), at(from), at(from + part));
                // Four zero bytes fill the CRC's place; without them a walk over the chunks would
                // land in the wrong spot after this one.
                split.insert(split.end(), 4, 0);
            }
        }
        pos += 12 + length;
    }
    EXPECT_EQ(PngImage::countDataChunks(split), 2);
    // Only the count changes in a header that was accepted above, so the refusal below can come
    // from nothing else.
    header.dataChunks = PngImage::countDataChunks(split);
    EXPECT_FALSE(PngImage::isSupported(header));
}

}  // namespace

namespace {

// The shipped archive files again, in a fresh folder, with the pack rebuilt
// from the shipped resources minus those left out.
std::string archiveWithout(const std::vector<int>& left) {
    namespace fs = std::filesystem;
    // The process id keeps test processes running at the same time apart. Calls within one process
    // share the folder, so the caller removes it before asking for the next archive.
    const fs::path dir =
        fs::temp_directory_path() / ("zavrosk-check-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    for (const char* file : {"l0", "m", "117", "icon.png"}) {
        fs::copy_file(fs::path(ZAVROSK_DATA_DIR) / file, dir / file,
                      fs::copy_options::overwrite_existing);
    }
    const auto resources = ResourcePack::split(shipped("r0"), shipped("117").size());
    std::map<int, std::string> inputs;
    for (int index = 0; index < ResourcePack::kCount; ++index) {
        if (std::find(left.begin(), left.end(), index) != left.end()) continue;
        const fs::path file = dir / ("in" + std::to_string(index));
        // The level entry is fed from the separate level file rather than from the piece split out
        // of the pack.
        writeFileBytes(file.string(),
                       index == ResourcePack::kLevelIndex ? shipped("117") : resources[index]);
        inputs[index] = file.string();
    }
    std::vector<int> missing;
    writeFileBytes((dir / "r0").string(), ResourcePack::compile(inputs, missing));
    // Vectors compare element by element, so the caller must list the left-out indices in the
    // order compile reports them.
    EXPECT_EQ(missing, left);
    return dir.string();
}

}  // namespace

// The build's data check always asks for the complete set: a picture or
// sound left out is a fault, not a stand-in that passes.
TEST(CompiledFileCheck, MissingArtFailsTheCompleteCheck) {
    using Missing = ArchiveCheck::Missing;
    // The untouched data must pass the strict check first; otherwise the failures below would
    // prove nothing about the missing entries.
    EXPECT_EQ(ArchiveCheck::run(ZAVROSK_DATA_DIR, Missing::Fatal, ""), 0);
    for (const std::vector<int>& left :
         {std::vector<int>{13}, std::vector<int>{114}, std::vector<int>{0, 105, 116}}) {
        const std::string dir = archiveWithout(left);
        EXPECT_GT(ArchiveCheck::run(dir, Missing::Fatal, ""), 0) << left.front();
        // The same folder passes once gaps are allowed, which shows that the left-out entries are
        // the only thing the strict run objected to.
        EXPECT_EQ(ArchiveCheck::run(dir, Missing::Allowed, ""), 0) << left.front();
        std::filesystem::remove_all(dir);
    }
}
