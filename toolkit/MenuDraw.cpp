/*
 * Keeps one menu screen at a time in the sm_ members (a selection list, a text page or a text box)
 * and paints it. initialize loads the fonts and pictures. A set call then resets the state and
 * lays out the screen, and setItem or setText fills it, because both measure against the area that
 * call has set. Setters raise DataStorage::sm_menuUpdated, and doDraw picks a painter by sm_state
 * and lowers the flag unless a title of several rows is scrolling. Painting also writes state:
 * drawSelectionScreen records scroll flags and item positions, which getPointerEvent uses to turn
 * a touch into an item index or a scroll event.
 */
#include "toolkit/MenuDraw.h"

#include <algorithm>
#include <optional>

#include "base/Clock.h"
#include "base/Errors.h"
#include "base/Text.h"
#include "emulator/core/DebugOutput.h"
#include "emulator/profile/lcdui/ClipGuard.h"
#include "emulator/profile/lcdui/Font.h"
#include "emulator/profile/lcdui/Graphics.h"
#include "emulator/profile/lcdui/Image.h"
#include "toolkit/DataStorage.h"
#include "toolkit/GameMIDlet.h"
#include "toolkit/Resource.h"
#include "toolkit/ResourceIDs.h"

namespace toolkit {

namespace {

using lcdui::Graphics;

// Distance of the title from the screen edge in pixels, on the left or, for right-to-left text, on
// the right. The larger value applies when a title icon stands in front of it.
constexpr int32_t TITLE_INSET = 25;
constexpr int32_t TITLE_ICON_INSET = 74;
constexpr int32_t ICON_COLUMN = 24;
constexpr int32_t LABEL_COLUMN = 48;
// Timing of a title with several rows: in each step a row stands still for the hold time and
// slides for the move time. The step has to equal hold plus move (1000 + 500 = 1500), or the slide
// would jump or stop short of a full bar height.
constexpr int32_t ROW_HOLD_MS = 1000;
constexpr int32_t ROW_STEP_MS = 1500;
constexpr int32_t ROW_MOVE_MS = 500;
constexpr std::u16string_view IMAGE_TAG = u"img=";

bool inGame() {
    return DataStorage::sm_currentMode == DataStorage::GAME_MODE;
}

// A missing picture counts as size 0, so layout code can measure optional icons without testing
// them first.
int32_t height(const ImagePtr& image) {
    return image ? image->getHeight() : 0;
}
int32_t width(const ImagePtr& image) {
    return image ? image->getWidth() : 0;
}

// Index of an inline image row ("img=" + n), or -1.
int32_t imageRow(const std::u16string& row) {
    // rfind with position 0 matches at the start of the row and nowhere else, so this is a prefix
    // test that doesn't search the whole row.
    if (row.rfind(IMAGE_TAG, 0) != 0) return -1;
    try {
        return base::parseInt(std::u16string_view(row).substr(IMAGE_TAG.size()));
    } catch (const base::Exception&) {
        // A row that begins with the tag but has no number after it is treated as ordinary text.
        return -1;
    }
}

// Pieces a row may be made of: a break may come before a space, or after a
// "." followed by something other than "." and space.
std::vector<std::u16string> pieces(const std::u16string& segment) {
    std::vector<std::u16string> out;
    size_t start = 0;
    for (size_t i = 0; i < segment.size(); ++i) {
        // The space stays at the head of the piece that follows it, so the pieces joined together
        // give back the segment exactly: "one two" becomes "one" and " two", and "a.b" becomes
        // "a." and "b". Requiring i > start keeps empty pieces out.
        const bool beforeSpace = i > start && segment[i] == u' ';
        const bool afterDot =
            i > start && segment[i - 1] == u'.' && segment[i] != u'.' && segment[i] != u' ';
        if (beforeSpace || afterDot) {
            out.push_back(segment.substr(start, i - start));
            start = i;
        }
    }
    out.push_back(segment.substr(start));
    return out;
}

// Fills rows greedily, piece by piece, and appends them to rows. It adds at least one row even for
// an empty segment, which is how blank lines survive: an empty stretch between two line breaks
// becomes one empty row with the full font height.
void wrap(const std::u16string& segment, int32_t width, ImageFont& font, TextRows& rows) {
    std::u16string row;
    for (std::u16string piece : pieces(segment)) {
        if (font.stringWidth(row + piece) <= width) {
            row += piece;
            continue;
        }
        // The piece doesn't fit, so the current row is finished. The space that led the piece has
        // served as the break and is dropped, otherwise the new row would start indented.
        if (!row.empty()) {
            rows.push_back(row);
            row.clear();
            if (!piece.empty() && piece[0] == u' ') piece.erase(0, 1);
        }
        // A piece wider than the row is cut at the last character that fits.
        while (piece.size() > 1 && font.stringWidth(piece) > width) {
            // Starting at one character guarantees progress even when a single character is wider
            // than the row. If four characters fit, "abcdefghij" gives the rows "abcd" and "efgh",
            // and "ij" stays as the start of a row that later pieces may join.
            size_t fit = 1;
            while (fit < piece.size() && font.substringWidth(piece, 0, int32_t(fit + 1)) <= width)
                ++fit;
            rows.push_back(piece.substr(0, fit));
            piece.erase(0, fit);
        }
        row = piece;
    }
    rows.push_back(row);
}

}  // namespace

bool MenuDraw::rightToLeft() {
    return DataStorage::sm_setTable[DataStorage::TEXT_ALIGNMENT] == DataStorage::ALIGNMENT_RIGHT;
}

namespace {

// The font of a strip already decoded and its glyph table.
std::shared_ptr<ImageFont> imageFontOf(ImagePtr strip, int32_t glyphResource) {
    // An empty picture is reported by the resource code itself.
    if (strip && !strip->image) {
        // A strip object without a picture inside is handled like no strip at all, so the font
        // falls back to the handset font.
        core::DebugOutput::println(std::string_view("--- Image is null!!!"));
        strip = nullptr;
    }
    // The font gets a plain pointer to the stream, which is closed and freed here, so the
    // constructor has to finish reading the glyphs before it returns. A glyph resource of -1 means
    // there is no table.
    std::unique_ptr<DataInputStream> table;
    if (glyphResource != -1) table = Resource::getResourceStream(glyphResource);
    auto fallback = lcdui::Font::getFont(lcdui::Font::FACE_PROPORTIONAL, lcdui::Font::STYLE_BOLD,
                                         lcdui::Font::SIZE_LARGE);
    auto font =
        std::make_shared<ImageFont>(strip, table.get(), fallback, 0, ImageFont::BORDER_DISABLED);
    if (table) table->close();
    return font;
}

}  // namespace

// An image resource of -1 asks for a font without a strip, which draws with the bold proportional
// handset font chosen in imageFontOf.
std::shared_ptr<ImageFont> MenuDraw::getImageFont(int32_t imageResource, int32_t glyphResource) {
    return imageFontOf(imageResource != -1 ? Resource::getImage(imageResource) : nullptr,
                       glyphResource);
}

void MenuDraw::initialize(const std::array<int32_t, 9>& colors) {
    sm_colors = colors;
    // The four font strips, the text box's borders and the scroll icons,
    // decoded side by side and taken in this order.
    using R = ResourceIDs;
    // Ties each font member to its strip and glyph table, so the callback below can fill the right
    // member from a position alone.
    struct FontResources {
        std::shared_ptr<ImageFont>* font;
        int32_t strip, glyphs;
    };
    const std::array<FontResources, 4> fonts{{
        {&sm_titleFont, R::RID_GFX_FONT_LARGE, R::RID_DAT_FONT_LARGE},
        {&sm_textFont, R::RID_GFX_FONT_SMALL, R::RID_DAT_FONT_SMALL},
        {&sm_dimTextFont, R::RID_GFX_FONT_SMALL_DIM, R::RID_DAT_FONT_SMALL_DIM},
        {&sm_highlightTextFont, R::RID_GFX_FONT_SMALL_HIGHLIGHT, R::RID_DAT_FONT_SMALL_HIGHLIGHT},
    }};
    const size_t borders = sm_textBoxBorderImages.size();
    // The order of this list is the contract with the callback: font strips first, then border
    // pieces, then the scroll icons. With eight border pieces, positions 0 to 3 are fonts, 4 to 11
    // borders and 12 the icons. The border ids are counted up from the first one, so those
    // resources must be numbered consecutively in the order drawBorder expects.
    std::vector<int32_t> ids;
    ids.reserve(fonts.size() + borders + 1);
    for (const FontResources& f : fonts) ids.push_back(f.strip);
    for (size_t i = 0; i < borders; ++i)
        ids.push_back(R::RID_GFX_TEXT_BOX_BORDER_CTL + static_cast<int32_t>(i));
    ids.push_back(R::RID_GFX_MENU_SCROLL);
    // The callback holds references to the local arrays, so it must not be kept or run after this
    // method returns.
    Resource::getImages(ids, [&](size_t at, ImagePtr image) {
        if (at < fonts.size()) {
            *fonts[at].font = imageFontOf(std::move(image), fonts[at].glyphs);
        } else if (at < fonts.size() + borders) {
            sm_textBoxBorderImages[at - fonts.size()] = std::move(image);
        } else {
            sm_scrollIcons = std::move(image);
        }
    });
    sm_softkeyLabelAreaHeight = 50;
}

// Puts the screen state back to empty. In the area and colour members -1 stands for "not given":
// setScreenData replaces an unset width or height, and textColor replaces an unset colour.
void MenuDraw::clearData() {
    sm_state = MENU_STATE_NONE;
    sm_screenTitle.clear();
    sm_screenIcon = nullptr;
    sm_itemIcon.clear();
    sm_itemLabel.clear();
    sm_itemState.clear();
    sm_itemPosition.clear();
    sm_text.clear();
    sm_inTextImages.clear();
    sm_itemCount = 0;
    sm_selectedItem = 0;
    sm_highestItemIcon = 0;
    sm_widestItemIcon = 0;
    sm_firstItemInSelectionMenu = 0;
    sm_currentPage = 0;
    sm_itemAreaLeftX = sm_itemAreaTopY = sm_itemAreaWidth = sm_itemAreaHeight = -1;
    sm_rowLength = sm_titleBarTopY = sm_titleBarHeight = sm_transparency = -1;
    sm_textBoxColor = {-1, -1, -1};
    sm_needsPaging = sm_lastPage = false;
    sm_possibleToScrollUpInSelectionMenu = sm_possibleToScrollDownInSelectionMenu = false;
    // Outside game mode the flag and the other sm_game members are left alone, so opening a menu
    // screen doesn't lose what was recorded about the game's text box.
    if (inGame()) sm_gameTextBoxVisible = false;
}

void MenuDraw::removeScreen() {
    clearData();
    DataStorage::sm_menuUpdated = true;
}

// Finishes the layout after beginScreen. The steps depend on each other: the title bar's height
// comes from the icon, the item area is pushed below the bar, and a height of -1 is then worked
// out from that new top. On a 320 pixel high screen with no icon and no given top, the bar takes
// 50 and the softkey labels 50, which leaves 220.
void MenuDraw::setScreenData(ImagePtr icon, const std::optional<std::u16string>& title, int32_t) {
    sm_screenIcon = std::move(icon);
    if (!title) {
        // No title at all means the icon has the top of the screen to itself; an empty title
        // string, by contrast, keeps the normal title bar layout.
        sm_screenTitle = {u""};
        sm_fullScreenIcon = true;
    } else {
        sm_fullScreenIcon = false;
        const int32_t inset = sm_screenIcon ? TITLE_ICON_INSET : TITLE_INSET;
        sm_screenTitle = sm_titleFont
                             ? splitTextIntoRows(*title, sm_screenWidth - inset, *sm_titleFont)
                             : TextRows{*title};
    }
    sm_titleBarTopY = 0;
    sm_titleBarHeight = std::max(50, height(sm_screenIcon) + 2);
    sm_itemAreaTopY = std::max(sm_itemAreaTopY, sm_titleBarTopY + sm_titleBarHeight);
    if (sm_itemAreaWidth == -1) {
        sm_itemAreaWidth = sm_screenWidth;
        sm_itemAreaWidth = std::min(sm_itemAreaWidth, sm_screenWidth - sm_itemAreaLeftX);
    }
    if (sm_itemAreaHeight == -1) {
        sm_itemAreaHeight = sm_screenHeight;
        sm_itemAreaHeight = std::min(sm_itemAreaHeight,
                                     sm_screenHeight - sm_softkeyLabelAreaHeight - sm_itemAreaTopY);
    }
    DataStorage::sm_menuUpdated = true;
}

// Common start of the set calls. Clearing comes first because clearData would otherwise wipe the
// state, alignment and area assigned here.
void MenuDraw::beginScreen(int32_t state, int32_t align, int32_t x, int32_t y, int32_t width,
                           int32_t height) {
    clearData();
    sm_state = state;
    sm_align = align;
    sm_itemAreaLeftX = x;
    sm_itemAreaTopY = y;
    sm_itemAreaWidth = width;
    sm_itemAreaHeight = height;
}

void MenuDraw::setSelectionScreen(int32_t itemCount, ImagePtr icon,
                                  const std::optional<std::u16string>& title, int32_t align,
                                  int32_t x, int32_t y, int32_t width, int32_t height, int32_t) {
    beginScreen(MENU_STATE_SELECTION_SCREEN, align, x, y, width, height);
    // The slots are made ahead, but sm_itemCount stays 0 until setItem fills them, so items that
    // haven't been set are neither drawn nor hit by a touch. A negative count is taken as 0.
    const size_t n = size_t(std::max(0, itemCount));
    sm_itemIcon.assign(n, nullptr);
    sm_itemLabel.assign(n, {});
    sm_itemState.assign(n, 0);
    sm_itemPosition.assign(n, 0);
    setScreenData(std::move(icon), title);
    sm_firstDrawnTime = 0;
    sm_firstItemInSelectionMenu = 0;
}

void MenuDraw::setItem(int32_t index, ImagePtr icon, const std::u16string& label, int32_t state) {
    // Items belong to the selection screen alone; a call in another state, or with a negative
    // index, changes nothing.
    if (sm_state != MENU_STATE_SELECTION_SCREEN || index < 0) return;
    if (index + 1 > sm_itemCount) sm_itemCount += 1;
    const size_t need = size_t(std::max(index, sm_itemCount - 1)) + 1;
    if (sm_itemLabel.size() < need) {
        sm_itemIcon.resize(need);
        sm_itemLabel.resize(need);
        sm_itemState.resize(need, 0);
        sm_itemPosition.resize(need, 0);
    }
    // The icon has to be measured before it is moved into its slot below, since the moved-from
    // pointer would give size 0.
    sm_highestItemIcon = std::max(sm_highestItemIcon, height(icon));
    sm_widestItemIcon = std::max(sm_widestItemIcon, width(icon));
    const size_t i = size_t(index);
    sm_itemIcon[i] = std::move(icon);
    // Labels start 48 pixels plus the widest icon from the edge, and the other 24 keep the far
    // side free. With an area 240 wide and an icon 20 wide, the row width is 148, running from 68
    // to 216.
    const int32_t rowWidth = sm_itemAreaWidth - 72 - sm_widestItemIcon;
    sm_itemLabel[i] =
        sm_textFont ? splitTextIntoRows(label, rowWidth, *sm_textFont) : TextRows{label};
    sm_itemState[i] = state;
    DataStorage::sm_menuUpdated = true;
}

void MenuDraw::setTextScreen(ImagePtr icon, const std::optional<std::u16string>& title,
                             int32_t align, int32_t x, int32_t y, int32_t width, int32_t height,
                             int32_t) {
    beginScreen(MENU_STATE_TEXT_SCREEN, align, x, y, width, height);
    sm_transparency = 255;
    setScreenData(std::move(icon), title);
    // Leaves 48 pixels on each side, the inset drawTextArea uses for this screen. It must follow
    // setScreenData, which may only then have replaced a width of -1 with a real one.
    sm_rowLength = sm_itemAreaWidth - 96;
}

void MenuDraw::setTextBox(int32_t x, int32_t y, int32_t width, int32_t height, int32_t transparency,
                          int32_t align, const int32_t* colors) {
    beginScreen(MENU_STATE_TEXT_BOX, align, x, y, std::min(width, sm_screenWidth - x),
                std::min(height, sm_screenHeight - y));
    sm_transparency = transparency;
    sm_rowLength = width - 48;
    // Reads exactly three values when a pointer is given. Without one the entries keep the -1 that
    // beginScreen left there, and the general colour scheme is used. Copying before beginScreen
    // would lose the colours.
    if (colors) std::copy(colors, colors + 3, sm_textBoxColor.begin());
    // In game mode a second copy of the box is kept, with the size already cut to the screen, so
    // that it outlasts the next clearData call.
    if (inGame()) {
        sm_gameXPosition = x;
        sm_gameYPosition = y;
        sm_gameWidth = sm_itemAreaWidth;
        sm_gameHeight = sm_itemAreaHeight;
        sm_gameTransparency = transparency;
        sm_gameTextAlign = align;
        sm_gameTextColor = sm_textBoxColor;
        sm_gameTextBoxVisible = true;
    }
    DataStorage::sm_menuUpdated = true;
}

// Splits the text by the current area height and row length, so the text screen or text box must
// be set up first. Without a text font nothing can be measured, and the text becomes one page with
// one row.
void MenuDraw::setText(const std::u16string& text) {
    if (sm_textFont)
        sm_text = splitTextIntoPages(text, sm_itemAreaHeight - 156, sm_rowLength, *sm_textFont);
    else
        sm_text = {TextRows{text}};
    sm_maxLinesPerPage = 0;
    for (const TextRows& page : sm_text)
        sm_maxLinesPerPage = std::max(sm_maxLinesPerPage, int32_t(page.size()));
    sm_currentPage = 0;
    sm_lastPage = sm_text.size() <= 1;
    sm_needsPaging = sm_text.size() > 1;
    if (inGame()) sm_gameText = text;
    DataStorage::sm_menuUpdated = true;
}

void MenuDraw::updateMenuScreen(int32_t direction) {
    if (sm_needsPaging && !sm_text.empty()) {
        // The page stops at either end instead of wrapping round: with three pages, direction 1 on
        // page 2 stays on page 2. Text that fits on one page skips this, and just the selection is
        // taken over.
        sm_currentPage = std::clamp(sm_currentPage + direction, 0, int32_t(sm_text.size()) - 1);
        sm_lastPage = sm_currentPage == int32_t(sm_text.size()) - 1;
    }
    DataStorage::sm_menuUpdated = true;
    sm_selectedItem = DataStorage::sm_selectedItem;
}

// Puts a split title back into one string. wrap removed the space at each break between words, so
// one is added between rows.
std::u16string MenuDraw::getScreenTitle() {
    std::u16string out;
    for (size_t i = 0; i < sm_screenTitle.size(); ++i) out += (i ? u" " : u"") + sm_screenTitle[i];
    return out;
}

// Cuts text at the two-character marks backslash n (new row) and backslash p (new page), wraps
// each stretch to the width, and opens a page whenever the next row would pass pageHeight. A
// pageHeight of -1 switches paging off, and both marks then just end the row. The result has at
// least one page. Pictures named in the text are loaded on the way and appended to
// sm_inTextImages.
TextPages MenuDraw::splitTextIntoPages(const std::u16string& text, int32_t pageHeight,
                                       int32_t width, ImageFont& font) {
    TextPages pages(1);
    int32_t pageUsed = 0;
    size_t at = 0;
    while (true) {
        const size_t line = text.find(u"\\n", at);
        const size_t page = text.find(u"\\p", at);
        // npos is the largest size_t value, so the minimum is the nearer of the two marks, or npos
        // when neither is left.
        const size_t end = std::min(line, page);
        TextRows rows;
        wrap(text.substr(at, end == std::u16string::npos ? std::u16string::npos : end - at), width,
             font, rows);
        for (std::u16string& row : rows) {
            int32_t rowHeight = font.getHeight();
            // The row is replaced by a tag holding the picture's position in sm_inTextImages,
            // which drawTextArea reads back through imageRow: "img=12" becomes "img=0" for the
            // first picture. The entry is added even if the picture is null, so that later
            // positions still match, and such a row has height 0.
            const size_t tag = row.find(IMAGE_TAG);
            if (tag != std::u16string::npos) {
                int32_t id = -1;
                try {
                    id = base::parseInt(std::u16string_view(row).substr(tag + IMAGE_TAG.size()));
                } catch (const base::Exception&) {
                }
                ImagePtr image = Resource::getImage(id);
                row = std::u16string(IMAGE_TAG) + base::toU16(int64_t(sm_inTextImages.size()));
                sm_inTextImages.push_back(image);
                rowHeight = height(image);
            }
            // A row higher than the page is still placed on an empty page, since opening another
            // one would not help. With a page height of 100 and rows of 30, three rows take 90 and
            // the fourth starts a new page.
            if (pageHeight != -1 && !pages.back().empty() && pageUsed + rowHeight > pageHeight) {
                pages.emplace_back();
                pageUsed = 0;
            }
            pages.back().push_back(row);
            pageUsed += rowHeight;
        }
        if (end == std::u16string::npos) break;
        if (end == page && end != line && pageHeight != -1) {
            pages.emplace_back();
            pageUsed = 0;
        }
        // Both marks are two characters long, so this skips the whole mark.
        at = end + 2;
    }
    if (pages.size() > 1 && pages.back().empty()) pages.pop_back();
    return pages;
}

// With paging off all rows land on the first page, and that page always exists, so index 0 is
// valid even for empty text.
TextRows MenuDraw::splitTextIntoRows(const std::u16string& text, int32_t width, ImageFont& font) {
    return splitTextIntoPages(text, -1, width, font)[0];
}

void MenuDraw::doDraw(Graphics& g) {
    switch (sm_state) {
        case MENU_STATE_SELECTION_SCREEN:
            drawSelectionScreen(g);
            break;
        case MENU_STATE_TEXT_SCREEN:
            drawTextScreen(g);
            break;
        case MENU_STATE_TEXT_BOX:
            drawTextBox(g);
            break;
        default:
            break;
    }
    // The title animation needs every frame.
    if (!(sm_screenTitle.size() > 1 && !sm_fullScreenIcon)) DataStorage::sm_menuUpdated = false;
}

// Raises the flag first, because the painters skip most of their work while it is down.
void MenuDraw::drawWholeScreen(Graphics& g) {
    DataStorage::sm_menuUpdated = true;
    doDraw(g);
}

void MenuDraw::drawTextScreen(Graphics& g) {
    // This has to run before the text: for the sound question it moves sm_itemAreaTopY, and
    // drawTextArea places its rows from that value.
    drawBasics(g);
    if (DataStorage::sm_menuUpdated) drawTextArea(g, false);
}

void MenuDraw::drawTitle(Graphics& g, int32_t x, int32_t anchor) {
    if (!sm_titleFont || sm_screenTitle.empty()) return;
    const int32_t barTop = sm_titleBarTopY, barHeight = sm_titleBarHeight;
    const int32_t y = barTop + (barHeight - sm_titleFont->getHeight()) / 2;
    g.setColor(sm_colors[TITLE_TEXT_COLOR_INDEX]);
    const int32_t rows = int32_t(sm_screenTitle.size());
    if (rows == 1) {
        // A single row doesn't move, so it is painted just when the screen needs redrawing;
        // several rows go on to the animation and are painted on every call.
        if (DataStorage::sm_menuUpdated)
            sm_titleFont->drawString(g, sm_screenTitle[0], x, y, anchor);
        return;
    }
    const int64_t now = base::currentTimeMillis();
    // Zero means the clock hasn't started; the first frame drawn sets it, so the animation begins
    // with row 0 standing still.
    if (sm_firstDrawnTime == 0) sm_firstDrawnTime = now;
    // The cycle has one step per row plus one extra move in which the first row comes back. Two
    // rows give 2 * 1500 + 500 = 3500 ms. At t = 1250, i is 0 and p is 1250, so in a bar 50 high
    // the shift is 250 * 50 / 500 = 25: row 0 is half out and row 1 half in.
    const int32_t t = int32_t((now - sm_firstDrawnTime) % (rows * ROW_STEP_MS + ROW_MOVE_MS));
    const int32_t i = t / ROW_STEP_MS, p = t % ROW_STEP_MS;
    const lcdui::ClipGuard keepClip(g);
    g.setClip(0, barTop, sm_screenWidth, barHeight);
    if (i < rows) {
        const int32_t shift = p < ROW_HOLD_MS ? 0 : (p - ROW_HOLD_MS) * barHeight / ROW_MOVE_MS;
        sm_titleFont->drawString(g, sm_screenTitle[size_t(i)], x, y - shift, anchor);
        if (shift > 0 && i + 1 < rows)
            sm_titleFont->drawString(g, sm_screenTitle[size_t(i + 1)], x, y - shift + barHeight,
                                     anchor);
    } else {
        // The extra move at the end of the cycle: the last row has already slid out, and row 0
        // rises from below. At t = 3250 with two rows and a bar of 50, it stands 25 pixels below
        // its resting place, and it arrives just as the cycle restarts.
        const int32_t shift = p * barHeight / ROW_MOVE_MS;
        sm_titleFont->drawString(g, sm_screenTitle[0], x, y + barHeight - shift, anchor);
    }
}

bool MenuDraw::soundQuestionUp() {
    const GameMIDlet* app = GameMIDlet::getGameMidlet();
    // Without a midlet there is no start-up question. A true result therefore also means the
    // midlet exists, and drawBasics relies on this when it calls it without a test.
    if (!app) return false;
    const int32_t screen = app->currentStartUpScreen();
    return screen == GameMIDlet::MULTI_LANG_QUERY_SCREEN ||
           screen == GameMIDlet::SOUND_QUERY_SCREEN;
}

void MenuDraw::drawBasics(Graphics& g) {
    if (soundQuestionUp()) {
        if (!DataStorage::sm_menuUpdated) return;
        g.setColor(0xFFFFFF);
        g.fillRect(0, 0, sm_screenWidth, sm_screenHeight);
        if (GameMIDlet::getGameMidlet()->currentStartUpScreen() == GameMIDlet::SOUND_QUERY_SCREEN &&
            sm_screenIcon) {
            // The page index is clamped against size - 1, which would be -1 for empty text, so
            // that case is settled first with 0 rows.
            const int32_t rows =
                sm_text.empty()
                    ? 0
                    : int32_t(sm_text[size_t(std::clamp<int32_t>(sm_currentPage, 0,
                                                                 int32_t(sm_text.size()) - 1))]
                                  .size());
            const int32_t fontHeight = sm_textFont ? sm_textFont->getHeight() : 0;
            // This is the icon's centre, raised by half the height of the text so that icon and
            // text sit together in the middle. On a screen 320 high with 50 for the softkeys, two
            // rows of 20 give 135 - 20 = 115.
            const int32_t y =
                (sm_screenHeight - sm_softkeyLabelAreaHeight) / 2 - fontHeight * rows / 2;
            g.drawImage(sm_screenIcon, sm_screenWidth / 2, y,
                        Graphics::HCENTER | Graphics::VCENTER);
            sm_itemAreaTopY = y + sm_screenIcon->getHeight() / 2 - SOUND_QUESTION_TEXT_LIFT;
        }
        return;
    }
    const bool rtl = rightToLeft();
    const bool redraw = DataStorage::sm_menuUpdated;
    const bool animating = sm_screenTitle.size() > 1;
    int32_t x = rtl ? sm_screenWidth - TITLE_INSET : TITLE_INSET;
    const int32_t iconY = sm_titleBarTopY + 1;
    if (sm_fullScreenIcon) {
        if (redraw && sm_screenIcon) {
            g.setColor(sm_colors[TITLE_BACKGROUND_COLOR_INDEX]);
            g.drawImage(sm_screenIcon, sm_screenWidth / 2, iconY,
                        Graphics::HCENTER | Graphics::TOP);
        }
        return;
    }
    // While the title scrolls, the icon is painted again on every frame too. On frames that skip
    // this block x keeps the smaller inset, which has no effect because drawTitle paints nothing
    // then.
    if (sm_screenIcon && (redraw || animating)) {
        g.setColor(sm_colors[TITLE_BACKGROUND_COLOR_INDEX]);
        if (rtl)
            g.drawImage(sm_screenIcon, sm_screenWidth - 1, iconY, Graphics::RIGHT | Graphics::TOP);
        else
            g.drawImage(sm_screenIcon, 1, iconY, Graphics::LEFT | Graphics::TOP);
        x = rtl ? sm_screenWidth - TITLE_ICON_INSET : TITLE_ICON_INSET;
    }
    int32_t anchor = (rtl ? Graphics::RIGHT : Graphics::LEFT) | Graphics::TOP;
    // Centring applies without an icon only; beside an icon the title keeps its place next to it.
    if (!sm_screenIcon && sm_align == ALIGN_CENTER) {
        x = sm_screenWidth / 2;
        anchor = Graphics::HCENTER | Graphics::TOP;
    }
    drawTitle(g, x, anchor);
}

void MenuDraw::drawSelectionScreen(Graphics& g) {
    drawBasics(g);
    // The title above may be animating, so it is handled before this test; the list itself waits
    // for the update flag.
    if (!DataStorage::sm_menuUpdated || !sm_textFont) return;
    const bool rtl = rightToLeft();
    const int32_t fontHeight = sm_textFont->getHeight();
    // Height of an item with a one-row label, large enough for the highest icon plus a 2 pixel
    // gap.
    const int32_t h = std::max(sm_highestItemIcon + 2, fontHeight);
    const int32_t left = sm_itemAreaLeftX, right = sm_itemAreaLeftX + sm_itemAreaWidth;
    const int32_t centre = left + sm_itemAreaWidth / 2;
    int32_t labelX =
        rtl ? right - LABEL_COLUMN - sm_widestItemIcon : left + sm_widestItemIcon + LABEL_COLUMN;
    int32_t labelAnchor = (rtl ? Graphics::RIGHT : Graphics::LEFT) | Graphics::TOP;
    if (sm_align == ALIGN_CENTER) {
        labelX = centre;
        labelAnchor = Graphics::HCENTER | Graphics::TOP;
    }
    const int32_t iconX = rtl ? right - ICON_COLUMN : left + ICON_COLUMN;

    int32_t listTop = sm_itemAreaTopY, listBottom = sm_itemAreaTopY + sm_itemAreaHeight;
    // When the items can't all fit, a strip at the top and bottom is kept free for the scroll
    // icons. sm_needsPaging also tells getPointerEvent that these strips exist, so touches are
    // judged by the last painted layout.
    if (h > 0 && sm_itemAreaHeight / h < sm_itemCount) {
        listTop += SCROLL_ZONE;
        listBottom -= SCROLL_ZONE;
        sm_needsPaging = true;
    }
    const int32_t visibleRows = h > 0 ? (listBottom - listTop) / h : 0;
    // Each further label row adds one font height: with h = 26 and a font of 20, a label of two
    // rows takes 46.
    auto itemHeight = [&](int32_t i) {
        return h + fontHeight * (int32_t(sm_itemLabel[size_t(i)].size()) - 1);
    };
    const int32_t count = std::min(sm_itemCount, int32_t(sm_itemLabel.size()));
    int32_t selectedOffset = 0;
    for (int32_t i = 0; i < std::min(sm_selectedItem, count); ++i) selectedOffset += itemHeight(i);
    // sm_firstItemInSelectionMenu is a scroll distance in pixels, not an item index. It changes
    // just enough to bring the selection into view: with four visible rows of 26 and a selection
    // at 130, it becomes 130 - 78 = 52, which puts the item in the fourth row. The test after it
    // does the same when moving up.
    if (selectedOffset - sm_firstItemInSelectionMenu > (visibleRows - 1) * h)
        sm_firstItemInSelectionMenu = selectedOffset - (visibleRows - 1) * h;
    if (selectedOffset < sm_firstItemInSelectionMenu) sm_firstItemInSelectionMenu = selectedOffset;

    sm_possibleToScrollUpInSelectionMenu = sm_possibleToScrollDownInSelectionMenu = false;
    int32_t y = listTop - sm_firstItemInSelectionMenu;
    for (int32_t i = 0; i < count; ++i) {
        const size_t k = size_t(i);
        const int32_t itemH = itemHeight(i);
        // Zero marks an item that isn't on screen; a painted item gets its lower edge further
        // down. Old values must be cleared here, or a touch could hit an item that has scrolled
        // away.
        sm_itemPosition[k] = 0;
        // An item that would be cut by either end of the list is left out entirely, and it
        // switches on the scroll icon on its side of the selection. y still moves on, so the items
        // after it keep their places.
        if (y < listTop || y + itemH > listBottom) {
            if (i < sm_selectedItem)
                sm_possibleToScrollUpInSelectionMenu = true;
            else
                sm_possibleToScrollDownInSelectionMenu = true;
            y += itemH;
            continue;
        }
        const TextRows& rows = sm_itemLabel[k];
        if (sm_itemIcon[k]) {
            int32_t x = iconX;
            if (sm_align == ALIGN_CENTER) {
                int32_t widest = 0;
                for (const std::u16string& row : rows)
                    widest = std::max(widest, sm_textFont->stringWidth(row));
                // For left-to-right text the column terms cancel, and the icon slot ends where the
                // widest label row begins. With an area from 0 to 240, a label 60 wide and icons
                // 20 wide, x is 24 + 120 - 24 - 20 - 30 = 70, and the label starts at 90.
                x += centre - ICON_COLUMN - sm_widestItemIcon - widest / 2 - left;
            }
            g.drawImage(sm_itemIcon[k], x, y + (h - sm_highestItemIcon) / 2,
                        (rtl ? Graphics::RIGHT : Graphics::LEFT) | Graphics::TOP);
        }
        ImageFont* font = sm_textFont.get();
        int32_t color = sm_colors[TEXT_COLOR_INDEX];
        // Selection wins over the locked state, so a selected locked item is shown highlighted. If
        // the special font is missing, the normal text font and colour are used.
        if (i == sm_selectedItem && sm_highlightTextFont) {
            font = sm_highlightTextFont.get();
            color = sm_colors[HIGHLIGHT_TEXT_COLOR_INDEX];
        } else if (sm_itemState[k] == DataStorage::LOCKED_STATE && sm_dimTextFont) {
            font = sm_dimTextFont.get();
            color = sm_colors[LOCKED_COLOR_INDEX];
        }
        g.setColor(color);
        for (size_t r = 0; r < rows.size(); ++r)
            font->drawString(g, rows[r], labelX, y + int32_t(r) * fontHeight, labelAnchor);
        y += itemH;
        sm_itemPosition[k] = y;
    }
    if (sm_possibleToScrollUpInSelectionMenu)
        drawScrollUpIcon(g, centre - ICON_SIZE / 2, sm_itemAreaTopY + 24, true);
    if (sm_possibleToScrollDownInSelectionMenu)
        drawScrollDownIcon(g, centre - ICON_SIZE / 2,
                           sm_itemAreaTopY + sm_itemAreaHeight - SCROLL_ZONE, false);
}

int32_t MenuDraw::textColor(int32_t index, int32_t scheme) {
    const int32_t c = sm_textBoxColor[size_t(index)];
    return c != -1 ? c : sm_colors[size_t(scheme)];
}

void MenuDraw::drawTextArea(Graphics& g, bool endIcon) {
    if (!sm_textFont) return;
    const bool rtl = rightToLeft();
    // The start-up questions are painted on white, so their text is black whatever the colour
    // scheme says.
    g.setColor(soundQuestionUp() ? 0 : textColor(0, TEXT_COLOR_INDEX));
    const int32_t inset = sm_state == MENU_STATE_TEXT_BOX ? 24 : 48;
    const int32_t left = sm_itemAreaLeftX, top = sm_itemAreaTopY;
    const int32_t right = left + sm_itemAreaWidth, bottom = top + sm_itemAreaHeight;
    const int32_t centre = left + sm_itemAreaWidth / 2;
    int32_t x = rtl ? right - inset : left + inset;
    int32_t anchor = (rtl ? Graphics::RIGHT : Graphics::LEFT) | Graphics::TOP;
    if (sm_align == ALIGN_CENTER ||
        DataStorage::sm_currentScreen == DataStorage::EXIT_CONFIRMATION_SCR) {
        x = centre;
        anchor = Graphics::HCENTER | Graphics::TOP;
    }
    if (sm_needsPaging && sm_currentPage > 0)
        drawScrollUpIcon(g, centre - ICON_SIZE / 2, top + 2, true);
    // If no text has been set, or the page is out of range, no rows are painted, and the scroll
    // icons are still decided below.
    if (sm_currentPage >= 0 && size_t(sm_currentPage) < sm_text.size()) {
        const lcdui::ClipGuard keepClip(g);
        g.setClip(left, top, sm_itemAreaWidth, sm_itemAreaHeight);
        int32_t y = top + SCROLL_ZONE;
        for (const std::u16string& row : sm_text[size_t(sm_currentPage)]) {
            const int32_t image = imageRow(row);
            if (image >= 0) {
                // A picture that couldn't be loaded takes no space, in line with the height of 0
                // it was given when the pages were split.
                if (size_t(image) >= sm_inTextImages.size() || !sm_inTextImages[size_t(image)])
                    continue;
                g.drawImage(sm_inTextImages[size_t(image)], x, y, anchor);
                y += sm_inTextImages[size_t(image)]->getHeight();
                continue;
            }
            sm_textFont->drawString(g, row, x, y, anchor);
            y += sm_textFont->getHeight();
        }
    }
    // The last page, which includes text with a single page, gets the end icon if the caller asks
    // for it; the text box does and the text screen doesn't. Earlier pages show the arrow for more
    // text.
    if (sm_lastPage) {
        if (endIcon) drawScrollDownIcon(g, centre - ICON_SIZE / 2, bottom - 55, true);
    } else if (sm_needsPaging) {
        drawScrollDownIcon(g, centre - ICON_SIZE / 2, bottom - 55, false);
    }
}

void MenuDraw::drawBorder(Graphics& g) {
    const auto& b = sm_textBoxBorderImages;
    const int32_t left = sm_itemAreaLeftX, top = sm_itemAreaTopY;
    const int32_t right = left + sm_itemAreaWidth, bottom = top + sm_itemAreaHeight;
    // Tiles along a side; the last one sits flush with the far corner.
    auto tiles = [&](const ImagePtr& image, bool horizontal, int32_t fixed, int32_t anchor) {
        if (!image) return;
        const int32_t step = horizontal ? image->getWidth() : image->getHeight();
        const int32_t from = horizontal ? left : top, to = horizontal ? right : bottom;
        // A picture without extent would never advance the loop below.
        if (step <= 0) return;
        for (int32_t at = from; at < to; at += step) {
            // Pulls the last tile back so it doesn't pass the corner. On a side from 0 to 100 with
            // tiles of 30, the tiles start at 0, 30, 60 and 70, the last overlapping its
            // neighbour. The outer maximum keeps the start fixed if the side is shorter than one
            // tile.
            const int32_t pos = std::max(from, std::min(at, to - step));
            if (horizontal)
                g.drawImage(image, pos, fixed, anchor);
            else
                g.drawImage(image, fixed, pos, anchor);
        }
    };
    // The pieces are numbered clockwise from the top left corner: even numbers are corners, odd
    // numbers sides. Each anchor puts the picture outside the box edge, so the frame covers none
    // of the text area.
    tiles(b[1], true, top, Graphics::LEFT | Graphics::BOTTOM);
    tiles(b[5], true, bottom, Graphics::LEFT | Graphics::TOP);
    tiles(b[7], false, left, Graphics::RIGHT | Graphics::TOP);
    tiles(b[3], false, right, Graphics::LEFT | Graphics::TOP);
    if (b[0]) g.drawImage(b[0], left, top, Graphics::RIGHT | Graphics::BOTTOM);
    if (b[2]) g.drawImage(b[2], right, top, Graphics::LEFT | Graphics::BOTTOM);
    if (b[6]) g.drawImage(b[6], left, bottom, Graphics::RIGHT | Graphics::TOP);
    if (b[4]) g.drawImage(b[4], right, bottom, Graphics::LEFT | Graphics::TOP);
}

void MenuDraw::drawTextBox(Graphics& g) {
    if (!DataStorage::sm_menuUpdated) return;
    // A transparency of 0 leaves out both background and frame, and the text is drawn straight
    // over what is already there.
    if (sm_transparency != 0) {
        {
            const lcdui::ClipGuard keepClip(g);
            g.setClip(sm_itemAreaLeftX, sm_itemAreaTopY, sm_itemAreaWidth, sm_itemAreaHeight);
            g.setColor(textColor(1, GRADIENT_BOTTOM_COLOR_INDEX));
            g.fillRect(sm_itemAreaLeftX, sm_itemAreaTopY, sm_itemAreaWidth, sm_itemAreaHeight);
        }
        g.setColor(textColor(2, BORDER_COLOR_INDEX));
        // The frame lies outside the box, under the caller's clip.
        drawBorder(g);
    }
    drawTextArea(g, true);
}

void MenuDraw::drawScrollFrame(Graphics& g, int32_t frame, int32_t x, int32_t y, bool restoreClip) {
    if (!sm_scrollIcons) return;
    std::optional<lcdui::ClipGuard> keepClip;
    // The guard must exist before setClip, so that it can keep the caller's clip. Without it the
    // clip stays narrowed to the icon after this call.
    if (restoreClip) keepClip.emplace(g);
    g.setClip(x, y, ICON_SIZE, ICON_SIZE);
    // The icons lie side by side in one picture. Shifting it left by whole icons brings the wanted
    // frame under the clip: frame 2 is drawn from x - 2 * ICON_SIZE.
    g.drawImage(sm_scrollIcons, x - frame * ICON_SIZE, y, Graphics::LEFT | Graphics::TOP);
}

void MenuDraw::drawScrollUpIcon(Graphics& g, int32_t x, int32_t y, bool restoreClip) {
    drawScrollFrame(g, 0, x, y, restoreClip);
}

// The last argument differs from the one of drawScrollUpIcon: here it picks the end icon (frame 2)
// over the down arrow (frame 1), and the clip is always kept.
void MenuDraw::drawScrollDownIcon(Graphics& g, int32_t x, int32_t y, bool endIcon) {
    drawScrollFrame(g, endIcon ? 2 : 1, x, y, true);
}

// Tests the scroll strips before the items, so a touch there scrolls instead of selecting. Lower
// and right edges are exclusive, so neighbouring areas don't overlap.
int32_t MenuDraw::getPointerEvent(int32_t x, int32_t y) {
    const int32_t left = sm_itemAreaLeftX, top = sm_itemAreaTopY;
    const int32_t right = left + sm_itemAreaWidth, bottom = top + sm_itemAreaHeight;
    const bool inX = x >= left && x < right;
    const bool textBox = sm_state == MENU_STATE_TEXT_BOX;
    if (sm_needsPaging && sm_possibleToScrollUpInSelectionMenu && inX && y >= top &&
        y < top + SCROLL_ZONE)
        return TOUCH_SCREEN_SCROLL_UP;
    // A text box accepts its bottom strip without looking at the paging flags, so a touch there
    // reports a scroll down on the last page as well.
    if (((sm_needsPaging && sm_possibleToScrollDownInSelectionMenu) || textBox) && inX &&
        y >= bottom - SCROLL_ZONE && y < bottom)
        return TOUCH_SCREEN_SCROLL_DOWN;
    if (sm_state == MENU_STATE_SELECTION_SCREEN) {
        const int32_t listTop = sm_needsPaging ? top + SCROLL_ZONE : top;
        if (inX && y >= listTop && y < bottom) {
            // The positions are lower edges in ascending order, so the first one below the touch
            // belongs to the touched item. With edges 76 and 102, y = 80 gives item 1. Items with
            // 0 aren't on screen and are passed over, and a touch under the last item finds none.
            for (size_t i = 0; i < sm_itemPosition.size() && int32_t(i) < sm_itemCount; ++i)
                if (sm_itemPosition[i] != 0 && sm_itemPosition[i] > y) return int32_t(i);
        }
    }
    if (textBox && !(inX && y >= top && y < bottom)) return TOUCH_SCREEN_CLOSE_TEXT_BOX;
    return TOUCH_SCREEN_NO_EVENT;
}

}  // namespace toolkit
