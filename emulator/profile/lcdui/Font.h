#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <string_view>

#include "base/Object.h"
#include "base/ProcessState.h"
#include "emulator/core/Bytes.h"
#include "platform/font/SystemFont.h"
#include "platform/raster/RasterGraphics.h"
#include "platform/raster/RasterImage.h"

namespace lcdui {

class Image;

// The handset font: text drawn glyph by glyph from a bitmap atlas of the
// chosen handset font set, recoloured per text colour, or, without a set, the
// fixed desktop fallback font with metrics derived from its size 12.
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
    static constexpr int32_t CACHE_SLOTS = 16;
    static constexpr int32_t FALLBACK_SIZE = 12;

    using File = std::shared_ptr<core::Bytes>;

    struct ProcessData {
        // --- the six fonts and the files they share (filled on first use) -------
        std::shared_ptr<Font> smallPlainFont;
        std::shared_ptr<Font> smallBoldFont;
        std::shared_ptr<Font> mediumPlainFont;
        std::shared_ptr<Font> mediumBoldFont;
        std::shared_ptr<Font> largePlainFont;
        std::shared_ptr<Font> largeBoldFont;
        File emuFontSmallPlainCor;
        File emuFontSmallBoldCor;
        File emuFontMediumPlainCor;
        File emuFontMediumBoldCor;
        File emuFontLargePlainCor;
        File emuFontLargeBoldCor;
        File emuFontSmallPlainPng;
        File emuFontSmallBoldPng;
        File emuFontMediumPlainPng;
        File emuFontMediumBoldPng;
        File emuFontLargePlainPng;
        File emuFontLargeBoldPng;
        // The fallback desktop font, "Arial" bold 12; also every raster context's font.
        std::shared_ptr<platform::SystemFont> font;
        bool emuResourcesLoaded = false;
        std::once_flag classInitialised;
    };
    static ProcessData& processData() { return base::ProcessState::of<ProcessData>(); }

    static constinit inline auto& smallPlainFont =
        base::ProcessState::of<ProcessData>().smallPlainFont;
    static constinit inline auto& smallBoldFont =
        base::ProcessState::of<ProcessData>().smallBoldFont;
    static constinit inline auto& mediumPlainFont =
        base::ProcessState::of<ProcessData>().mediumPlainFont;
    static constinit inline auto& mediumBoldFont =
        base::ProcessState::of<ProcessData>().mediumBoldFont;
    static constinit inline auto& largePlainFont =
        base::ProcessState::of<ProcessData>().largePlainFont;
    static constinit inline auto& largeBoldFont =
        base::ProcessState::of<ProcessData>().largeBoldFont;
    static constinit inline auto& emuFontSmallPlainCor =
        base::ProcessState::of<ProcessData>().emuFontSmallPlainCor;
    static constinit inline auto& emuFontSmallBoldCor =
        base::ProcessState::of<ProcessData>().emuFontSmallBoldCor;
    static constinit inline auto& emuFontMediumPlainCor =
        base::ProcessState::of<ProcessData>().emuFontMediumPlainCor;
    static constinit inline auto& emuFontMediumBoldCor =
        base::ProcessState::of<ProcessData>().emuFontMediumBoldCor;
    static constinit inline auto& emuFontLargePlainCor =
        base::ProcessState::of<ProcessData>().emuFontLargePlainCor;
    static constinit inline auto& emuFontLargeBoldCor =
        base::ProcessState::of<ProcessData>().emuFontLargeBoldCor;
    static constinit inline auto& emuFontSmallPlainPng =
        base::ProcessState::of<ProcessData>().emuFontSmallPlainPng;
    static constinit inline auto& emuFontSmallBoldPng =
        base::ProcessState::of<ProcessData>().emuFontSmallBoldPng;
    static constinit inline auto& emuFontMediumPlainPng =
        base::ProcessState::of<ProcessData>().emuFontMediumPlainPng;
    static constinit inline auto& emuFontMediumBoldPng =
        base::ProcessState::of<ProcessData>().emuFontMediumBoldPng;
    static constinit inline auto& emuFontLargePlainPng =
        base::ProcessState::of<ProcessData>().emuFontLargePlainPng;
    static constinit inline auto& emuFontLargeBoldPng =
        base::ProcessState::of<ProcessData>().emuFontLargeBoldPng;
    static constinit inline auto& font = base::ProcessState::of<ProcessData>().font;
    static constinit inline auto& emuResourcesLoaded =
        base::ProcessState::of<ProcessData>().emuResourcesLoaded;

