/*
 * Keeps the description of one menu-like screen in shared static state and paints from it. A
 * caller names the kind of screen first, fills it in with setItem or setText, and then calls
 * updateMenuScreen; doDraw works later from what was stored. MenuLogic keeps to that order, and
 * after moving its selection it calls updateMenuScreen again with the direction of the move. Input
 * takes the opposite way: getPointerEvent turns a touched point into an item index or a negative
 * code, which MenuLogic acts on. With a single state block, describing a new screen replaces the
 * one before it.
 */
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/ProcessState.h"
#include "toolkit/ImageFont.h"

namespace lcdui {
// Forward declarations are enough here, because Graphics is passed by reference and Image is held
// by shared_ptr, which binds its deleter when the first pointer to the object is made. Code that
// creates an Image or calls into either class has to include the full header itself.
class Graphics;
class Image;
}  // namespace lcdui

namespace toolkit {

using ImagePtr = std::shared_ptr<lcdui::Image>;
using TextRows = std::vector<std::u16string>;
using TextPages = std::vector<TextRows>;

// The renderer of every menu-like screen: a selection list, a titled text
// page or a framed text box, described first and drawn by the frame's paint.
// One global drawing state, shared with the menu engine and the game.
class MenuDraw {
  public:
    // These numbers differ from the screen types of MenuFile: a selection screen is 1 here while
    // MS_SELECTION_SCREEN is 0, and a text box is 3 while MS_TEXTBOX is 2. A type read from the
    // menu file therefore cannot be stored as a state unchanged.
    static constexpr int32_t MENU_STATE_INVALID = -1, MENU_STATE_NONE = 0,
                             MENU_STATE_SELECTION_SCREEN = 1, MENU_STATE_TEXT_SCREEN = 2,
                             MENU_STATE_TEXT_BOX = 3;
    // Must stay equal to MenuFile::ALIGN_LEFT and ALIGN_CENTER, because MenuLogic passes the align
    // field of a screen record to the setters without translating it.
    static constexpr int32_t ALIGN_LEFT = 0, ALIGN_CENTER = 1;
    // Positions in a nine-entry colour scheme, the same length as MenuHeader::colors. A further
    // index would need the arrays here and MenuFile::NUMBER_OF_COLORS to grow together. MenuLogic
    // also uses entry 0 of the scheme it read as the softkey label colour.
    static constexpr int32_t TITLE_TEXT_COLOR_INDEX = 0, TITLE_BACKGROUND_COLOR_INDEX = 1,
                             TEXT_COLOR_INDEX = 2, GRADIENT_TOP_COLOR_INDEX = 3,
                             GRADIENT_BOTTOM_COLOR_INDEX = 4, LOCKED_COLOR_INDEX = 5,
                             HIGHLIGHT_COLOR_INDEX = 6, HIGHLIGHT_TEXT_COLOR_INDEX = 7,
                             BORDER_COLOR_INDEX = 8;
    // Negative so that they can share one return value with item indexes, which start at 0.
    // MenuLogic handles these four by name and drops whatever else is below 0, so a new code has
    // to be negative as well.
    static constexpr int32_t TOUCH_SCREEN_NO_EVENT = -1, TOUCH_SCREEN_SCROLL_DOWN = -2,
                             TOUCH_SCREEN_SCROLL_UP = -3, TOUCH_SCREEN_CLOSE_TEXT_BOX = -4;
    static constexpr int32_t SCROLL_ZONE = 78;
    static constexpr int32_t ICON_SIZE = 54;
    // The sound question's text starts this far above the icon's middle, plus
    // the text area's top margin.
    static constexpr int32_t SOUND_QUESTION_TEXT_LIFT = 54;

