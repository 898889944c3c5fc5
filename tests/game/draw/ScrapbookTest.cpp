#include <gtest/gtest.h>

#include <string>

#include "game/draw/Scrapbook.h"
#include "tests/game/draw/DrawRig.h"
#include "tests/support/GoldenImage.h"
#include "toolkit/Resource.h"

namespace {

using game::Scrapbook;

struct ScrapbookPages : testing::Test {
    ScrapbookPages() {
        const toolkit::TextParams params = {u"Rookie", u"42", u"The town has heard of you."};
        reputation = toolkit::Resource::getText(83, &params).value_or(u"");
    }
    std::u16string reputation;
    drawtest::DrawRig rig;
    Scrapbook& book = rig.frame.scrapbook();
    std::array<bool, 6> collected{true, false, true, false, false, true};
};

TEST_F(ScrapbookPages, PhotoPageMatchesItsBaseline) {
    book.open(reputation, collected, false);
    while (book.m_portfolioPage == 0) book.scrollDown(false);
    rig.menuBackground.updateMenuBackGround(1000, 1000, false);
    rig.flight.model.enterState(game::FlightModel::GAME_STATE_PORTFOLIO);
    EXPECT_TRUE(testsupport::matchesGolden(rig.drawFrame(), "draw-scrapbook-photos"));
}

// Each subpage holds the kinds that fit the area; every kind is on exactly
// one, in order, and no subpage is taller than the area.
TEST_F(ScrapbookPages, SubpagesHoldEveryKindOnceAndFit) {
    book.open(reputation, collected, false);
    ASSERT_GE(book.subpageCount(), 1);
    int32_t next = 0;
    for (int32_t page = 0; page < book.subpageCount(); ++page) {
        int32_t height = 0;
        for (; next <= book.m_portfolioSnapShotIndexes[size_t(page)]; ++next) {
            height += book.entryHeight(next) + Scrapbook::ENTRY_SPACING;
        }
        EXPECT_EQ(book.m_portfolioSnapShotHeights[size_t(page)], height - Scrapbook::ENTRY_SPACING);
        EXPECT_LE(height, book.m_portfolioHeight + Scrapbook::ENTRY_SPACING) << page;
    }
    EXPECT_EQ(next, Scrapbook::SNAPSHOT_COUNT);
    EXPECT_EQ(book.m_portfolioHeight, 600 - 188);
}

// DOWN walks the text pages, then the photo subpages; UP walks back; only
// the automatic scrapbook closes, on DOWN or ACTION at its last subpage.
TEST_F(ScrapbookPages, PagingRunsThroughTextThenPhotos) {
    for (bool automatic : {false, true}) {
        book.open(reputation, collected, automatic);
        EXPECT_FALSE(book.m_portfolioCanScrollUp);
        const int32_t steps = book.textPageCount() - 1 + book.subpageCount();
        for (int32_t s = 0; s < steps; ++s) EXPECT_FALSE(book.scrollDown(true));
        EXPECT_EQ(book.m_portfolioPage, 1);
        EXPECT_EQ(book.m_portfolioSubpage, book.subpageCount() - 1);
        EXPECT_FALSE(book.m_portfolioCanScrollDown);
        EXPECT_FALSE(book.scrollDown(false));
        EXPECT_EQ(book.scrollDown(true), automatic);
        for (int32_t s = 0; s < steps; ++s) book.scrollUp();
        EXPECT_EQ(book.m_portfolioPage, 0);
        EXPECT_EQ(book.m_portfolioSubpage, 0);
        EXPECT_FALSE(book.m_portfolioCanScrollUp);
    }
}

}  // namespace
