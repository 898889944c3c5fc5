/*
 * Lays out and shows a book of two parts: m_portfolioPage 0 holds the text pages and 1 the photo
 * pages, with m_portfolioSubpage counting inside the current part. open splits the texts and
 * groups the photo entries into pages, the scroll methods move the position, and draw reads the
 * result without changing it. Layout and drawing both take an entry's height from entryHeight, so
 * the stored page heights match what is painted.
 */
#include "game/draw/Scrapbook.h"

#include <algorithm>

#include "emulator/profile/lcdui/ClipGuard.h"
#include "emulator/profile/lcdui/Graphics.h"
#include "game/draw/MenuBackground.h"
#include "toolkit/ImageFont.h"
#include "toolkit/MenuDraw.h"
#include "toolkit/Resource.h"
#include "toolkit/ResourceIDs.h"
#include "toolkit/TextIDs.h"

namespace game {

using lcdui::Graphics;
using toolkit::MenuDraw;
using toolkit::ResourceIDs;
using toolkit::text;
using toolkit::TextIDs;

namespace {
int32_t smallFontHeight() {
    return MenuDraw::sm_textFont ? MenuDraw::sm_textFont->getHeight() : 0;
}
}  // namespace

Scrapbook::Scrapbook(int32_t screenWidth, int32_t screenHeight, const GamePictures& pictures,
                     const MenuBackground& menuBackground)
    : m_portfolioHeight(screenHeight - 188),
      m_screenWidth(screenWidth),
      m_screenHeight(screenHeight),
      m_pictures(pictures),
      m_menuBackground(menuBackground) {}

void Scrapbook::open(const std::u16string& reputation,
                     const std::array<bool, SNAPSHOT_COUNT>& collected, bool automatic) {
    freePortfolio();
    // Must be set before the photo pages are laid out below, because entryHeight picks its rows
    // through m_collected.
    m_collected = collected;
    m_automatic = automatic;
    m_portfolioText.clear();
    if (MenuDraw::sm_textFont) {
        toolkit::ImageFont& font = *MenuDraw::sm_textFont;
        // Room for a description beside the photo: the screen less one photo's share of the strip
        // and 88 pixels for frame, gaps and margins.
        const int32_t width =
            m_screenWidth - 88 - m_pictures.width(ResourceIDs::RID_GFX_SNAP) / SNAPSHOT_COUNT;
        for (int32_t kind = 0; kind < SNAPSHOT_COUNT; ++kind) {
            m_snapShotDescriptions[size_t(kind)] = MenuDraw::splitTextIntoRows(
                text(SNAPSHOT_DESCRIPTION_TIDS[size_t(kind)]), width, font);
        }
        m_missingSnapShotDescription =
            MenuDraw::splitTextIntoRows(text(TextIDs::TID_MISSING_SNAPSHOT_TEXT), width, font);
        m_portfolioText =
            MenuDraw::splitTextIntoPages(reputation, m_portfolioHeight, m_screenWidth - 42, font);
    }
    // At least one text page has to exist, even an empty one. scrollUp goes back from the photos
    // to textPageCount() - 1, which would be -1 with no pages.
    if (m_portfolioText.empty()) m_portfolioText.emplace_back();
    m_missingSnapShotIconText = text(TextIDs::TID_MISSING_SNAPSHOT_ICON_TEXT);

    // Photo subpages: a new one starts with the kind that no longer fits.
    m_portfolioSnapShotPageCount = 0;
    int32_t running = 0;
    for (int32_t kind = 0; kind < SNAPSHOT_COUNT; ++kind) {
        const int32_t entry = entryHeight(kind) + ENTRY_SPACING;
        // The first kind opens page one. With a 640 pixel screen the page is 452 high; entries of
        // the least height take 175 + 15 = 190, so two fit (380), a third would reach 570, and the
        // six kinds fill three pages. An entry taller than a page gets a page to itself. The
        // spacing after the last entry counts in this test.
        if (m_portfolioSnapShotPageCount == 0 ||
            (running + entry > m_portfolioHeight && running > 0)) {
            ++m_portfolioSnapShotPageCount;
            running = 0;
        }
        running += entry;
        const size_t page = size_t(m_portfolioSnapShotPageCount - 1);
        // Overwritten for each kind added, so the page ends up with its last kind and its full
        // height without the trailing spacing. In the example the indexes are 1, 3, 5 and each
        // height is 365. A page holds at least one kind, so SNAPSHOT_COUNT slots are enough.
        m_portfolioSnapShotIndexes[page] = kind;
        m_portfolioSnapShotHeights[page] = running - ENTRY_SPACING;
    }
    m_portfolioPage = 0;
    m_portfolioSubpage = 0;
    updateScrolling();
}

// Drops the descriptions and the placeholder texts. The text pages, the page indexes and the
// position stay until open rebuilds them.
void Scrapbook::freePortfolio() {
    for (auto& rows : m_snapShotDescriptions) rows.clear();
    m_missingSnapShotDescription.clear();
    m_missingSnapShotIconText.clear();
}

int32_t Scrapbook::entryHeight(int32_t kind) const {
    const int32_t rows = int32_t(rowsOf(kind).size());
    // The taller of the text with 30 pixels of padding and the photo with 7 pixels of frame. With
    // a 20 pixel font, seven rows need 170 and the photo's 175 wins; eight rows need 190.
    return std::max(rows * smallFontHeight() + 30, PHOTO_HEIGHT + 7);
}

// The reference points into the members, so it must not be kept across open or freePortfolio.
// Kinds not collected share one text.
const std::vector<std::u16string>& Scrapbook::rowsOf(int32_t kind) const {
    return m_collected[size_t(kind)] ? m_snapShotDescriptions[size_t(kind)]
                                     : m_missingSnapShotDescription;
}

// Has to run after every change of position, since the scroll methods trust these flags instead of
// checking the limits themselves. Up stops at the first text page, down at the last photo page.
void Scrapbook::updateScrolling() {
    m_portfolioCanScrollUp = !(m_portfolioPage == 0 && m_portfolioSubpage == 0);
    m_portfolioCanScrollDown =
        !(m_portfolioPage == 1 && m_portfolioSubpage >= m_portfolioSnapShotPageCount - 1);
}

void Scrapbook::scrollUp() {
    if (!m_portfolioCanScrollUp) return;
    // Below zero can happen only on the first photo page, as the flag already stops the first text
    // page. The step then leads to the last text page.
    if (--m_portfolioSubpage < 0) {
        m_portfolioPage = 0;
        m_portfolioSubpage = textPageCount() - 1;
    }
    updateScrolling();
}

bool Scrapbook::scrollDown(bool okArmed) {
    // At the end the position stays put, and the result asks to close the book only if it opened
    // by itself and okArmed is set.
    if (!m_portfolioCanScrollDown) return m_automatic && okArmed;
    ++m_portfolioSubpage;
    if (m_portfolioPage == 0 && m_portfolioSubpage >= textPageCount()) {
        m_portfolioPage = 1;
        m_portfolioSubpage = 0;
    }
    updateScrolling();
    return false;
}

void Scrapbook::draw(Graphics& g) const {
    m_menuBackground.drawMenuBackGround(g);
    MenuDraw::drawWholeScreen(g);
    if (m_portfolioPage == 0) {
        drawTextPage(g);
    } else {
        drawPhotoPage(g);
    }
    const int32_t iconX = m_screenWidth / 2 - ICON_SIZE / 2;
    if (m_portfolioCanScrollUp) MenuDraw::drawScrollUpIcon(g, iconX, 15, true);
    if (m_portfolioCanScrollDown)
        MenuDraw::drawScrollDownIcon(g, iconX, m_screenHeight - 119, false);
}

void Scrapbook::drawTextPage(Graphics& g) const {
    if (!MenuDraw::sm_textFont || m_portfolioSubpage < 0 || m_portfolioSubpage >= textPageCount()) {
        return;
    }
    const auto& rows = m_portfolioText[size_t(m_portfolioSubpage)];
    const int32_t rowHeight = smallFontHeight();
    // Centres the block of rows in the page area: in 452 pixels, ten rows of 20 start 126 below
    // PORTFOLIO_Y.
    int32_t y = PORTFOLIO_Y + (m_portfolioHeight - int32_t(rows.size()) * rowHeight) / 2;
    for (const auto& row : rows) {
        MenuDraw::sm_textFont->drawString(g, row, m_screenWidth / 2, y,
                                          Graphics::HCENTER | Graphics::TOP);
        y += rowHeight;
    }
}

void Scrapbook::drawPhotoPage(Graphics& g) const {
    const int32_t page = m_portfolioSubpage;
    if (page < 0 || page >= m_portfolioSnapShotPageCount) return;
    // Pages store only their last kind, so a page starts one after the last kind of the page
    // before. With indexes 1, 3, 5, page 1 shows kinds 2 and 3.
    const int32_t first = page == 0 ? 0 : m_portfolioSnapShotIndexes[size_t(page - 1)] + 1;
    const int32_t last = m_portfolioSnapShotIndexes[size_t(page)];
    const int32_t stripWidth = m_pictures.width(ResourceIDs::RID_GFX_SNAP);
    // PHOTO_WIDTH stands in when the strip reports no width, so frames and placeholders keep their
    // size.
    const int32_t photoWidth = stripWidth > 0 ? stripWidth / SNAPSHOT_COUNT : PHOTO_WIDTH;
    const int32_t rowHeight = smallFontHeight();
    int32_t top = PORTFOLIO_Y + (m_portfolioHeight - m_portfolioSnapShotHeights[size_t(page)]) / 2;
    for (int32_t kind = first; kind <= last; ++kind) {
        const int32_t height = entryHeight(kind);
        // The white frame with the photo or the placeholder.
        g.setColor(0xFFFFFF);
        g.fillRect(2, top, photoWidth + 7, height);
        const int32_t photoY = top + (height - PHOTO_HEIGHT) / 2;
        if (m_collected[size_t(kind)] && stripWidth > 0) {
            // clipRect can only narrow a clip, so this one is confined to the branch; left in
            // force it would cut off the panel and later entries. The strip is shifted left by
            // whole photos: kind 2 at 153 pixels each is drawn from 6 - 306 = -300, which puts its
            // photo in the window.
            lcdui::ClipGuard keep(g);
            g.clipRect(6, photoY, photoWidth, PHOTO_HEIGHT);
            m_pictures.draw(g, ResourceIDs::RID_GFX_SNAP, 6 - kind * photoWidth, photoY,
                            Graphics::LEFT | Graphics::TOP);
        } else {
            g.setColor(PLACEHOLDER_COLOUR);
            g.fillRect(6, photoY, photoWidth, PHOTO_HEIGHT);
            if (MenuDraw::sm_titleFont) {
                MenuDraw::sm_titleFont->drawString(
                    g, m_missingSnapShotIconText, 6 + photoWidth / 2,
                    photoY + (PHOTO_HEIGHT - MenuDraw::sm_titleFont->getHeight()) / 2,
                    Graphics::HCENTER | Graphics::TOP);
            }
        }
        // The panel with the description beside it.
        const int32_t panelX = photoWidth + 13;
        g.setColor(PANEL_COLOUR);
        // With a 153 pixel photo the white frame ends at 162 and the panel starts at 166, leaving
        // a 4 pixel gap and a 2 pixel margin on the right.
        g.fillRect(panelX, top, m_screenWidth - panelX - 2, height);
        if (MenuDraw::sm_textFont) {
            const auto& rows = rowsOf(kind);
            int32_t y = top + (height - int32_t(rows.size()) * rowHeight) / 2;
            for (const auto& row : rows) {
                MenuDraw::sm_textFont->drawString(g, row, panelX + 15, y,
                                                  Graphics::LEFT | Graphics::TOP);
                y += rowHeight;
            }
        }
        top += height + ENTRY_SPACING;
    }
}

}  // namespace game