    // The defaults describe the state before any screen is set: an invalid state, null fonts and
    // images, empty lists. A field added here also needs a reference below if code is to reach it
    // as a plain member of MenuDraw.
    struct ProcessData {
        int32_t sm_state = MENU_STATE_INVALID;
        // Canvas size; set by the application when it learns its canvas.
        int32_t sm_screenWidth = 0;
        int32_t sm_screenHeight = 0;
        std::array<int32_t, 9> sm_colors{};
        // The four font pointers start out null, while the text splitting functions take a font by
        // reference, so a font has to be in place before text is split.
        std::shared_ptr<ImageFont> sm_titleFont;
        std::shared_ptr<ImageFont> sm_textFont;
        std::shared_ptr<ImageFont> sm_highlightTextFont;
        std::shared_ptr<ImageFont> sm_dimTextFont;
        ImagePtr sm_scrollIcons;
        std::array<ImagePtr, 8> sm_textBoxBorderImages{};
        int32_t sm_softkeyLabelAreaHeight = 0;
        ImagePtr sm_screenIcon;
        // Held as rows, although the setters take the title as one string.
        TextRows sm_screenTitle;
        bool sm_fullScreenIcon = false;
        int32_t sm_titleBarTopY = -1;
        int32_t sm_titleBarHeight = -1;
        int64_t sm_firstDrawnTime = 0;
        int32_t sm_align = ALIGN_LEFT;
        int32_t sm_itemAreaLeftX = -1;
        int32_t sm_itemAreaTopY = -1;
        int32_t sm_itemAreaWidth = -1;
        int32_t sm_itemAreaHeight = -1;
        int32_t sm_rowLength = -1;
        int32_t sm_transparency = -1;
        int32_t sm_itemCount = 0;
        // Parallel lists: one index means the same item in each of them. It is also the index of
        // that item's row in MenuLogic, which counts displayed items and leaves no gap for hidden
        // ones.
        std::vector<ImagePtr> sm_itemIcon;
        std::vector<TextRows> sm_itemLabel;
        std::vector<int32_t> sm_itemState;
        std::vector<int32_t> sm_itemPosition;
        // Separate from DataStorage::sm_selectedItem. MenuLogic changes that one first and then
        // calls updateMenuScreen, so a change made to just one of the two leaves them apart.
        int32_t sm_selectedItem = 0;
        int32_t sm_highestItemIcon = 0;
        int32_t sm_widestItemIcon = 0;
        int32_t sm_firstItemInSelectionMenu = 0;
        bool sm_possibleToScrollUpInSelectionMenu = false;
        bool sm_possibleToScrollDownInSelectionMenu = false;
        // Nested as pages, then rows, then characters, the same shape that splitTextIntoPages
        // returns.
        TextPages sm_text;
        int32_t sm_currentPage = 0;
        bool sm_lastPage = false;
        bool sm_needsPaging = false;
        int32_t sm_maxLinesPerPage = -1;
        std::vector<ImagePtr> sm_inTextImages;
        std::array<int32_t, 3> sm_textBoxColor{};
        // Optional, so that no text at all can be told from a text that is empty.
        std::optional<std::u16string> sm_gameText;
        std::array<int32_t, 3> sm_gameTextColor{};
        int32_t sm_gameXPosition = 0;
        int32_t sm_gameYPosition = 0;
        int32_t sm_gameWidth = 0;
        int32_t sm_gameHeight = 0;
        int32_t sm_gameTransparency = 0;
        int32_t sm_gameTextAlign = 0;
        bool sm_gameTextBoxVisible = false;
    };
    static ProcessData& processData() { return base::ProcessState::of<ProcessData>(); }

    // From here on the names are references into the one ProcessData block, not copies: assigning
    // to sm_state writes ProcessData::sm_state. constinit requires each reference to be bound at
    // compile time, so they can be used even while other static objects are still being
    // initialised. With auto& the type follows the field, so changing a type in the struct needs
    // no edit here.
    static constinit inline auto& sm_state = base::ProcessState::of<ProcessData>().sm_state;
    static constinit inline auto& sm_screenWidth =
        base::ProcessState::of<ProcessData>().sm_screenWidth;
    static constinit inline auto& sm_screenHeight =
        base::ProcessState::of<ProcessData>().sm_screenHeight;

    static constinit inline auto& sm_colors = base::ProcessState::of<ProcessData>().sm_colors;
    static constinit inline auto& sm_titleFont = base::ProcessState::of<ProcessData>().sm_titleFont;
    static constinit inline auto& sm_textFont = base::ProcessState::of<ProcessData>().sm_textFont;
    static constinit inline auto& sm_highlightTextFont =
        base::ProcessState::of<ProcessData>().sm_highlightTextFont;
    static constinit inline auto& sm_dimTextFont =
        base::ProcessState::of<ProcessData>().sm_dimTextFont;
    static constinit inline auto& sm_scrollIcons =
        base::ProcessState::of<ProcessData>().sm_scrollIcons;
    static constinit inline auto& sm_textBoxBorderImages =
        base::ProcessState::of<ProcessData>().sm_textBoxBorderImages;
    static constinit inline auto& sm_softkeyLabelAreaHeight =
        base::ProcessState::of<ProcessData>().sm_softkeyLabelAreaHeight;

