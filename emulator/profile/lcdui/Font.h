#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "base/Object.h"
#include "platform/raster/RasterGraphics.h"
#include "platform/raster/TextRenderer.h"

namespace lcdui {

class Image;

// The handset font. Six fonts exist; without a handset font set every one of
// them draws and measures with the fallback system font ("Arial" bold 12).
class Font : public base::Object {
public:
    static constexpr int32_t FACE_SYSTEM = 0;
    static constexpr int32_t FACE_MONOSPACE = 32;
    static constexpr int32_t FACE_PROPORTIONAL = 64;
    static constexpr int32_t STYLE_PLAIN = 0;
    static constexpr int32_t STYLE_BOLD = 1;
    static constexpr int32_t STYLE_ITALIC = 2;
    static constexpr int32_t STYLE_UNDERLINED = 4;
    static constexpr int32_t SIZE_SMALL = 8;
    static constexpr int32_t SIZE_MEDIUM = 0;
    static constexpr int32_t SIZE_LARGE = 16;
    static constexpr int32_t FONT_STATIC_TEXT = 0;
    static constexpr int32_t FONT_INPUT_TEXT = 1;
    static constexpr int32_t FALLBACK_SIZE = 12;

    // The fallback system font every raster context gets from Graphics.setFont;
    // null until the system font layer provides one (text then draws nothing).
    static inline std::shared_ptr<platform::TextRenderer> font;

    int32_t emuFontFace = 0;
    int32_t emuFontStyle = 0;
    int32_t emuFontSize = 0;
    // The atlas in the colour drawn last; null: no bitmap font, the fallback is used.
    std::shared_ptr<Image> emuFontImg;
    int32_t printFont_Min = 32;
    int32_t printFontHeight = 0;

    Font(int32_t face, int32_t style, int32_t size);

    virtual int32_t charWidth(char16_t c);
    // Draws s with its top-left at (x, y) on g; a null s draws nothing.
    virtual void drawString(platform::RasterGraphics& g, const std::u16string* s, int32_t x,
                            int32_t y, int32_t color);
    // The same on the OpenGL back end; there is no fallback text there.
    virtual void drawStringGL(const std::u16string* s, int32_t x, int32_t y, int32_t color);
    virtual int32_t getBaselinePosition();
    virtual int32_t getFace() { return emuFontFace; }
    virtual int32_t getHeight();
    virtual int32_t getSize() { return emuFontSize; }
    virtual int32_t getStyle() { return emuFontStyle; }
    virtual int32_t stringWidth(const std::u16string* s);

    static std::shared_ptr<Font> getCachedFont(int32_t face, int32_t style, int32_t size);
    static std::shared_ptr<Font> getDefaultFont();
    static std::shared_ptr<Font> getFont(int32_t specifier);
    static std::shared_ptr<Font> getFont(int32_t face, int32_t style, int32_t size);
};

}  // namespace lcdui