    // --- instance fields -----------------------------------------------------
    int32_t emuFontFace = 0;
    int32_t emuFontStyle = 0;
    int32_t emuFontSize = 0;
    std::shared_ptr<Image> emuFontImg;  // atlas in the colour drawn last; none: fallback
    File emuFontPng;
    File emuFontCor;
    std::array<std::shared_ptr<Image>, CACHE_SLOTS> emuFontCacheImg{};
    std::array<int32_t, CACHE_SLOTS> emuFontCacheRGB{};
    int32_t emuFontCacheCnt = 0;
    int32_t printFont_Min = 32;
    int32_t printFontHeight = 0;

    Font(int32_t face, int32_t style, int32_t size);

    virtual int32_t charWidth(char16_t c);
    // Raises ArrayIndexOutOfBoundsException for a range outside the array.
    virtual int32_t charsWidth(std::span<const char16_t> chars, int32_t offset, int32_t length);
    // (x, y) is the text's top-left; a null string draws nothing.
    virtual void drawString(platform::RasterGraphics& g, const std::u16string* s, int32_t x,
                            int32_t y, int32_t color);
    void drawString(platform::RasterGraphics& g, std::u16string_view s, int32_t x, int32_t y,
                    int32_t color);
    // The OpenGL path: draws nothing for now, as the OpenGL 2D back end that it
    // draws through is not built in yet.
    virtual void drawStringGL(const std::u16string* s, int32_t x, int32_t y, int32_t color);
    virtual int32_t getBaselinePosition();
    virtual int32_t getFace() { return emuFontFace; }
    virtual int32_t getHeight();
    virtual int32_t getSize() { return emuFontSize; }
    virtual int32_t getStyle() { return emuFontStyle; }
    virtual bool isBold() { return (emuFontStyle & STYLE_BOLD) != 0; }
    virtual bool isItalic() { return (emuFontStyle & STYLE_ITALIC) != 0; }
    virtual bool isPlain() { return (emuFontStyle & STYLE_BOLD) == 0; }
    virtual bool isUnderlined() { return (emuFontStyle & STYLE_UNDERLINED) != 0; }
    // One glyph step of drawString with base point (x, y), without the clip restore.
    virtual void spriteDraw(const core::Bytes& cor, int32_t index, int32_t y, int32_t x,
                            const platform::RasterImage& atlas, platform::RasterGraphics& g);
    virtual int32_t stringWidth(const std::u16string* s);
    int32_t stringWidth(std::u16string_view s);
    // Raises StringIndexOutOfBoundsException for a range outside the string.
    virtual int32_t substringWidth(std::u16string_view s, int32_t offset, int32_t length);

    static std::shared_ptr<Font> getCachedFont(int32_t face, int32_t style, int32_t size);
    static std::shared_ptr<Font> getDefaultFont();
    static std::shared_ptr<Font> getFont(int32_t specifier);
    static std::shared_ptr<Font> getFont(int32_t face, int32_t style, int32_t size);
    static void loadAllResources();

  private:
    static void classInit();
    // Picks or makes the cached atlas of the colour into emuFontImg.
    // The cached atlas of the colour that has what the path draws with (a
    // picture, or a texture on the OpenGL path), else a new tinted one.
    enum class AtlasUse { Raster, Texture };
    void chooseAtlas(int32_t color, AtlasUse use = AtlasUse::Raster);
    int32_t records() const;
    const int8_t* record(char16_t c) const;
    int32_t widthOf(std::u16string_view s) const;
};

}  // namespace lcdui
