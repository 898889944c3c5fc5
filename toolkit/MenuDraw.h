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
    static constexpr int32_t MENU_STATE_INVALID = -1, MENU_STATE_NONE = 0,
                             MENU_STATE_SELECTION_SCREEN = 1, MENU_STATE_TEXT_SCREEN = 2,
                             MENU_STATE_TEXT_BOX = 3;
    static constexpr int32_t ALIGN_LEFT = 0, ALIGN_CENTER = 1;
    static constexpr int32_t TITLE_TEXT_COLOR_INDEX = 0, TITLE_BACKGROUND_COLOR_INDEX = 1,
                             TEXT_COLOR_INDEX = 2, GRADIENT_TOP_COLOR_INDEX = 3,
                             GRADIENT_BOTTOM_COLOR_INDEX = 4, LOCKED_COLOR_INDEX = 5,
                             HIGHLIGHT_COLOR_INDEX = 6, HIGHLIGHT_TEXT_COLOR_INDEX = 7,
                             BORDER_COLOR_INDEX = 8;
    static constexpr int32_t TOUCH_SCREEN_NO_EVENT = -1, TOUCH_SCREEN_SCROLL_DOWN = -2,
                             TOUCH_SCREEN_SCROLL_UP = -3, TOUCH_SCREEN_CLOSE_TEXT_BOX = -4;
    static constexpr int32_t SCROLL_ZONE = 78;
    static constexpr int32_t ICON_SIZE = 54;
    // The sound question's text starts this far above the icon's middle, plus
    // the text area's top margin.
    static constexpr int32_t SOUND_QUESTION_TEXT_LIFT = 54;

    // Everything MenuDraw keeps for the process, in one place (base::ProcessState).
    struct ProcessData {
        int32_t sm_state = MENU_STATE_INVALID;
        // Canvas size; set by the application when it learns its canvas.
        int32_t sm_screenWidth = 0;
        int32_t sm_screenHeight = 0;
        std::array<int32_t, 9> sm_colors{};
        std::shared_ptr<ImageFont> sm_titleFont;
        std::shared_ptr<ImageFont> sm_textFont;
        std::shared_ptr<ImageFont> sm_highlightTextFont;
        std::shared_ptr<ImageFont> sm_dimTextFont;
        ImagePtr sm_scrollIcons;
        std::array<ImagePtr, 8> sm_textBoxBorderImages{};
        int32_t sm_softkeyLabelAreaHeight = 0;
        ImagePtr sm_screenIcon;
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
        std::vector<ImagePtr> sm_itemIcon;
        std::vector<TextRows> sm_itemLabel;
        std::vector<int32_t> sm_itemState;
        std::vector<int32_t> sm_itemPosition;
        int32_t sm_selectedItem = 0;
        int32_t sm_highestItemIcon = 0;
        int32_t sm_widestItemIcon = 0;
        int32_t sm_firstItemInSelectionMenu = 0;
        bool sm_possibleToScrollUpInSelectionMenu = false;
        bool sm_possibleToScrollDownInSelectionMenu = false;
        TextPages sm_text;
        int32_t sm_currentPage = 0;
        bool sm_lastPage = false;
        bool sm_needsPaging = false;
        int32_t sm_maxLinesPerPage = -1;
        std::vector<ImagePtr> sm_inTextImages;
        std::array<int32_t, 3> sm_textBoxColor{};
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

    static inline auto& sm_state = processData().sm_state;
    static inline auto& sm_screenWidth = processData().sm_screenWidth;
    static inline auto& sm_screenHeight = processData().sm_screenHeight;

    static inline auto& sm_colors = processData().sm_colors;
    static inline auto& sm_titleFont = processData().sm_titleFont;
    static inline auto& sm_textFont = processData().sm_textFont;
    static inline auto& sm_highlightTextFont = processData().sm_highlightTextFont;
    static inline auto& sm_dimTextFont = processData().sm_dimTextFont;
    static inline auto& sm_scrollIcons = processData().sm_scrollIcons;
    static inline auto& sm_textBoxBorderImages = processData().sm_textBoxBorderImages;
    static inline auto& sm_softkeyLabelAreaHeight = processData().sm_softkeyLabelAreaHeight;

    static inline auto& sm_screenIcon = processData().sm_screenIcon;
    static inline auto& sm_screenTitle = processData().sm_screenTitle;
    static inline auto& sm_fullScreenIcon = processData().sm_fullScreenIcon;
    static inline auto& sm_titleBarTopY = processData().sm_titleBarTopY;
    static inline auto& sm_titleBarHeight = processData().sm_titleBarHeight;
    static inline auto& sm_firstDrawnTime = processData().sm_firstDrawnTime;
    static inline auto& sm_align = processData().sm_align;

    static inline auto& sm_itemAreaLeftX = processData().sm_itemAreaLeftX;
    static inline auto& sm_itemAreaTopY = processData().sm_itemAreaTopY;
    static inline auto& sm_itemAreaWidth = processData().sm_itemAreaWidth;
    static inline auto& sm_itemAreaHeight = processData().sm_itemAreaHeight;
    static inline auto& sm_rowLength = processData().sm_rowLength;
    static inline auto& sm_transparency = processData().sm_transparency;

    static inline auto& sm_itemCount = processData().sm_itemCount;
    static inline auto& sm_itemIcon = processData().sm_itemIcon;
    static inline auto& sm_itemLabel = processData().sm_itemLabel;
    static inline auto& sm_itemState = processData().sm_itemState;
    static inline auto& sm_itemPosition = processData().sm_itemPosition;
    static inline auto& sm_selectedItem = processData().sm_selectedItem;
    static inline auto& sm_highestItemIcon = processData().sm_highestItemIcon;
    static inline auto& sm_widestItemIcon = processData().sm_widestItemIcon;
    static inline auto& sm_firstItemInSelectionMenu = processData().sm_firstItemInSelectionMenu;
    static inline auto& sm_possibleToScrollUpInSelectionMenu =
        processData().sm_possibleToScrollUpInSelectionMenu;
    static inline auto& sm_possibleToScrollDownInSelectionMenu =
        processData().sm_possibleToScrollDownInSelectionMenu;

    static inline auto& sm_text = processData().sm_text;
    static inline auto& sm_currentPage = processData().sm_currentPage;
    static inline auto& sm_lastPage = processData().sm_lastPage;
    static inline auto& sm_needsPaging = processData().sm_needsPaging;
    static inline auto& sm_maxLinesPerPage = processData().sm_maxLinesPerPage;
    static inline auto& sm_inTextImages = processData().sm_inTextImages;

    static inline auto& sm_textBoxColor = processData().sm_textBoxColor;

    static inline auto& sm_gameText = processData().sm_gameText;
    static inline auto& sm_gameTextColor = processData().sm_gameTextColor;
    static inline auto& sm_gameXPosition = processData().sm_gameXPosition;
    static inline auto& sm_gameYPosition = processData().sm_gameYPosition;
    static inline auto& sm_gameWidth = processData().sm_gameWidth;
    static inline auto& sm_gameHeight = processData().sm_gameHeight;
    static inline auto& sm_gameTransparency = processData().sm_gameTransparency;
    static inline auto& sm_gameTextAlign = processData().sm_gameTextAlign;
    static inline auto& sm_gameTextBoxVisible = processData().sm_gameTextBoxVisible;

    static void initialize(const std::array<int32_t, 9>& colors);
    static void setSelectionScreen(int32_t itemCount, ImagePtr icon,
                                   const std::optional<std::u16string>& title, int32_t align,
                                   int32_t x, int32_t y, int32_t width, int32_t height,
                                   int32_t reserved = 0);
    static void setItem(int32_t index, ImagePtr icon, const std::u16string& label, int32_t state);
    static void setTextScreen(ImagePtr icon, const std::optional<std::u16string>& title,
                              int32_t align, int32_t x, int32_t y, int32_t width, int32_t height,
                              int32_t reserved = 0);
    // colours: text, background, border; null keeps the scheme's.
    static void setTextBox(int32_t x, int32_t y, int32_t width, int32_t height,
                           int32_t transparency, int32_t align, const int32_t* colors);
    static void setScreenData(ImagePtr icon, const std::optional<std::u16string>& title,
                              int32_t reserved = 0);
    static void setText(const std::u16string& text);
    static void updateMenuScreen(int32_t direction);
    static void clearData();
    static void removeScreen();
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
