#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "toolkit/MenuDraw.h"

namespace game {

// The scrapbook's pages: the reputation text first, then the six stunts in
// subpages as tall as fit, and the paging through them.
class Scrapbook {
  public:
    static constexpr int32_t SNAPSHOT_COUNT = 6;
    static constexpr int32_t ENTRY_SPACING = 15;
    static constexpr int32_t PORTFOLIO_Y = 69;
    static constexpr std::array<int32_t, SNAPSHOT_COUNT> SNAPSHOT_DESCRIPTION_TIDS = {75, 76, 77,
                                                                                      78, 79, 80};
    static constexpr int32_t TID_MISSING = 81, TID_MISSING_ICON = 82, TID_REPUTATION = 83;

    // Lays the pages out; rowHeight is the small font's, photoHeight the strip's.
    void build(toolkit::TextPages text, std::array<toolkit::TextRows, SNAPSHOT_COUNT> descriptions,
               toolkit::TextRows missing, int32_t rowHeight, int32_t photoHeight,
               int32_t pageHeight, const std::array<bool, SNAPSHOT_COUNT>& collected);
    // One pass of counted presses; true when an automatic scrapbook closes.
    bool step(int32_t up, int32_t down, bool okArmed, bool automatic);
    void free();

    bool canScrollUp() const { return m_portfolioCanScrollUp; }
    bool canScrollDown() const { return m_portfolioCanScrollDown; }
    // Height of the entry of a kind on a photo subpage, without the spacing.
    int32_t entryHeight(int32_t kind) const;
    // The first kind of the current photo subpage.
    int32_t firstKindOfSubpage() const;

    toolkit::TextPages m_portfolioText;
    std::array<toolkit::TextRows, SNAPSHOT_COUNT> m_snapShotDescriptions;
    toolkit::TextRows m_missingSnapShotDescription;
    std::array<bool, SNAPSHOT_COUNT> m_collected{};
    int32_t m_portfolioPage = 0;
    int32_t m_portfolioSubpage = 0;
    std::array<int32_t, SNAPSHOT_COUNT> m_portfolioSnapShotIndexes{};
    std::array<int32_t, SNAPSHOT_COUNT> m_portfolioSnapShotHeights{};
    int32_t m_portfolioSnapShotPageCount = 0;
    int32_t m_rowHeight = 0;
    int32_t m_photoHeight = 0;
    bool m_portfolioCanScrollUp = false;
    bool m_portfolioCanScrollDown = false;

  private:
    void updateScrolling();
    int32_t lastTextPage() const { return std::max(0, int32_t(m_portfolioText.size()) - 1); }
};

}  // namespace game
