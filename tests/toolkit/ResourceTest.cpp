/*
 * Checks Resource against the real archive: offsets, images, sounds, the level file, texts and
 * languages. Resource keeps the pack open between reads and remembers its position, so the tests
 * watch that static state as well as the returned data. logKeptPack() wraps the open stream to
 * show whether a read skipped forwards or closed the pack. Expected data comes from the archive
 * entry itself or from the text source file, not from Resource's own readers.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "base/Errors.h"
#include "base/Text.h"
#include "emulator/profile/lcdui/Image.h"
#include "tests/toolkit/ArchiveFixture.h"
#include "toolkit/DataStorage.h"
#include "toolkit/Resource.h"
#include "toolkit/ResourceIDs.h"
#include "toolkit/TextIDs.h"

namespace {

using toolkit::DataInputStream;
using toolkit::Resource;
using toolkit::ResourceIDs;
using toolkit::TextIDs;

// Forwards to the kept pack stream and logs what is done to it.
class LoggingStream final : public base::InputStream {
  public:
    // Keeps only the address of the log, so the string must live until the pack has been closed or
    // replaced.
    LoggingStream(std::unique_ptr<base::InputStream> in, std::string* log)
        : m_in(std::move(in)), m_log(log) {}
    int32_t read(int8_t* b, int32_t n) override { return m_in->read(b, n); }
    int64_t skip(int64_t n) override {
        *m_log += "skip " + std::to_string(n) + ";";
        return m_in->skip(n);
    }
    void close() override {
        *m_log += "close;";
        m_in->close();
    }

  private:
    std::unique_ptr<base::InputStream> m_in;
    std::string* m_log;
};

// The kept stream is moved into the wrapper and the wrapper put in its place, so reading goes on
// from the same position. It lasts only until the pack is reopened, and the new stream is not
// logged.
void logKeptPack(std::string* log) {
    Resource::sm_resourceDataIn = std::make_unique<DataInputStream>(
        std::make_unique<LoggingStream>(std::move(Resource::sm_resourceDataIn), log));
}

// The texts of the source file, by id, as the compiler stores them.
std::map<int32_t, std::u16string> sourceTexts() {
    std::ifstream in(std::string(ZAVROSK_SOURCE_DIR) + "/assets/texts/en.txt");
    std::map<int32_t, std::u16string> texts;
    std::string line;
    while (std::getline(in, line)) {
        // Only lines that start with a digit hold a text; blank lines and others are passed over.
        if (line.empty() || line[0] < '0' || line[0] > '9') continue;
        std::istringstream words(line);
        int32_t id;
        std::string name;
        words >> id >> name;
        // The text is cut from the raw line, since reading it with >> would stop at the first
        // blank. "7 NAME  Two words" gives texts[7] = "Two words", and a line that ends after the
        // name gives an empty text.
        size_t at = line.find(name) + name.size();
        at = line.find_first_not_of(" \t", at);
        texts[id] = base::fromUtf8(at == std::string::npos ? "" : line.substr(at));
    }
    return texts;
}

// Resource is all static state, so it is loaded afresh for each test and one test's stream
// position cannot affect the next.
class ResourceTest : public testing::Test {
  protected:
    void SetUp() override { Resource::initialize(); }
    void TearDown() override { Resource::freeResources(); }
};

TEST_F(ResourceTest, OffsetTableOfThisBuild) {
    // 492 is 123 offsets of 4 bytes: 122 resources and the end value, which equals the size of the
    // pack. The negative value at 117 marks the separate entry and holds its length, 1283.
    EXPECT_EQ(492, Resource::sm_resourceStartOffset[0]);
    EXPECT_EQ(-1283, Resource::sm_resourceStartOffset[117]);
    EXPECT_EQ(int32_t(toolkittest::ArchiveOverride::builtIn("r0").size()),
              Resource::sm_resourceStartOffset[122]);
    EXPECT_EQ(492, Resource::sm_resourceInputStreamPosition);
    EXPECT_EQ(Resource::START_OF_FILE_INDEX, Resource::sm_languageInputStreamPosition);
    // The offset table for 175 texts takes 700 bytes, which leaves 16 for the header strings in
    // front of it.
    EXPECT_EQ(716, Resource::sm_textStartOffset[0]);
}

TEST_F(ResourceTest, LengthsSkipTheSeparateEntryAndEndAtTheTableEnd) {
    const auto& t = Resource::sm_resourceStartOffset;
    // Resource 116 is followed by the negative value of 117, so its end has to be taken from 118.
    // Using 117 would give a negative length.
    EXPECT_EQ(t[118] - t[116], Resource::getResourceLength(ResourceIDs::RID_SND_FX_STUNT));
    EXPECT_EQ(t[122] - t[121],
              Resource::getResourceLength(ResourceIDs::RID_DAT_FONT_SMALL_HIGHLIGHT));
    EXPECT_EQ(1283, Resource::getResourceLength(ResourceIDs::RID_DAT_LEVELS));
    EXPECT_EQ(1598, Resource::getResourceLength(ResourceIDs::RID_DAT_FONT_LARGE));
    EXPECT_EQ(0, Resource::getResourceLength(-1));
}

TEST_F(ResourceTest, EveryImageDecodesInIndexOrderWithoutReopeningThePack) {
    std::string log;
    logKeptPack(&log);
    for (int32_t id = ResourceIDs::GFX_RESOURCE_START_INDEX; id < ResourceIDs::GRAPHICS_COUNT;
         ++id) {
        auto img = Resource::getImage(id);
        ASSERT_NE(nullptr, img) << id;
        EXPECT_GT(img->getWidth(), 0) << id;
        EXPECT_GT(img->getHeight(), 0) << id;
    }
    EXPECT_EQ(std::string::npos, log.find("close")) << log;
    // Reading the last image leaves the pack at the start of the next resource. The two images
    // below lie before that point and reopen the pack, so they come after the log has been
    // checked.
    EXPECT_EQ(Resource::sm_resourceStartOffset[106], Resource::sm_resourceInputStreamPosition);
    EXPECT_EQ(162, Resource::getImage(ResourceIDs::RID_GFX_MENU_SCROLL)->getWidth());
    EXPECT_EQ(412, Resource::getImage(ResourceIDs::RID_GFX_FONT_LARGE)->getHeight());
}

TEST_F(ResourceTest, ImagesDecodedSideBySideAreThoseOfGetImageInTheirOrder) {
    // The list mixes images with an invalid index and a sound, which have no image, and names the
    // title screen twice. The callback must still run for all six places, in order.
    const std::vector<int32_t> ids{
        ResourceIDs::RID_GFX_TITLE_SCREEN, -1,
        ResourceIDs::RID_GFX_MENU_SCROLL,  ResourceIDs::RID_SND_EMPTY_SOUND,
        ResourceIDs::RID_GFX_FONT_LARGE,   ResourceIDs::RID_GFX_TITLE_SCREEN};
    std::vector<size_t> order;
    std::vector<std::shared_ptr<lcdui::Image>> taken;
    Resource::getImages(ids, [&](size_t i, std::shared_ptr<lcdui::Image> image) {
        order.push_back(i);
        taken.push_back(std::move(image));
    });
    ASSERT_EQ((std::vector<size_t>{0, 1, 2, 3, 4, 5}), order);
    for (size_t i = 0; i < ids.size(); ++i) {
        const auto alone = Resource::getImage(ids[i]);
        // Where getImage() gives null the batch must too. There is nothing to compare then, and
        // the loop moves on.
        ASSERT_EQ(alone == nullptr, taken[i] == nullptr) << ids[i];
        if (!alone) continue;
        const int32_t w = alone->getWidth(), h = alone->getHeight();
        ASSERT_GT(w, 0) << ids[i];
        ASSERT_EQ(w, taken[i]->getWidth()) << ids[i];
        ASSERT_EQ(h, taken[i]->getHeight()) << ids[i];
        std::vector<int32_t> a(size_t(w) * h), b(size_t(w) * h);
        alone->getRGB(a, 0, w, 0, 0, w, h);
        taken[i]->getRGB(b, 0, w, 0, 0, w, h);
        EXPECT_EQ(a, b) << ids[i];
    }
    EXPECT_NE(taken[0], taken[5]) << "each call gives an image of its own";
}

TEST_F(ResourceTest, SoundsAreWholeMp3Streams) {
    for (int32_t id = ResourceIDs::RID_SND_MUSIC_TITLE; id <= ResourceIDs::RID_SND_FX_STUNT; ++id) {
        auto bytes = Resource::getResourceBytes(id);
        ASSERT_TRUE(bytes) << id;
        ASSERT_EQ(size_t(Resource::getResourceLength(id)), bytes->size()) << id;
        const bool id3 = (*bytes)[0] == 'I' && (*bytes)[1] == 'D' && (*bytes)[2] == '3';
        // An MP3 without an ID3 tag starts with a frame header, whose first 11 bits are set: 0xFF,
        // then a byte like 0xFB, where 0xFB & 0xE0 is 0xE0. The casts keep negative byte values
        // from spoiling the comparison.
        const bool sync = uint8_t((*bytes)[0]) == 0xFF && (uint8_t((*bytes)[1]) & 0xE0) == 0xE0;
        EXPECT_TRUE(id3 || sync) << id;
    }
}

// The pack's bytes of a resource, cut straight from the entry.
toolkit::Bytes packBytes(int32_t index) {
    // Works only where both this offset and the next one are real positions. It cannot be used for
    // 116 or 117, because the value at 117 is negative.
    const auto& t = Resource::sm_resourceStartOffset;
    const std::string r0 = toolkittest::ArchiveOverride::builtIn("r0");
    const std::string part = r0.substr(size_t(t[index]), size_t(t[index + 1] - t[index]));
    return toolkit::Bytes(part.begin(), part.end());
}

TEST_F(ResourceTest, ReadingForwardsSkipsAndBackwardsReopens) {
    const auto& t = Resource::sm_resourceStartOffset;
    std::string log;
    // Leaves the pack at t[6], the end of resource 5. From there resource 10 is reached by
    // skipping t[10] - t[6] bytes.
    Resource::getResourceBytes(5);
    logKeptPack(&log);
    EXPECT_EQ(packBytes(10), Resource::getResourceBytes(10));
    EXPECT_EQ("skip " + std::to_string(t[10] - t[6]) + ";", log);
    EXPECT_EQ(t[11], Resource::sm_resourceInputStreamPosition);

    log.clear();
    EXPECT_EQ(packBytes(5), Resource::getResourceBytes(5));
    // Only the close is logged: the skip to resource 5 happens on the newly opened stream, which
    // has no wrapper.
    EXPECT_EQ("close;", log);
    EXPECT_EQ(t[6], Resource::sm_resourceInputStreamPosition);
}

TEST_F(ResourceTest, LevelFileIsTheSeparateEntryAndLeavesThePackToBeReopened) {
    std::string log;
    logKeptPack(&log);
    auto levels = Resource::getResourceBytes(ResourceIDs::RID_DAT_LEVELS);
    ASSERT_TRUE(levels);
    const std::string entry = toolkittest::ArchiveOverride::builtIn("117");
    EXPECT_EQ(toolkit::Bytes(entry.begin(), entry.end()), *levels);
    EXPECT_EQ(1283u, levels->size());
    // Reading the separate entry gives up the kept pack, so the position goes back to the start
    // marker. The next pack resource must still come out right after the reopening.
    EXPECT_EQ(Resource::START_OF_FILE_INDEX, Resource::sm_resourceInputStreamPosition);
    EXPECT_EQ("close;", log);
    EXPECT_EQ(packBytes(118), Resource::getResourceBytes(ResourceIDs::RID_DAT_FONT_LARGE));
}

TEST_F(ResourceTest, StreamsStartAtTheResource) {
    auto table = Resource::getResourceStream(ResourceIDs::RID_DAT_FONT_SMALL);
    ASSERT_NE(nullptr, table);
    EXPECT_EQ(261, table->readShort());
    // Handing out a stream also resets the position, so a later read cannot go on from where the
    // caller has left that stream.
    EXPECT_EQ(Resource::START_OF_FILE_INDEX, Resource::sm_resourceInputStreamPosition);
    auto levels = Resource::getResourceStream(ResourceIDs::RID_DAT_LEVELS);
    ASSERT_NE(nullptr, levels);
    const std::string entry = toolkittest::ArchiveOverride::builtIn("117");
    EXPECT_EQ(uint8_t(entry[0]), levels->readUnsignedByte());
    EXPECT_EQ(nullptr, Resource::getResourceStream(-1));
}

TEST_F(ResourceTest, MissingResourcesGiveNothing) {
    EXPECT_FALSE(Resource::getResourceBytes(ResourceIDs::RID_GFX_BACK));
    EXPECT_EQ(nullptr, Resource::getImage(ResourceIDs::RID_SND_EMPTY_SOUND));
    EXPECT_FALSE(Resource::getText(TextIDs::TID_INVALID));
    EXPECT_FALSE(Resource::getResourceBytes(500)) << "index beyond the table";
    // The bits from 16 upwards choose the pack, so 1 << 16 means resource 0 of r1.
    EXPECT_FALSE(Resource::getResourceBytes(1 << 16)) << "pack r1 does not exist";
}

TEST_F(ResourceTest, EveryTextMatchesItsSource) {
    const auto texts = sourceTexts();
    ASSERT_EQ(175u, texts.size());
    // The map runs through the ids in rising order, so the file is read forwards. After the last
    // text the position is back at the start marker.
    for (const auto& [id, text] : texts) EXPECT_EQ(text, Resource::getText(id)) << id;
    EXPECT_EQ(Resource::START_OF_FILE_INDEX, Resource::sm_languageInputStreamPosition);
    // Backwards and after the last text the file is reopened.
    EXPECT_EQ(u"Enable sounds?", Resource::getText(TextIDs::TID_GEN_SOUND_QUERY));
    // This position is not a byte offset like the pack's: 15 lies well below 716, where the first
    // text starts.
    EXPECT_EQ(15, Resource::sm_languageInputStreamPosition);
    EXPECT_EQ(u"Yes", Resource::getText(TextIDs::TID_GEN_YES));
    EXPECT_EQ(u"No", Resource::getText(TextIDs::TID_GEN_NO));
    EXPECT_FALSE(Resource::getText(175));
}

TEST_F(ResourceTest, ParametersReplaceTheirPlaceholdersOnce) {
    using P = toolkit::TextParams;
    const struct {
        int32_t id;
        P params;
        std::u16string expected;
    } cases[] = {
        {91, {u"5"}, u"Top reputation score for this level is 5."},
        {91, {u"5", u"6"}, u"Top reputation score for this level is %U."},
        {91, {}, u"Top reputation score for this level is %U."},
        {90, {u"1", u"2", u"3", u"4"}, u"Distance: 1\\nStunts: 2\\nLanding: 3\\nTotal score: 4"},
        {90, {u"1"}, u"Distance: %0U\\nStunts: %1U\\nLanding: %2U\\nTotal score: %3U"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.expected, Resource::getText(c.id, &c.params)) << c.id << " " << c.params.size();
    }
}

TEST_F(ResourceTest, LanguagesOfThisBuild) {
    // The list is built once per process; another test may have built it.
    Resource::sm_languageNames.reset();
    Resource::sm_languageCodes.reset();
    EXPECT_EQ(std::vector<std::u16string>{u"English"}, Resource::getLanguageNames());
    EXPECT_EQ(std::vector<std::u16string>{u"en"}, Resource::getLanguageCodes());
    EXPECT_EQ(0, Resource::getLocaleLanguageIndex(u"en_GB"));
    EXPECT_EQ(-1, Resource::getLocaleLanguageIndex(u"de-DE"));
    EXPECT_EQ(-1, Resource::getLocaleLanguageIndex(std::nullopt));
    EXPECT_EQ(-1, Resource::getLocaleLanguageIndex());
    // There is no second language, so this throws. Choosing language 0 afterwards must work again
    // in spite of the failure.
    EXPECT_THROW(Resource::setLanguage(1), base::IOException);
    Resource::setLanguage(0);
    EXPECT_EQ(u"Yes", Resource::getText(TextIDs::TID_GEN_YES));
}

TEST(ResourceRightToLeft, DigitRunsReverseOnlyInArabicTexts) {
    // A run such as #-123 is turned round as a whole, signs included, and becomes 321-#. The Latin
    // text below has no Arabic letters and keeps its digits.
    EXPECT_EQ(u"\u0627 321-# \u0628 54",
              Resource::reverseDigitsInString(u"\u0627 #-123 \u0628 45"));
    EXPECT_EQ(u"a 123", Resource::reverseDigitsInString(u"a 123"));
    EXPECT_TRUE(Resource::isNumberlikeSymbol(u'\u2212'));
    EXPECT_FALSE(Resource::isNumberlikeSymbol(u'+'));
    // replace() changes only the first match.
    EXPECT_EQ(u"b-a-a", Resource::replace(u"a-a-a", u"a", u"b"));
}

}  // namespace
