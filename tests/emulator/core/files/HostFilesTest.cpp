/*
 * Exercises HostFiles: its CRC, the recolouring of PNG palettes in memory, loading from disk or
 * the built-in archive, image decoding and saving. Palette tests build tiny PNGs with palettePng,
 * whose chunk CRCs come from zlib, so that HostFiles' own CRC code is checked against an outside
 * one. Disk tests work in a TempDir, and ResourceSizes swaps the archive's global table for the
 * length of a test. Several failures are reported on stdout instead of thrown, so those tests
 * capture the output and compare the whole message.
 */
#include <gtest/gtest.h>
#include <unistd.h>
#include <zlib.h>

#include <filesystem>
#include <fstream>
#include <span>
#include <string>
#include <vector>

#include "base/Errors.h"
#include "emulator/core/HostFiles.h"
#include "platform/archive/Archive.h"

namespace {

using core::Bytes;
using core::HostFiles;
using core::IntList;

namespace fs = std::filesystem;

// Appends a PNG chunk (length, type, data, CRC computed by zlib).
void appendChunk(Bytes& png, const char* type, const std::vector<uint8_t>& data) {
    const uint32_t n = static_cast<uint32_t>(data.size());
    // PNG numbers are big-endian, so the shifts run 24, 16, 8, 0: a length of 21 is written as 0,
    // 0, 0, 21.
    for (int k = 0; k < 4; ++k) png.push_back(static_cast<int8_t>(n >> (24 - 8 * k)));
    // The CRC covers type and data but not the length, which is why these two are gathered apart
    // from the output.
    std::vector<uint8_t> body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    for (uint8_t b : body) png.push_back(static_cast<int8_t>(b));
    const uint32_t crc =
        static_cast<uint32_t>(crc32(0, body.data(), static_cast<uInt>(body.size())));
    for (int k = 0; k < 4; ++k) png.push_back(static_cast<int8_t>(crc >> (24 - 8 * k)));
}

// Signature, a 1 x 1 8-bit palette IHDR, a PLTE of the given colours, IEND.
// The PLTE type then starts at byte 37.
Bytes palettePng(const std::vector<uint32_t>& colours) {
    // There is no IDAT, so the result cannot be decoded as a picture; it serves only the tests
    // that look at palette bytes.
    Bytes png;
    for (int b : {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A})
        png.push_back(static_cast<int8_t>(b));
    // Colour type 3 marks a palette image, with 8 bits per index.
    appendChunk(png, "IHDR", {0, 0, 0, 1, 0, 0, 0, 1, 8, 3, 0, 0, 0});
    std::vector<uint8_t> plte;
    for (uint32_t c : colours) {
        plte.push_back(static_cast<uint8_t>(c >> 16));
        plte.push_back(static_cast<uint8_t>(c >> 8));
        plte.push_back(static_cast<uint8_t>(c));
    }
    appendChunk(png, "PLTE", plte);
    appendChunk(png, "IEND", {});
    return png;
}

// 8 bytes of signature, 4 + 4 + 13 + 4 = 25 of IHDR chunk and 4 of PLTE length come to 37. Any
// change to the chunks that palettePng writes before PLTE moves this.
constexpr size_t kPlteType = 37;

// Reads the colours back as 0xRRGGBB. Data begins four bytes after the type, so entry 2 starts at
// 37 + 4 + 6 = 47. The casts to unsigned keep components of 0x80 and up from spilling into the
// other channels.
std::vector<uint32_t> paletteOf(const Bytes& png, size_t entries) {
    std::vector<uint32_t> out;
    for (size_t e = 0; e < entries; ++e) {
        const size_t at = kPlteType + 4 + 3 * e;
        out.push_back(static_cast<uint32_t>(static_cast<uint8_t>(png[at])) << 16 |
                      static_cast<uint32_t>(static_cast<uint8_t>(png[at + 1])) << 8 |
                      static_cast<uint8_t>(png[at + 2]));
    }
    return out;
}

// Recomputes the CRC over type and data with zlib and compares it with the big-endian value stored
// behind them. Seven entries make 4 + 21 = 25 bytes, so the stored CRC starts at 62. The entry
// count must match the file, or the wrong bytes are read.
bool plteCrcValid(const Bytes& png, size_t entries) {
    const size_t length = 4 + 3 * entries;
    const auto* body = reinterpret_cast<const Bytef*>(png.data() + kPlteType);
    const uint32_t expected = static_cast<uint32_t>(crc32(0, body, static_cast<uInt>(length)));
    uint32_t stored = 0;
    for (int k = 0; k < 4; ++k)
        stored = stored << 8 | static_cast<uint8_t>(png[kPlteType + length + k]);
    return stored == expected;
}

// Owns a folder for one test and deletes it with its contents on destruction, even when an ASSERT
// leaves the test early. The process id keeps parallel test processes apart, but two objects alive
// in one process would share the folder, so a test makes only one.
class TempDir {
  public:
    TempDir() {
        m_path = fs::temp_directory_path() / ("zavrosk-hostfiles-" + std::to_string(getpid()));
        fs::create_directories(m_path);
    }
    ~TempDir() { fs::remove_all(m_path); }
    const fs::path& path() const { return m_path; }