    static constinit inline auto& sm_screenIcon =
        base::ProcessState::of<ProcessData>().sm_screenIcon;
    static constinit inline auto& sm_screenTitle =
        base::ProcessState::of<ProcessData>().sm_screenTitle;
    static constinit inline auto& sm_fullScreenIcon =
        base::ProcessState::of<ProcessData>().sm_fullScreenIcon;
    static constinit inline auto& sm_titleBarTopY =
        base::ProcessState::of<ProcessData>().sm_titleBarTopY;
    static constinit inline auto& sm_titleBarHeight =
        base::ProcessState::of<ProcessData>().sm_titleBarHeight;
    static constinit inline auto& sm_firstDrawnTime =
        base::ProcessState::of<ProcessData>().sm_firstDrawnTime;
    static constinit inline auto& sm_align = base::ProcessState::of<ProcessData>().sm_align;

    static constinit inline auto& sm_itemAreaLeftX =
        base::ProcessState::of<ProcessData>().sm_itemAreaLeftX;
    static constinit inline auto& sm_itemAreaTopY =
        base::ProcessState::of<ProcessData>().sm_itemAreaTopY;
    static constinit inline auto& sm_itemAreaWidth =
        base::ProcessState::of<ProcessData>().sm_itemAreaWidth;
    static constinit inline auto& sm_itemAreaHeight =
        base::ProcessState::of<ProcessData>().sm_itemAreaHeight;
    static constinit inline auto& sm_rowLength = base::ProcessState::of<ProcessData>().sm_rowLength;
    static constinit inline auto& sm_transparency =
        base::ProcessState::of<ProcessData>().sm_transparency;

    static constinit inline auto& sm_itemCount = base::ProcessState::of<ProcessData>().sm_itemCount;
    static constinit inline auto& sm_itemIcon = base::ProcessState::of<ProcessData>().sm_itemIcon;
    static constinit inline auto& sm_itemLabel = base::ProcessState::of<ProcessData>().sm_itemLabel;
    static constinit inline auto& sm_itemState = base::ProcessState::of<ProcessData>().sm_itemState;
    static constinit inline auto& sm_itemPosition =
        base::ProcessState::of<ProcessData>().sm_itemPosition;
    static constinit inline auto& sm_selectedItem =
        base::ProcessState::of<ProcessData>().sm_selectedItem;
    static constinit inline auto& sm_highestItemIcon =
        base::ProcessState::of<ProcessData>().sm_highestItemIcon;
    static constinit inline auto& sm_widestItemIcon =
        base::ProcessState::of<ProcessData>().sm_widestItemIcon;
    static constinit inline auto& sm_firstItemInSelectionMenu =
        base::ProcessState::of<ProcessData>().sm_firstItemInSelectionMenu;
    static constinit inline auto& sm_possibleToScrollUpInSelectionMenu =
        base::ProcessState::of<ProcessData>().sm_possibleToScrollUpInSelectionMenu;
    static constinit inline auto& sm_possibleToScrollDownInSelectionMenu =
        base::ProcessState::of<ProcessData>().sm_possibleToScrollDownInSelectionMenu;

    static constinit inline auto& sm_text = base::ProcessState::of<ProcessData>().sm_text;
    static constinit inline auto& sm_currentPage =
        base::ProcessState::of<ProcessData>().sm_currentPage;
    static constinit inline auto& sm_lastPage = base::ProcessState::of<ProcessData>().sm_lastPage;
    static constinit inline auto& sm_needsPaging =
        base::ProcessState::of<ProcessData>().sm_needsPaging;
    static constinit inline auto& sm_maxLinesPerPage =
        base::ProcessState::of<ProcessData>().sm_maxLinesPerPage;
    static constinit inline auto& sm_inTextImages =
        base::ProcessState::of<ProcessData>().sm_inTextImages;

    static constinit inline auto& sm_textBoxColor =
        base::ProcessState::of<ProcessData>().sm_textBoxColor;

    static constinit inline auto& sm_gameText = base::ProcessState::of<ProcessData>().sm_gameText;
    static constinit inline auto& sm_gameTextColor =
        base::ProcessState::of<ProcessData>().sm_gameTextColor;
    static constinit inline auto& sm_gameXPosition =
        base::ProcessState::of<ProcessData>().sm_gameXPosition;
    static constinit inline auto& sm_gameYPosition =
        base::ProcessState::of<ProcessData>().sm_gameYPosition;
    static constinit inline auto& sm_gameWidth = base::ProcessState::of<ProcessData>().sm_gameWidth;
    static constinit inline auto& sm_gameHeight =
        base::ProcessState::of<ProcessData>().sm_gameHeight;
    static constinit inline auto& sm_gameTransparency =
        base::ProcessState::of<ProcessData>().sm_gameTransparency;
    static constinit inline auto& sm_gameTextAlign =
        base::ProcessState::of<ProcessData>().sm_gameTextAlign;
    static constinit inline auto& sm_gameTextBoxVisible =
        base::ProcessState::of<ProcessData>().sm_gameTextBoxVisible;

