#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "game/draw/GamePictures.h"
#include "toolkit/TextIDs.h"

namespace lcdui {
class Graphics;
}

namespace game {

class MenuBackground;

// The scrapbook: the career's reputation text in pages, then the six stunt
// photos, collected or missing, in subpages that fit the screen. Every row
// is split when the scrapbook opens, none while it is drawn.
class Scrapbook {
  public:
    static constexpr int32_t SNAPSHOT_COUNT = 6, PORTFOLIO_Y = 69, ENTRY_SPACING = 15,
                             PHOTO_WIDTH = 153, PHOTO_HEIGHT = 168, ICON_SIZE = 54;
    static constexpr std::array<int32_t, SNAPSHOT_COUNT> SNAPSHOT_DESCRIPTION_TIDS = {
        toolkit::TextIDs::TID_LAUNDRY_TEXT, toolkit::TextIDs::TID_VULTURE_TEXT,
        toolkit::TextIDs::TID_OILWELL_TEXT, toolkit::TextIDs::TID_PLANE_TEXT,
        toolkit::TextIDs::TID_TORNADO_TEXT, toolkit::TextIDs::TID_BALLOON_TEXT};
    static constexpr int32_t PLACEHOLDER_COLOUR = 0x969696, PANEL_COLOUR = 0xA6180B;

    Scrapbook(int32_t screenWidth, int32_t screenHeight, const GamePictures& pictures,
              const MenuBackground& menuBackground);

    // Lays the pages out: reputation is the career text with its parameters
    // filled in; automatic when opened by itself after a flight.
    void open(const std::u16string& reputation, const std::array<bool, SNAPSHOT_COUNT>& collected,
              bool automatic);
    void freePortfolio();

    void scrollUp();
    // true when the automatic scrapbook closes (DOWN or ACTION at its end).
    bool scrollDown(bool okArmed);
    void draw(lcdui::Graphics& g) const;

    // Height of a kind's entry without the spacing.
    int32_t entryHeight(int32_t kind) const;
    int32_t subpageCount() const { return m_portfolioSnapShotPageCount; }
    int32_t textPageCount() const { return int32_t(m_portfolioText.size()); }

    std::vector<std::vector<std::u16string>> m_portfolioText;
    std::array<std::vector<std::u16string>, SNAPSHOT_COUNT> m_snapShotDescriptions;
    std::vector<std::u16string> m_missingSnapShotDescription;
    std::u16string m_missingSnapShotIconText;
    int32_t m_portfolioPage = 0, m_portfolioSubpage = 0;
    std::array<int32_t, SNAPSHOT_COUNT> m_portfolioSnapShotIndexes{};
    std::array<int32_t, SNAPSHOT_COUNT> m_portfolioSnapShotHeights{};
    int32_t m_portfolioSnapShotPageCount = 0;
    int32_t m_portfolioHeight;
    bool m_portfolioCanScrollUp = false, m_portfolioCanScrollDown = false;

  private:
    void updateScrolling();
    void drawTextPage(lcdui::Graphics& g) const;
    void drawPhotoPage(lcdui::Graphics& g) const;
    const std::vector<std::u16string>& rowsOf(int32_t kind) const;

    int32_t m_screenWidth, m_screenHeight;
    const GamePictures& m_pictures;
    const MenuBackground& m_menuBackground;
    std::array<bool, SNAPSHOT_COUNT> m_collected{};
    bool m_automatic = false;
};

}  // namespace game