  private:
    fs::path m_path;
};

Bytes readAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    // The extra parentheses keep this from being parsed as a function declaration. A file that
    // cannot be opened reads as empty.
    std::vector<char> raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return Bytes(raw.begin(), raw.end());
}

TEST(HostFiles, CrcOfIend) {
    const Bytes iend = {'I', 'E', 'N', 'D'};
    // 0xAE426082 is the CRC that ends every PNG file, as IEND has no data and its checksum never
    // varies.
    EXPECT_EQ(HostFiles::crc_calc(iend, 0, 4), 0xAE426082u);
    const Bytes padded = {0, 0, 'I', 'E', 'N', 'D', 9};
    EXPECT_EQ(HostFiles::crc_calc(padded, 2, 4), 0xAE426082u);
    // The range 5 to 9 runs past the 7 bytes and must throw rather than read on.
    EXPECT_THROW(HostFiles::crc_calc(padded, 5, 4), base::IndexOutOfBoundsException);
}

TEST(HostFiles, ChangePalRecoloursMatchingEntries) {
    // Matching ignores the low four bits of each palette component but not those of the from
    // colour. So 0x0F0F0F and 0x0A0B0C count as black, 0x100000 is just past it, and a from colour
    // of 0x010000 can equal no masked entry.
    const std::vector<uint32_t> colours = {0x000000, 0x0F0F0F, 0x100000, 0xFFFFFF,
                                           0x0A0B0C, 0x808080, 0x8F8F8F};
    struct Case {
        const char* what;
        IntList from, to;
        std::vector<uint32_t> expected;
    };
    const Case cases[] = {
        {"black to green",
         {0x000000},
         {0x00FF00},
         {0x00FF00, 0x00FF00, 0x100000, 0xFFFFFF, 0x00FF00, 0x808080, 0x8F8F8F}},
        {"red matches nothing", {0xFF0000}, {0x00FF00}, colours},
        {"low bits in from match nothing", {0x010000}, {0x00FF00}, colours},
        // Components of 0x80 and up compare as negative bytes and never match.
        {"high byte matches nothing", {0x808080}, {0x123456}, colours},
        {"first match wins",
         {0x100000, 0x100000},
         {0x111111, 0x222222},
         {0x000000, 0x0F0F0F, 0x111111, 0xFFFFFF, 0x0A0B0C, 0x808080, 0x8F8F8F}},
        {"lists paired up to the shorter",
         {0x000000, 0x100000},
         {0x0000FF},
         {0x0000FF, 0x0000FF, 0x100000, 0xFFFFFF, 0x0000FF, 0x808080, 0x8F8F8F}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes png = palettePng(colours);
        Bytes& result = HostFiles::changePal(png, &c.from, &c.to);
        // The reference returned is the caller's own array, recoloured in place.
        EXPECT_EQ(&result, &png);
        EXPECT_EQ(paletteOf(png, colours.size()), c.expected);
        // Changed entries need a new CRC, or decoders would reject the chunk. The cases without a
        // match must still have a valid one too.
        EXPECT_TRUE(plteCrcValid(png, colours.size()));
    }
}

// Both lists are needed: with either one null the array comes back as it was.
TEST(HostFiles, ChangePalWithoutListsLeavesBytes) {
    Bytes png = palettePng({0x000000});
    const Bytes before = png;
    const IntList list = {0};
    EXPECT_EQ(HostFiles::changePal(png, nullptr, &list), before);
    EXPECT_EQ(HostFiles::changePal(png, &list, nullptr), before);
}

TEST(HostFiles, ChangePalReadsThePaletteLengthUnsigned) {
    // 128 entries: the length's low byte is 0x80.
    std::vector<uint32_t> colours(128, 0x000000);
    // The data is 384 bytes, 0x180. With the low byte taken as -128 the length would come out as
    // 128 and leave most entries black. The last entry, which also counts as black, shows that the
    // recolouring reaches the end.
    colours[127] = 0x050505;
    Bytes png = palettePng(colours);
    const IntList from = {0}, to = {0xABCDEF};
    HostFiles::changePal(png, &from, &to);
    EXPECT_EQ(paletteOf(png, 128), std::vector<uint32_t>(128, 0xABCDEF));
    EXPECT_TRUE(plteCrcValid(png, 128));
}

TEST(HostFiles, ChangePalOnBadInputReturnsBytesUnchanged) {
    const IntList from = {0}, to = {0x00FF00};
    Bytes truncated = palettePng({0, 0, 0, 0});
    truncated.resize(kPlteType + 4 + 6);  // PLTE claims 12 bytes, 6 remain
    Bytes noCrcRoom = palettePng({0, 0});
    noCrcRoom.resize(kPlteType + 4 + 6 + 2);  // data complete, CRC cut short
    Bytes shortFile = palettePng({0});
    // Byte 35 lies inside PLTE's length field, two bytes before its type.
    shortFile.resize(35);
    Bytes notPng(200, 0);
    Bytes plteTooEarly = {'P', 'L', 'T', 'E', 0, 0, 0};  // before the scan start
    Bytes empty;
    // Pointers let changePal work on the arrays themselves, so the copy taken before the call
    // shows any partial change.
    for (Bytes* bytes : {&truncated, &noCrcRoom, &shortFile, &notPng, &plteTooEarly, &empty}) {
        const Bytes before = *bytes;
        EXPECT_EQ(HostFiles::changePal(*bytes, &from, &to), before);
    }
}

// Adds test entries of chosen sizes to the archive's table and puts the built-in table back
// afterwards. The new entries hold raw pointers into m_data and m_names, so those vectors must
// stay unchanged while the table is installed.
class ResourceSizes : public ::testing::Test {
  protected:
    void SetUp() override {
        m_saved = platform::Archive::entries();
        // The built-in entries are kept in front, so they can still be found during the test.
        m_entries.assign(m_saved.begin(), m_saved.end());
        for (size_t size : kSizes) {
            m_data.emplace_back(size);
            // Neighbouring bytes differ, so a lost or repeated byte shows in the comparison.
            for (size_t i = 0; i < size; ++i)
                m_data.back()[i] = static_cast<unsigned char>(i * 7 + 3);
        }
        for (size_t i = 0; i < m_data.size(); ++i) {
            m_names.push_back("test/" + std::to_string(kSizes[i]) + ".bin");
        }
        // Runs only after the name loop has finished: a growing vector moves its strings, and a
        // short string keeps its characters inside itself, so earlier c_str() pointers would
        // dangle.
        for (size_t i = 0; i < m_data.size(); ++i) {
            m_entries.push_back({m_names[i].c_str(), m_data[i].data(), m_data[i].size()});
        }
        platform::Archive::install(m_entries.data(), m_entries.size());
    }
    // Runs before the fixture's vectors are destroyed, while the entries in the installed table
    // still point at live data.
    void TearDown() override { platform::Archive::install(m_saved.data(), m_saved.size()); }

    // Empty, one byte, exact powers of two, one byte past such a size and longer, so that a loader
    // working in pieces has to get its last piece right.
    static constexpr size_t kSizes[] = {0, 1, 1024, 2048, 2049, 3000, 10000};
    // The built-in table itself is put back, not a copy that dies with the test.
    std::span<const platform::ArchiveEntry> m_saved;
    std::vector<platform::ArchiveEntry> m_entries;
    std::vector<std::vector<unsigned char>> m_data;
    std::vector<std::string> m_names;
};

TEST_F(ResourceSizes, LoadResourceReturnsExactlyTheEntry) {
    for (size_t i = 0; i < m_data.size(); ++i) {
        SCOPED_TRACE(m_names[i]);
        Bytes bytes = HostFiles::loadResource(m_names[i]);
        // The empty entry must load as an empty array and not count as missing.
        EXPECT_EQ(bytes, Bytes(m_data[i].begin(), m_data[i].end()));
    }
}

TEST(HostFiles, LoadResourceOfMissingEntryFails) {
    try {
        HostFiles::loadResource("no/such/entry");
        // Reached only if nothing was thrown. EXPECT_THROW would check the type but not the
        // message.
        FAIL() << "no failure";
    } catch (const base::IOException& e) {
        EXPECT_EQ(e.getMessage(), "Couldn't find file no/such/entry from filesystem or classpath.");
    }
}

TEST(HostFiles, LoadFilePrefersDiskThenArchive) {
    // No such file in the test's working directory: the archive's manifest.
    ASSERT_FALSE(fs::exists("META-INF/MANIFEST.MF"));
    std::optional<Bytes> manifest = HostFiles::loadFile("META-INF/MANIFEST.MF");
    ASSERT_TRUE(manifest);
    std::string text(manifest->begin(), manifest->end());
    EXPECT_NE(text.find("Manifest-Version"), std::string::npos);

    TempDir dir;
    const fs::path file = dir.path() / "disk.bin";
    // The unnamed stream closes at the end of the statement, so the bytes are on disk before
    // loadFile opens the file.
    std::ofstream(file, std::ios::binary) << "on disk";
    EXPECT_EQ(HostFiles::loadFile(file.string()), Bytes({'o', 'n', ' ', 'd', 'i', 's', 'k'}));
    // Found neither on disk nor in the archive, the name makes loadFile throw, unlike the folder
    // below, which gives an empty optional and a message.
    EXPECT_THROW(HostFiles::loadFile((dir.path() / "missing").string()), base::IOException);

    // A name that exists on disk but is no readable file: reported, none.
    testing::internal::CaptureStdout();
    EXPECT_FALSE(HostFiles::loadFile(dir.path().string()));
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Error leyendo: " + dir.path().string() + "\n");
}

TEST(HostFiles, LoadImageDecodesAndRecolours) {
    const std::string atlas = "QuillibarEmuFonts/NK-6600/small_plain.png";
    std::shared_ptr<platform::RasterImage> plain = HostFiles::loadImage(atlas);
    ASSERT_TRUE(plain);
    const IntList from = {0x000000}, to = {0xFF2000};
    // Loads the same picture a second time with black entries turned to 0xFF2000, so the two
    // results can be compared pixel by pixel.
    std::shared_ptr<platform::RasterImage> red = HostFiles::loadImage(atlas, &from, &to);
    ASSERT_TRUE(red);
    ASSERT_EQ(red->width(), plain->width());
    ASSERT_EQ(red->height(), plain->height());
    int32_t glyphPixels = 0;
    for (int32_t y = 0; y < plain->height(); ++y) {
        for (int32_t x = 0; x < plain->width(); ++x) {
            const uint32_t p = plain->pixel(x, y);
            // A pixel of the plain picture is expected to be either opaque black, and then
            // recoloured, or fully transparent, and then still transparent in the other.
            if (p == 0xFF000000u) {
                ++glyphPixels;
                EXPECT_EQ(red->pixel(x, y), 0xFFFF2000u);
            } else {
                EXPECT_EQ(p >> 24, 0u);  // background transparent
                EXPECT_EQ(red->pixel(x, y) >> 24, 0u);
            }
        }
    }
    // Guards against a blank picture, for which the loop above would pass without checking a
    // single glyph pixel.
    EXPECT_GT(glyphPixels, 500);

    // The byte form recolours the caller's array in place.
    Bytes bytes = HostFiles::loadResource(atlas);
    const Bytes original = bytes;
    ASSERT_TRUE(HostFiles::loadImage(bytes, &from, &to));
    EXPECT_NE(bytes, original);
}

TEST(HostFiles, LoadImageFailuresAreReported) {
    struct Case {
        std::string name;
        std::string message;
    };
    TempDir dir;
    const fs::path junk = dir.path() / "junk.png";
    std::ofstream(junk, std::ios::binary) << "not a picture at all";
    // A missing name, a file on disk that is no picture and an archive entry that is no picture
    // all give null and the same message with the name in it.
    const Case cases[] = {
        {"no/such/image.png", "Error leyendo Imagen: no/such/image.png\n"},
        {junk.string(), "Error leyendo Imagen: " + junk.string() + "\n"},
        {"META-INF/MANIFEST.MF", "Error leyendo Imagen: META-INF/MANIFEST.MF\n"},
    };
    for (const Case& c : cases) {
        testing::internal::CaptureStdout();
        EXPECT_EQ(HostFiles::loadImage(c.name), nullptr) << c.name;
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.message);
    }
    Bytes truncated = HostFiles::loadResource("QuillibarEmuFonts/SI-SL55/small_bold.png");
    truncated.resize(truncated.size() / 2);
    // Each array is copied because loadImage takes one it may change, and the elements of the
    // braced list are const. The half picture begins as a valid PNG, so its failure comes later
    // than that of the three stray bytes.
    for (Bytes bytes : {Bytes{1, 2, 3}, Bytes{}, truncated}) {
        testing::internal::CaptureStdout();
        EXPECT_EQ(HostFiles::loadImage(bytes, nullptr, nullptr), nullptr);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "Error leyendo data Imagen\n");
    }
}

