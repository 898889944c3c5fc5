#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace lcdui {
class Font;
class Graphics;
class Image;
}  // namespace lcdui

namespace toolkit {

class DataInputStream;

// Text drawn with glyphs cut from one strip image and placed by a glyph
// table; without a strip, the same calls draw with a handset font and an
// optional one-pixel outline.
class ImageFont {
  public:
    static constexpr int32_t CHARACTER_NOT_FOUND = -1;
    static constexpr int32_t BORDER_DISABLED = -1;
    static constexpr int32_t SYSTEM_FONT_BORDER_WIDTH = 1;

    // With a strip, builds the glyphs from the table (a read failure keeps the
    // glyphs read so far); without one, draws with systemFont.
    ImageFont(std::shared_ptr<lcdui::Image> strip, DataInputStream* glyphTable,
              std::shared_ptr<lcdui::Font> systemFont, int32_t color, int32_t borderColor);
    virtual ~ImageFont() = default;

    virtual int32_t charWidth(char16_t c);
    virtual void drawChar(lcdui::Graphics& g, char16_t c, int32_t x, int32_t y, int32_t anchor);
    virtual void drawString(lcdui::Graphics& g, const std::u16string& s, int32_t x, int32_t y,
                            int32_t anchor);
    virtual int32_t getBaselinePosition();
    virtual int32_t getEmptyStringWidth();
    int32_t getHeight();
    int32_t stringWidth(const std::u16string& s);
    // Raises StringIndexOutOfBoundsException for a range outside s.
    int32_t substringWidth(const std::u16string& s, int32_t offset, int32_t length);

    // Glyph index of c, else of the space, else -1.
    int32_t getCharIndex(char16_t c) const;
    size_t hashTableSize() const { return mHashTableEntries.size(); }

    std::shared_ptr<lcdui::Image> mFontImage;
    std::shared_ptr<lcdui::Font> mSystemFont;
    int32_t mSystemFontColor = 0;
    int32_t mSystemFontBorderColor = BORDER_DISABLED;
    bool mEnableSystemBorders = false;
    int32_t mCharacterSpacing = 0;
    int32_t mFontAscent = 0;
    int32_t mFontDescent = 0;
    std::vector<uint8_t> mCharacterXs;
    std::vector<int16_t> mCharacterYs;
    std::vector<int8_t> mCharacterWidths;
    std::vector<int8_t> mCharacterHeights;
    std::vector<int8_t> mCharacterAscents;
    std::vector<int32_t> mHashTableEntries;

  private:
    static uint32_t hash(char16_t c);
    void readGlyphs(DataInputStream& in);
    void insert(char16_t c, int32_t index);
    int32_t lookup(char16_t c) const;
    int32_t tableWidth(std::u16string_view s);
    void drawTable(lcdui::Graphics& g, std::u16string_view s, int32_t width, int32_t x, int32_t y,
                   int32_t anchor);
    // Handset-font drawing: the outline's four copies, then the text.
    void drawSystem(lcdui::Graphics& g, int32_t x, int32_t y, int32_t anchor,
                    const std::function<void(int32_t, int32_t)>& draw);
};

}  // namespace toolkit