    static void initialize(const std::array<int32_t, 9>& colors);
    // itemCount may exceed the number of setItem calls that follow: MenuLogic passes the number of
    // items in the record, hidden ones included, and then sets just the visible ones. With 6 items
    // of which 2 are hidden, it passes 6 and fills indexes 0 to 3. It passes -1 for both width and
    // height.
    static void setSelectionScreen(int32_t itemCount, ImagePtr icon,
                                   const std::optional<std::u16string>& title, int32_t align,
                                   int32_t x, int32_t y, int32_t width, int32_t height,
                                   int32_t reserved = 0);
    // Serves to fill a new list and also to relabel a row already shown: MenuLogic calls it again
    // with the new label when a switch changes its value.
    static void setItem(int32_t index, ImagePtr icon, const std::u16string& label, int32_t state);
    // An absent title is a valid argument; MenuLogic passes one when the record's noTitle flag is
    // set, even if a title text exists.
    static void setTextScreen(ImagePtr icon, const std::optional<std::u16string>& title,
                              int32_t align, int32_t x, int32_t y, int32_t width, int32_t height,
                              int32_t reserved = 0);
    // colours: text, background, border; null keeps the scheme's.
    static void setTextBox(int32_t x, int32_t y, int32_t width, int32_t height,
                           int32_t transparency, int32_t align, const int32_t* colors);
    static void setScreenData(ImagePtr icon, const std::optional<std::u16string>& title,
                              int32_t reserved = 0);
    // MenuLogic calls this after setTextScreen or setTextBox, as starting a screen clears the old
    // data. On an input screen it is called alone, to replace the text as the user types.
    static void setText(const std::u16string& text);
    // direction is 0 after a change of content or a directly chosen item, and -1 or 1 after a
    // scroll up or down. MenuLogic calls it once the new selection or text is in place.
    static void updateMenuScreen(int32_t direction);
    static void clearData();
    static void removeScreen();
    // Lets MenuLogic decide what scrolling down in a text box does: it turns the page while this
    // is false and closes the box once it is true.
    static bool isLastPage() { return sm_lastPage; }
    static std::u16string getScreenTitle();

    // pageHeight -1: one page. "\n" breaks a row, "\p" a page; rows holding
    // "img=" + resource id become inline images.
    static TextPages splitTextIntoPages(const std::u16string& text, int32_t pageHeight,
                                        int32_t width, ImageFont& font);
    static TextRows splitTextIntoRows(const std::u16string& text, int32_t width, ImageFont& font);
    static std::shared_ptr<ImageFont> getImageFont(int32_t imageResource, int32_t glyphResource);

    static void doDraw(lcdui::Graphics& g);
    // The whole screen, as on a redraw request: for screens whose background
    // is painted anew every frame, which would otherwise cover the text.
    static void drawWholeScreen(lcdui::Graphics& g);
    static void drawBasics(lcdui::Graphics& g);
    static void drawSelectionScreen(lcdui::Graphics& g);
    static void drawTextScreen(lcdui::Graphics& g);
    static void drawTextArea(lcdui::Graphics& g, bool endIcon);
    static void drawTextBox(lcdui::Graphics& g);
    static void drawScrollUpIcon(lcdui::Graphics& g, int32_t x, int32_t y, bool restoreClip);
    static void drawScrollDownIcon(lcdui::Graphics& g, int32_t x, int32_t y, bool endIcon);

    // An item index or one of the TOUCH_SCREEN_ results.
    static int32_t getPointerEvent(int32_t x, int32_t y);

  private:
    static bool rightToLeft();
    // The start-up sound question is on screen: white page, black text.
    static bool soundQuestionUp();
    // clearData, then the screen's state, alignment and area.
    static void beginScreen(int32_t state, int32_t align, int32_t x, int32_t y, int32_t width,
                            int32_t height);
    static void drawScrollFrame(lcdui::Graphics& g, int32_t frame, int32_t x, int32_t y,
                                bool restoreClip);
    static void drawTitle(lcdui::Graphics& g, int32_t x, int32_t anchor);
    static void drawBorder(lcdui::Graphics& g);
    static int32_t textColor(int32_t index, int32_t scheme);
};

}  // namespace toolkit
