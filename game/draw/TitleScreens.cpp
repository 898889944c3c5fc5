/*
 * Runs the start sequence as a small state machine: splash, one or more warning screens, title.
 * updateSplashAndTitle moves it on by time or key press and stores the time, and
 * drawSplashAndTitle paints the current screen with a fade worked out from that stored time. The
 * pictures should be loaded before the title is reached, because a missing title picture ends the
 * sequence at once.
 */
#include "game/draw/TitleScreens.h"

#include <algorithm>

#include "emulator/profile/extensions/nokia/DirectGraphics.h"
#include "emulator/profile/extensions/nokia/DirectUtils.h"
#include "emulator/profile/lcdui/Graphics.h"
#include "toolkit/MenuDraw.h"
#include "toolkit/Resource.h"
#include "toolkit/ResourceIDs.h"
#include "toolkit/TextIDs.h"

namespace game {

using lcdui::Graphics;
using toolkit::MenuDraw;
using toolkit::ResourceIDs;
using toolkit::TextIDs;

void TitleScreens::loadSplashAndTitle() {
    m_pictures.load({ResourceIDs::RID_GFX_KELVO_SPLASH_IMAGE, ResourceIDs::RID_GFX_TITLE_SCREEN});
}

void TitleScreens::freeSplashAndTitle() {
    m_pictures.free(ResourceIDs::RID_GFX_KELVO_SPLASH_IMAGE);
    m_pictures.free(ResourceIDs::RID_GFX_TITLE_SCREEN);
}

// Each screen gets its own time window, and the fades are measured from its two ends. Clearing the
// key flag makes one press skip at most one screen, and drops a press made during the splash.
void TitleScreens::startScreen(int32_t screen, int32_t t, int32_t duration) {
    m_currentStartupScreen = screen;
    m_startOfStartupScreenTimer = t;
    m_endOfStartupScreenTimer = t + duration;
    m_keyPressedDuringStartupScreen = false;
}

void TitleScreens::buildWarning() {
    const int32_t width = m_screenWidth - TEXT_MARGIN;
    m_warningTitle.clear();
    m_warningText.clear();
    if (MenuDraw::sm_titleFont) {
        auto rows = MenuDraw::splitTextIntoRows(
            toolkit::Resource::getText(TextIDs::TID_WARNING_TITLE).value_or(u""), width,
            *MenuDraw::sm_titleFont);
        // Only the first row of the title is kept; anything that wraps is not shown.
        if (!rows.empty()) m_warningTitle.push_back(rows.front());
    }
    if (MenuDraw::sm_textFont) {
        const int32_t top = WARNING_TITLE_Y +
                            int32_t(m_warningTitle.size()) * MenuDraw::sm_titleFont->getHeight() +
                            WARNING_GAP;
        // Pages are cut to the height left under the title, with 20 pixels free at the bottom.
        // With no text font there are no pages, and the warning screen shows once without text
        // before the title follows.
        m_warningText = MenuDraw::splitTextIntoPages(
            toolkit::Resource::getText(TextIDs::TID_WARNING_TEXT).value_or(u""),
            m_screenHeight - top - 20, width, *MenuDraw::sm_textFont);
    }
}

bool TitleScreens::updateSplashAndTitle(int32_t, int32_t t) {
    // Stored before any change of screen, so the next draw fades by the same clock that started
    // the screen.
    m_timeOfStartupScreen = t;
    switch (m_currentStartupScreen) {
        // The idle state doubles as the start state. The end of the sequence returns to it, so
        // calling again after a false result plays everything from the splash.
        case NO_STARTUP_SCREEN:
            if (m_hooks.setCursorVisible) m_hooks.setCursorVisible(false);
            startScreen(KELVO_SPLASH_SCREEN, t, SPLASH_TIME);
            return true;
        case KELVO_SPLASH_SCREEN:
            // A key does not shorten the splash.
            if (t > m_endOfStartupScreenTimer) {
                buildWarning();
                m_warningPage = 0;
                startScreen(WARNING_SCREEN, t, FIRST_WARNING_TIME);
            }
            return true;
        case WARNING_SCREEN:
            if (t > m_endOfStartupScreenTimer || m_keyPressedDuringStartupScreen) {
                ++m_warningPage;
                if (m_warningPage >= int32_t(m_warningText.size())) {
                    startScreen(TITLE_SCREEN, t, TITLE_TIME);
                    if (m_hooks.startTitleMusic) m_hooks.startTitleMusic();
                } else {
                    // Starting the same screen again gives the next page a fresh window, and so
                    // its own fade in and out.
                    startScreen(WARNING_SCREEN, t, WARNING_PAGE_TIME);
                }
            }
            return true;
        default:
            // The title stays while its picture is there, its time lasts and no key was pressed.
            // Failing one of these ends the sequence.
            if (m_pictures.get(ResourceIDs::RID_GFX_TITLE_SCREEN) &&
                t <= m_endOfStartupScreenTimer && !m_keyPressedDuringStartupScreen) {
                return true;
            }
            // The menus are driven by the pointer too: the cursor comes back
            // however the sequence ends.
            if (m_hooks.setCursorVisible) m_hooks.setCursorVisible(true);
            m_keyPressedDuringStartupScreen = false;
            m_currentStartupScreen = NO_STARTUP_SCREEN;
            return false;
    }
}

int32_t TitleScreens::fadeAlpha(int32_t t) const {
    const int32_t start = m_startOfStartupScreenTimer, end = m_endOfStartupScreenTimer;
    if (t < start + SPLASH_FADE_DURATION) {
        // 510000 is 255 * 2000, so the value falls in a straight line from 255 at the start: 1000
        // later it is 255000 / 2000 = 127, and after 2000 it is 0. This branch wins if both fades
        // would overlap.
        return std::clamp(((start - t) * 255 + 510000) / SPLASH_FADE_DURATION, 0, 255);
    }
    if (t > end - SPLASH_FADE_DURATION) {
        // The mirror image, rising towards the end: 500 before it gives 382500 / 2000 = 191. The
        // clamp holds 255 when an update comes late.
        return std::clamp(((t - end) * 255 + 510000) / SPLASH_FADE_DURATION, 0, 255);
    }
    return 0;
}

void TitleScreens::drawSplashAndTitle(Graphics& g) const {
    const int32_t w = m_screenWidth, h = m_screenHeight;
    const int32_t centre = Graphics::HCENTER | Graphics::VCENTER;
    g.setClip(0, 0, w, h);
    switch (m_currentStartupScreen) {
        case KELVO_SPLASH_SCREEN:
            g.setColor(0xFFFFFF);
            g.fillRect(0, 0, w, h);
            m_pictures.draw(g, ResourceIDs::RID_GFX_KELVO_SPLASH_IMAGE, w / 2, h / 2, centre);
            break;
        case WARNING_SCREEN: {
            g.setColor(WARNING_BACKGROUND);
            g.fillRect(0, 0, w, h);
            int32_t y = WARNING_TITLE_Y;
            if (MenuDraw::sm_titleFont) {
                for (const auto& row : m_warningTitle) {
                    MenuDraw::sm_titleFont->drawString(g, row, w / 2, y,
                                                       Graphics::HCENTER | Graphics::TOP);
                    y += MenuDraw::sm_titleFont->getHeight();
                }
            }
            // Keeps the text at the top that buildWarning assumed when it sized the pages. Change
            // the gap or the title height in both places, or long pages run off the screen.
            y += WARNING_GAP;
            if (MenuDraw::sm_textFont && m_warningPage >= 0 &&
                m_warningPage < int32_t(m_warningText.size())) {
                for (const auto& row : m_warningText[size_t(m_warningPage)]) {
                    MenuDraw::sm_textFont->drawString(g, row, w / 2, y,
                                                      Graphics::HCENTER | Graphics::TOP);
                    y += MenuDraw::sm_textFont->getHeight();
                }
            }
            break;
        }
        case TITLE_SCREEN:
            g.setColor(TITLE_BACKGROUND);
            g.fillRect(0, 0, w, h);
            m_pictures.draw(g, ResourceIDs::RID_GFX_TITLE_SCREEN, w / 2, h / 2, centre);
            break;
        default:
            // With no screen running nothing is painted, though the clip has already been set to
            // the full screen.
            return;
    }
    const int32_t alpha = fadeAlpha(m_timeOfStartupScreen);
    if (alpha == 0) return;
    // A translucent fill over the screen, no full-screen picture.
    const uint32_t base = m_currentStartupScreen == KELVO_SPLASH_SCREEN ? 0xFFFFFFu : 0u;
    auto direct = extensions::nokia::DirectUtils::getDirectGraphics(g);
    // The alpha goes into the top byte over the base colour: 127 gives 0x7FFFFFFF on the splash,
    // which fades through white, and 0x7F000000 on the other screens, which fade through black.
    direct->setARGBColor(int32_t(uint32_t(alpha) << 24 | base));
    g.fillRect(0, 0, w, h);
}

}  // namespace game
