#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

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

    static inline int32_t sm_state = MENU_STATE_INVALID;
    // Canvas size; set by the application when it learns its canvas.
    static inline int32_t sm_screenWidth = 0, sm_screenHeight = 0;

    static inline std::array<int32_t, 9> sm_colors{};
    static inline std::shared_ptr<ImageFont> sm_titleFont, sm_textFont, sm_highlightTextFont,
        sm_dimTextFont;
    static inline ImagePtr sm_scrollIcons;
    static inline std::array<ImagePtr, 8> sm_textBoxBorderImages{};
    static inline int32_t sm_softkeyLabelAreaHeight = 0;

    static inline ImagePtr sm_screenIcon;
    static inline TextRows sm_screenTitle;
    static inline bool sm_fullScreenIcon = false;
    static inline int32_t sm_titleBarTopY = -1, sm_titleBarHeight = -1;
    static inline int64_t sm_firstDrawnTime = 0;
    static inline int32_t sm_align = ALIGN_LEFT;

    static inline int32_t sm_itemAreaLeftX = -1, sm_itemAreaTopY = -1, sm_itemAreaWidth = -1,
                          sm_itemAreaHeight = -1;
    static inline int32_t sm_rowLength = -1;
    static inline int32_t sm_transparency = -1;

    static inline int32_t sm_itemCount = 0;
    static inline std::vector<ImagePtr> sm_itemIcon;
    static inline std::vector<TextRows> sm_itemLabel;
    static inline std::vector<int32_t> sm_itemState;
    static inline std::vector<int32_t> sm_itemPosition;
    static inline int32_t sm_selectedItem = 0;
    static inline int32_t sm_highestItemIcon = 0, sm_widestItemIcon = 0;
    static inline int32_t sm_firstItemInSelectionMenu = 0;
    static inline bool sm_possibleToScrollUpInSelectionMenu = false;
    static inline bool sm_possibleToScrollDownInSelectionMenu = false;

    static inline TextPages sm_text;
    static inline int32_t sm_currentPage = 0;
    static inline bool sm_lastPage = false, sm_needsPaging = false;
    static inline int32_t sm_maxLinesPerPage = -1;
    static inline std::vector<ImagePtr> sm_inTextImages;

    static inline std::array<int32_t, 3> sm_textBoxColor{};

    static inline std::optional<std::u16string> sm_gameText;
    static inline std::array<int32_t, 3> sm_gameTextColor{};
    static inline int32_t sm_gameXPosition = 0, sm_gameYPosition = 0, sm_gameWidth = 0,
                          sm_gameHeight = 0, sm_gameTransparency = 0, sm_gameTextAlign = 0;
    static inline bool sm_gameTextBoxVisible = false;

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
