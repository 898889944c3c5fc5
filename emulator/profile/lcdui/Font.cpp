#include "emulator/profile/lcdui/Font.h"

#include <array>

#include "emulator/host/Emulator.h"

namespace lcdui {

namespace {

// The six fonts, made on first use in the order small plain, small bold,
// medium plain, medium bold, large plain, large bold.
struct FontSet {
    std::array<std::shared_ptr<Font>, 6> fonts;
    FontSet() {
        host::Emulator::printlnClassOpen("javax.microedition.lcdui.Font");
        const int32_t sizes[] = {Font::SIZE_SMALL, Font::SIZE_MEDIUM, Font::SIZE_LARGE};
        for (int i = 0; i < 6; ++i) {
            fonts[size_t(i)] = std::make_shared<Font>(Font::FACE_SYSTEM, i % 2, sizes[i / 2]);
        }
    }
};

const FontSet& fontSet() {
    static const FontSet set;
    return set;
}

}  // namespace

Font::Font(int32_t face, int32_t style, int32_t size)
    : emuFontFace(face), emuFontStyle(style), emuFontSize(size) {}

int32_t Font::charWidth(char16_t) { return FALLBACK_SIZE; }

void Font::drawString(platform::RasterGraphics& g, const std::u16string* s, int32_t x, int32_t y,
                      int32_t) {
    if (s == nullptr) return;
    // The fallback's baseline lies its size below the top.
    g.drawString(*s, x, y + FALLBACK_SIZE);
}

void Font::drawStringGL(const std::u16string*, int32_t, int32_t, int32_t) {}

int32_t Font::getBaselinePosition() {
    const int32_t h = getHeight();
    return h - h / 3;
}

int32_t Font::getHeight() { return emuFontImg ? printFontHeight : FALLBACK_SIZE; }

int32_t Font::stringWidth(const std::u16string* s) {
    if (s == nullptr) return 0;
    return int32_t(s->size()) * FALLBACK_SIZE * 2 / 3;
}

std::shared_ptr<Font> Font::getCachedFont(int32_t, int32_t style, int32_t size) {
    const auto& f = fontSet().fonts;
    switch (style | size) {
        case 0: return f[2];
        case 1: return f[3];
        case 9: return f[1];
        case 16: return f[4];
        case 17: return f[5];
        default: return f[0];
    }
}

std::shared_ptr<Font> Font::getDefaultFont() { return getCachedFont(0, 0, 0); }

std::shared_ptr<Font> Font::getFont(int32_t specifier) {
    return getCachedFont(specifier & 0x30, specifier & 7, specifier & 0x18);
}

std::shared_ptr<Font> Font::getFont(int32_t face, int32_t style, int32_t size) {
    return getCachedFont(face, style, size);
}

}  // namespace lcdui
