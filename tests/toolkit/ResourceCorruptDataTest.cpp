/*
 * Feeds Resource damaged or missing archive entries and checks which failures throw and which only
 * give an empty or absent result. pack() and language() build entries with chosen offsets, and
 * ArchiveOverride puts them in place of the real ones or hides entries for as long as it lives. A
 * test therefore creates the override first and then calls Resource::initialize(), which reads the
 * tables. A broken table or language header makes initialize() throw, while bad offsets, images
 * and texts show up only when they are asked for.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include "base/Errors.h"
#include "emulator/profile/lcdui/Image.h"
#include "tests/toolkit/ArchiveFixture.h"
#include "toolkit/DataStorage.h"
#include "toolkit/Resource.h"
#include "toolkit/ResourceIDs.h"

namespace {

using toolkit::Resource;
using toolkittest::ArchiveOverride;
using toolkittest::be16;
using toolkittest::be32;
using toolkittest::utf;

// A pack whose table holds the given values (the rest up to the end value
// repeat the last one; 117 is the level file's) followed by data.
std::string pack(std::vector<int32_t> table, const std::string& data) {
    // The table must not be empty, as its last value fills the remaining places. The data starts
    // right behind the table, at offset 492, so {492, 502} makes resource 0 the first ten data
    // bytes.
    std::string out;
    for (int32_t i = 0; i < Resource::OFFSET_TABLE_SIZE; ++i) {
        int32_t v = i < int32_t(table.size()) ? table[size_t(i)] : table.back();
        if (i == 117 && int32_t(table.size()) <= i) v = -1283;
        out += be32(v);
    }
    return out + data;
}

// The sign bit in a resource index asks for an archive entry of its own, named by the number,
// instead of a part of the pack.
constexpr int32_t SEPARATE = INT32_MIN;

// A language file; offsets default to the texts laid out one after another.
std::string language(const std::vector<std::string>& texts, std::vector<int32_t> offsets = {}) {
    // The offsets must be left empty or given for at least each text. An offset counts from the
    // start of the file, so header and table come before the body: the first text starts at header
    // size + 4 * TEXT_COUNT.
    const std::string header = utf("en-EN") + utf("Test");
    std::string body;
    for (const std::string& t : texts) {
        if (offsets.size() < texts.size()) {
            offsets.push_back(int32_t(header.size() + 4 * Resource::TEXT_COUNT + body.size()));
        }
        body += t;
    }
    while (int32_t(offsets.size()) < Resource::TEXT_COUNT) offsets.push_back(offsets.back());
    std::string table;
    for (int32_t o : offsets) table += be32(o);
    return header + table + body;
}

toolkit::Bytes bytes(const std::string& s) {
    return toolkit::Bytes(s.begin(), s.end());
}

TEST(ResourceCorruptData, PackThatCannotGiveItsTableFailsInitialisation) {
    {
        ArchiveOverride missing({}, {"r0"});
        EXPECT_THROW(Resource::initialize(), base::IOException);
    }
    const std::string real = ArchiveOverride::builtIn("r0");
    // 0 and 3 end before the first offset is complete, and 491 is one byte short of the whole
    // table. An entry that exists but is too short gives EOFException, a missing one IOException.
    for (size_t cut : {size_t(0), size_t(3), size_t(491)}) {
        ArchiveOverride truncated({{"r0", real.substr(0, cut)}});
        EXPECT_THROW(Resource::initialize(), base::EOFException) << cut;
    }
}

TEST(ResourceCorruptData, ResourcesCutShortGiveWhatWasThere) {
    ArchiveOverride data(
        {{"r0", pack({492, 502, 502, 502, 100000}, "0123456789abcde")}, {"117", "xyz"}});
    Resource::initialize();
    EXPECT_EQ(bytes("0123456789"), Resource::getResourceBytes(0));
    EXPECT_EQ(bytes("abcde"), Resource::getResourceBytes(1)) << "length reaches past the end";
    EXPECT_EQ(bytes("abcde"), Resource::getResourceBytes(3)) << "reopened after the failure";
    EXPECT_EQ(bytes("xyz"), Resource::getResourceBytes(toolkit::ResourceIDs::RID_DAT_LEVELS))
        << "separate entry shorter than the table says";
}

TEST(ResourceCorruptData, OffsetsOutsideThePackGiveNoBytes) {
    const struct {
        const char* what;
        std::vector<int32_t> table;
        // The optional keeps two outcomes apart: an empty array when the start lies past the end
        // of the pack, and no value when the offsets themselves make no sense.
        std::optional<toolkit::Bytes> expected;
    } cases[] = {
        {"offset past the end", {50000, 50010}, toolkit::Bytes{}},
        {"end before the start", {492, -1, -1, -1, 0}, std::nullopt},
        {"offset inside the table", {8, 492}, std::nullopt},
        {"negative offset without the separate bit", {-3, 492}, std::nullopt},
        {"length over 2 GiB", {492, -1, -1, -1, 2147483647}, bytes("abc")},
    };
    for (const auto& c : cases) {
        ArchiveOverride data({{"r0", pack(c.table, "abc")}}, {"1", "2", "3"});
        Resource::initialize();
        EXPECT_EQ(c.expected, Resource::getResourceBytes(0)) << c.what;
        EXPECT_FALSE(Resource::getResourceBytes(SEPARATE | 1)) << c.what << ": no separate entry";
    }
}

TEST(ResourceCorruptData, UndecodableImageIsAnImageWithoutPicture) {
    // Resource 0 ends at 500, so the decoder sees only the first eight characters of the text.
    ArchiveOverride data({{"r0", pack({492, 500}, "not a PNG")}});
    Resource::initialize();
    auto img = Resource::getImage(0);
    ASSERT_NE(nullptr, img);
    EXPECT_EQ(nullptr, img->image);
    EXPECT_EQ(0, img->getWidth());
}

// What the decoder says about bytes that are no PNG comes where decoding
// them one by one would put it, between the images taken before and after.
TEST(ResourceCorruptData, ImagesDecodedSideBySideReportInTheirOrder) {
    // The lengths 15, 16 and 15 give the offsets 507, 523 and 538. junk starts with a valid PNG
    // signature, so only images 0 and 2 report a bad one, although all three fail to decode.
    const std::string notPng = "not a PNG file!", junk = "\x89PNG\r\n\x1a\njunkjunk",
                      other = "another non-PNG";
    ArchiveOverride data({{"r0", pack({492, 507, 523, 538}, notPng + junk + other)}});
    Resource::initialize();
    const std::vector<int32_t> ids{0, 1, 2};
    std::vector<std::shared_ptr<lcdui::Image>> taken;
    testing::internal::CaptureStdout();
    Resource::getImages(ids, [&](size_t i, std::shared_ptr<lcdui::Image> image) {
        std::printf("took %zu\n", i);
        // Flushed at once so that the line keeps its place among the decoder's messages even if
        // those pass through another buffer.
        std::fflush(stdout);
        taken.push_back(std::move(image));
    });
    const std::string out = testing::internal::GetCapturedStdout();
    const size_t first = out.find("Bad PNG signature"), took0 = out.find("took 0"),
                 took1 = out.find("took 1"), second = out.find("Bad PNG signature", first + 1),
                 took2 = out.find("took 2");
    // One check covers both messages. If the first is missing, first + 1 wraps round to 0 and the
    // second search finds nothing either.
    ASSERT_NE(std::string::npos, second) << out;
    EXPECT_LT(first, took0) << out;
    EXPECT_LT(took0, took1) << out;
    EXPECT_LT(took1, second) << out;
    EXPECT_LT(second, took2) << out;
    ASSERT_EQ(3u, taken.size());
    for (const auto& image : taken) {
        ASSERT_NE(nullptr, image);
        EXPECT_EQ(nullptr, image->image) << "an image without picture, as getImage gives";
    }
}

TEST(ResourceCorruptData, LanguageFileCutInItsHeaderFailsInitialisation) {
    const std::string good = language({utf("a")});
    // The two header strings take 7 and 6 bytes with their length prefixes. 5 cuts the first, 12
    // cuts the last byte of the second, and 100 falls inside the offset table.
    for (size_t cut : {size_t(5), size_t(12), size_t(100)}) {
        ArchiveOverride data({{"l0", good.substr(0, cut)}});
        EXPECT_THROW(Resource::initialize(), base::EOFException) << cut;
    }
}

TEST(ResourceCorruptData, MissingLanguageFileLeavesTheTextsEmpty) {
    ArchiveOverride data({}, {"l0"});
    // The language list is built once per process; another test may have built it.
    Resource::sm_languageNames.reset();
    Resource::sm_languageCodes.reset();
    toolkit::DataStorage::set(toolkit::DataStorage::LANGUAGE, 0);
    // 3 differs from the stored setting 0, so the check below shows that initialize() left the
    // language alone when there was no file to load.
    Resource::sm_language = 3;
    Resource::initialize();
    EXPECT_EQ(3, Resource::sm_language);
    EXPECT_FALSE(Resource::getText(0));
    EXPECT_TRUE(Resource::getLanguageNames().empty());
}

TEST(ResourceCorruptData, UnreadableTextsGiveNothing) {
    const std::string header = utf("en-EN") + utf("Test");
    const int32_t start = int32_t(header.size()) + 4 * Resource::TEXT_COUNT;
    ArchiveOverride data(
        {{"l0", language({utf("ok"), be16(40) + "short", be16(2) + "\xFF\xFF", utf("last")},
                         {start, start + 4, start + 11, 100000, start + 15, start, -5})}});
    Resource::initialize();
    EXPECT_EQ(u"ok", Resource::getText(0));
    EXPECT_FALSE(Resource::getText(1)) << "count beyond the end";
    EXPECT_FALSE(Resource::getText(2)) << "malformed characters";
    EXPECT_FALSE(Resource::getText(3)) << "offset beyond the end";
    EXPECT_EQ(u"last", Resource::getText(4));
    EXPECT_EQ(u"ok", Resource::getText(0)) << "reopened for an earlier text";
    EXPECT_FALSE(Resource::getText(6)) << "negative offset";
    // A failed read must not spoil later ones: a valid text is still found after the negative
    // offset.
    EXPECT_EQ(u"last", Resource::getText(4));
}

}  // namespace
