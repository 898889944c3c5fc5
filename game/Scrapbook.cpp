/*
 * Splits the six stunts into subpages by height and moves a cursor of page and subpage through the
 * text and then the photos. build must run first, since it sets the sizes, the collected flags and
 * the last kind and height of each subpage. step moves the cursor one subpage per counted press
 * and has updateScrolling renew the two scroll flags after each move, as the next press is checked
 * against them.
 */
#include "game/Scrapbook.h"

#include <algorithm>

namespace game {

int32_t Scrapbook::entryHeight(int32_t kind) const {
    const auto& rows = m_collected[static_cast<size_t>(kind)]
                           ? m_snapShotDescriptions[static_cast<size_t>(kind)]
                           : m_missingSnapShotDescription;
    return std::max(int32_t(rows.size()) * m_rowHeight + 30, m_photoHeight + 7);
}

void Scrapbook::build(toolkit::TextPages text,
                      std::array<toolkit::TextRows, SNAPSHOT_COUNT> descriptions,
                      toolkit::TextRows missing, int32_t rowHeight, int32_t photoHeight,
                      int32_t pageHeight, const std::array<bool, SNAPSHOT_COUNT>& collected) {
    m_portfolioText = std::move(text);
    // An empty text still gets one page, so page 0 can be shown.
    if (m_portfolioText.empty()) m_portfolioText.emplace_back();
    m_snapShotDescriptions = std::move(descriptions);
    m_missingSnapShotDescription = std::move(missing);
    m_collected = collected;
    m_rowHeight = rowHeight;
    m_photoHeight = photoHeight;
    m_portfolioPage = m_portfolioSubpage = 0;
    // Each subpage takes kinds while they fit; a kind taller than a page
    // still gets a subpage of its own.
    m_portfolioSnapShotPageCount = 0;
    int32_t used = 0;
    for (int32_t kind = 0; kind < SNAPSHOT_COUNT; ++kind) {
        const int32_t h = entryHeight(kind);
        // With entries 87 high, 15 between them and a page of 300, three fit: they end at 87, 189
        // and 291. The fourth would reach 393, so it opens subpage 1, and the last kinds become
        // {2, 5}. The spacing after the last entry is not part of the stored height.
        if (used > 0 && used + h > pageHeight) {
            ++m_portfolioSnapShotPageCount;
            used = 0;
        }
        used += h;
        const auto page = static_cast<size_t>(m_portfolioSnapShotPageCount);
        m_portfolioSnapShotIndexes[page] = kind;
        m_portfolioSnapShotHeights[page] = used;
        used += ENTRY_SPACING;
    }
    ++m_portfolioSnapShotPageCount;
    updateScrolling();
}

int32_t Scrapbook::firstKindOfSubpage() const {
    return m_portfolioSubpage == 0
               ? 0
               : m_portfolioSnapShotIndexes[static_cast<size_t>(m_portfolioSubpage - 1)] + 1;
}

void Scrapbook::updateScrolling() {
    m_portfolioCanScrollUp = !(m_portfolioPage == 0 && m_portfolioSubpage == 0);
    m_portfolioCanScrollDown =
        !(m_portfolioPage == 1 && m_portfolioSubpage == m_portfolioSnapShotPageCount - 1);
}

bool Scrapbook::step(int32_t up, int32_t down, bool okArmed, bool automatic) {
    for (; up > 0; --up) {
        if (!m_portfolioCanScrollUp) break;
        if (--m_portfolioSubpage < 0) {
            if (m_portfolioPage == 1) {
                m_portfolioPage = 0;
                m_portfolioSubpage = lastTextPage();
            } else {
                m_portfolioSubpage = 0;
            }
        }
        updateScrolling();
    }
    for (; down > 0; --down) {
        // On the last subpage a down press closes an automatic scrapbook when OK was armed;
        // otherwise the remaining presses are dropped.
        if (!m_portfolioCanScrollDown) return automatic && okArmed;
        if (m_portfolioPage == 0 && m_portfolioSubpage >= lastTextPage()) {
            m_portfolioPage = 1;
            m_portfolioSubpage = 0;
        } else {
            ++m_portfolioSubpage;
        }
        updateScrolling();
    }
    return false;
}

void Scrapbook::free() {
    m_snapShotDescriptions = {};
    m_missingSnapShotDescription.clear();
}

}  // namespace game