TEST(HostFiles, SaveFileWritesWholeAndPartialArrays) {
    TempDir dir;
    const Bytes data = {1, 2, 3, 4, 5, -1};
    const fs::path whole = dir.path() / "whole.bin";
    const fs::path part = dir.path() / "part.bin";
    // The 24 characters already there are longer than the 3 bytes saved over them, so a save that
    // did not truncate would leave a tail behind.
    std::ofstream(part) << "older and longer content";
    HostFiles::saveFile(whole.string(), data);
    // Offset 2 and length 3 select the bytes 3, 4, 5.
    HostFiles::saveFile(part.string(), data, 2, 3);
    EXPECT_EQ(readAll(whole), data);
    EXPECT_EQ(readAll(part), Bytes({3, 4, 5}));
}

TEST(HostFiles, SaveFileFailureIsReported) {
    TempDir dir;
    std::ofstream(dir.path() / "plain") << "x";
    const Bytes data = {1, 2, 3};
    const std::string cases[] = {
        (dir.path() / "missing" / "f.bin").string(),  // folder does not exist
        (dir.path() / "plain" / "f.bin").string(),    // a file where the folder should be
        dir.path().string(),                          // the name is a folder
    };
    for (const std::string& name : cases) {
        testing::internal::CaptureStdout();
        HostFiles::saveFile(name, data);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "Error Grabando: " + name + "\n");
    }
    // Saving must not create the missing folder along the way.
    EXPECT_FALSE(fs::exists(dir.path() / "missing"));
    testing::internal::CaptureStdout();
    // Offset 2 plus length 5 runs past the 3 bytes. A bad range is reported like a failed write
    // and does not throw.
    HostFiles::saveFile((dir.path() / "range.bin").string(), data, 2, 5);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Error Grabando: " + (dir.path() / "range.bin").string() + "\n");
}

}  // namespace
