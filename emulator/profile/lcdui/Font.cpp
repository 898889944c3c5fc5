/*
 * Measures and draws text from two files per font: a metrics file of fixed-size glyph records and
 * a PNG atlas holding the glyph pictures. The first request for a font builds six shared fonts,
 * and the first constructor loads the files they all use. A character is looked up as a metrics
 * record, whose fields give its width, its place on the line and its cell in the atlas. Drawing
 * first picks an atlas tinted in the text colour from a small per-font cache. Without an atlas the
 * metrics come from a fixed size, and the raster path draws with a desktop font.
 */
#include "emulator/profile/lcdui/Font.h"

#include <algorithm>
#include <mutex>

#include "base/Errors.h"
#include "emulator/core/DebugOutput.h"
#include "emulator/core/GLMaster.h"
#include "emulator/core/HostConfiguration.h"
#include "emulator/core/HostFiles.h"
#include "emulator/profile/lcdui/Image.h"

namespace lcdui {

namespace {

// Bytes in one glyph record, each read as signed: 0 is the x offset, 1 the y offset, 2 the cell
// width and advance, 3 the cell height, 4 and 5 the cell's column and row in the atlas. The last
// two are stored less 128, so that 0..255 fits a signed byte.
constexpr size_t kRecordSize = 6;

void announce() {
    core::DebugOutput::announceClassOpen("javax.microedition.lcdui.Font");
}

}  // namespace

void Font::classInit() {
    // The constructors run inside call_once, so neither they nor what they call may go through
    // getCachedFont or getDefaultFont: entering the same flag again would deadlock. If one throws,
    // the flag stays unset and the next request starts over.
    std::call_once(processData().classInitialised, [] {
        announce();
        smallPlainFont = std::make_shared<Font>(FACE_SYSTEM, STYLE_PLAIN, SIZE_SMALL);
        smallBoldFont = std::make_shared<Font>(FACE_SYSTEM, STYLE_BOLD, SIZE_SMALL);
        mediumPlainFont = std::make_shared<Font>(FACE_SYSTEM, STYLE_PLAIN, SIZE_MEDIUM);
        mediumBoldFont = std::make_shared<Font>(FACE_SYSTEM, STYLE_BOLD, SIZE_MEDIUM);
        largePlainFont = std::make_shared<Font>(FACE_SYSTEM, STYLE_PLAIN, SIZE_LARGE);
        largeBoldFont = std::make_shared<Font>(FACE_SYSTEM, STYLE_BOLD, SIZE_LARGE);
    });
}

Font::Font(int32_t face, int32_t style, int32_t size)
    : emuFontFace(face), emuFontStyle(style), emuFontSize(size) {
    // The flag is set even when files were missing, so later fonts do not search the disk again.
    if (!emuResourcesLoaded) {
        loadAllResources();
        emuResourcesLoaded = true;
    }
    // Style and size use separate bits, so their OR names one font: bold 1 with large 16 gives 17.
    // An italic or underlined style, such as 2 | 8 = 10, matches no case; both files stay null and
    // the font uses the fallback.
    switch (style | size) {
        case 0:
            emuFontPng = emuFontMediumPlainPng;
            emuFontCor = emuFontMediumPlainCor;
            break;
        case 1:
            emuFontPng = emuFontMediumBoldPng;
            emuFontCor = emuFontMediumBoldCor;
            break;
        case 8:
            emuFontPng = emuFontSmallPlainPng;
            emuFontCor = emuFontSmallPlainCor;
            break;
        case 9:
            emuFontPng = emuFontSmallBoldPng;
            emuFontCor = emuFontSmallBoldCor;
            break;
        case 16:
            emuFontPng = emuFontLargePlainPng;
            emuFontCor = emuFontLargePlainCor;
            break;
        case 17:
            emuFontPng = emuFontLargeBoldPng;
            emuFontCor = emuFontLargeBoldCor;
            break;
        default:
            break;
    }
    if (emuFontPng) {
        // Decoded from a copy: the file stays untouched for later tinting.
        core::Bytes copy = *emuFontPng;
        emuFontImg = Image::createImage(core::HostFiles::loadImage(copy, nullptr, nullptr));
        // The untinted atlas takes slot 0, whose colour entry starts as 0, so drawing in colour 0
        // can use it without another decode.
        emuFontCacheImg[0] = emuFontImg;
    }
    // A metrics file shorter than one record has no height and no glyphs.
    if (emuFontCor && emuFontCor->size() >= kRecordSize) printFontHeight = (*emuFontCor)[3];
    if (!font) {
        // fontconfig takes a while to read its configuration, and the first
        // fonts are made at start-up, before the window is built.
        font = platform::SystemFont::matchInBackground("Arial", platform::SystemFont::Weight::Bold,
                                                       FALLBACK_SIZE);
        // Contexts that never had a font set draw with it too.
        platform::RasterGraphics::defaultFont = font;
    }
}

void Font::loadAllResources() {
    static const char* const kNames[] = {
        "small_plain.cor",  "small_bold.cor",  "medium_plain.cor", "medium_bold.cor",
        "large_plain.cor",  "large_bold.cor",  "small_plain.png",  "small_bold.png",
        "medium_plain.png", "medium_bold.png", "large_plain.png",  "large_bold.png",
    };
    // Paired with kNames by index. The six metrics files must stay first, because the zeroing loop
    // below works on targets 0 to 5.
    File* const targets[] = {
        &emuFontSmallPlainCor, &emuFontSmallBoldCor,  &emuFontMediumPlainCor,
        &emuFontMediumBoldCor, &emuFontLargePlainCor, &emuFontLargeBoldCor,
        &emuFontSmallPlainPng, &emuFontSmallBoldPng,  &emuFontMediumPlainPng,
        &emuFontMediumBoldPng, &emuFontLargePlainPng, &emuFontLargeBoldPng,
    };
    // One attempt: a file neither on disk nor in the archive ends it silently.
    try {
        for (size_t i = 0; i < std::size(kNames); ++i) {
            std::string path =
                "QuillibarEmuFonts/" + core::HostConfiguration::emuHandsetFont + "/" + kNames[i];
            std::optional<core::Bytes> bytes = core::HostFiles::loadFile(path);
            // An empty result leaves this target null and the loop goes on; a base::Exception ends
            // the loop, and the files stored before it are kept.
            if (bytes) *targets[i] = std::make_shared<core::Bytes>(std::move(*bytes));
        }
    } catch (const base::Exception&) {
    }
    // Horizontal offsets are ignored: zero them, stopping at the first missing file.
    for (size_t i = 0; i < 6; ++i) {
        File& cor = *targets[i];
        if (!cor) break;
        // A partial record at the end is left alone, as records() also ignores it: a 20-byte file
        // has records at 0, 6 and 12.
        for (size_t at = 0; at + kRecordSize <= cor->size(); at += kRecordSize) (*cor)[at] = 0;
    }
}

// The face is ignored. Size small with plain style (8) and every combination not listed share the
// default case, so italic medium, 2 | 0 = 2, yields the small plain font.
std::shared_ptr<Font> Font::getCachedFont(int32_t, int32_t style, int32_t size) {
    classInit();
    switch (style | size) {
        case 0:
            return mediumPlainFont;
        case 1:
            return mediumBoldFont;
        case 9:
            return smallBoldFont;
        case 16:
            return largePlainFont;
        case 17:
            return largeBoldFont;
        default:
            return smallPlainFont;
    }
}

std::shared_ptr<Font> Font::getFont(int32_t face, int32_t style, int32_t size) {
    return getCachedFont(face, style, size);
}

// Splits a packed specifier: the low three bits are the style and 0x18 holds the size. 17 gives
// style 1 and size 16, the large bold font; FONT_STATIC_TEXT (0) gives medium plain and
// FONT_INPUT_TEXT (1) medium bold.
std::shared_ptr<Font> Font::getFont(int32_t specifier) {
    return getCachedFont(specifier & 0x30, specifier & 7, specifier & 0x18);
}

std::shared_ptr<Font> Font::getDefaultFont() {
    classInit();
    return mediumPlainFont;
}

int32_t Font::records() const {
    return emuFontCor ? static_cast<int32_t>(emuFontCor->size() / kRecordSize) : 0;
}

// Records start at character printFont_Min, 32: 'A' is 65, so record 33 at byte 198. Characters
// below 32 or past the last record give null, which callers must check. The pointer is into
// emuFontCor and lasts only as long as those bytes.
const int8_t* Font::record(char16_t c) const {
    const int32_t k = static_cast<int32_t>(c) - printFont_Min;
    if (k < 0 || k >= records()) return nullptr;
    return emuFontCor->data() + static_cast<size_t>(k) * kRecordSize;
}

int32_t Font::widthOf(std::u16string_view s) const {
    int32_t width = 0;
    for (char16_t c : s) {
        // Characters without a record add nothing, just as drawString skips them, so the measured
        // width matches the drawn one.
        if (const int8_t* r = record(c)) width += r[2];
    }
    return width;
}

// With an atlas this is the cell height of the first record, taken once in the constructor; it is
// 0 if the metrics were missing or too short.
int32_t Font::getHeight() {
    return emuFontImg ? printFontHeight : FALLBACK_SIZE;
}

int32_t Font::getBaselinePosition() {
    const int32_t h = getHeight();
    // Places the baseline two thirds down, rounded towards the bottom: a height of 12 gives 8, a
    // height of 10 gives 7.
    return h - h / 3;
}

int32_t Font::stringWidth(const std::u16string* s) {
    return s ? stringWidth(*s) : 0;
}

int32_t Font::stringWidth(std::u16string_view s) {
    if (emuFontImg) return widthOf(s);
    // Multiplying before dividing keeps the result exact: 3 characters give 3 * 12 * 2 / 3 = 24,
    // or 8 pixels each.
    return static_cast<int32_t>(s.size()) * FALLBACK_SIZE * 2 / 3;
}

int32_t Font::substringWidth(std::u16string_view s, int32_t offset, int32_t length) {
    // The length is compared with what remains after the offset, since offset + length could
    // overflow. The offset is checked first, so the subtraction cannot wrap. An offset equal to
    // the size with length 0 is valid and measures 0.
    if (offset < 0 || length < 0 || static_cast<size_t>(offset) > s.size() ||
        static_cast<size_t>(length) > s.size() - static_cast<size_t>(offset)) {
        throw base::StringIndexOutOfBoundsException("substringWidth range outside the string");
    }
    return stringWidth(s.substr(static_cast<size_t>(offset), static_cast<size_t>(length)));
}

int32_t Font::charWidth(char16_t c) {
    if (!emuFontImg) return FALLBACK_SIZE;
    const int8_t* r = record(c);
    return r ? r[2] : 0;
}

int32_t Font::charsWidth(std::span<const char16_t> chars, int32_t offset, int32_t length) {
    if (offset < 0 || length < 0 || static_cast<size_t>(offset) > chars.size() ||
        static_cast<size_t>(length) > chars.size() - static_cast<size_t>(offset)) {
        throw base::ArrayIndexOutOfBoundsException("charsWidth range outside the array");
    }
    // Comes after the range check, so a bad range raises with or without an atlas.
    if (!emuFontImg) return FALLBACK_SIZE * length;
    auto part = chars.subspan(static_cast<size_t>(offset), static_cast<size_t>(length));
    return widthOf(std::u16string_view(part.data(), part.size()));
}

// Needs emuFontPng. Both callers return early while emuFontImg is null, and the constructor sets
// that only for a font with a PNG.
void Font::chooseAtlas(int32_t color, AtlasUse use) {
    emuFontImg = nullptr;
    for (int32_t slot = 0; slot < CACHE_SLOTS; ++slot) {
        const std::shared_ptr<Image>& image = emuFontCacheImg[slot];
        // An entry of the right colour that lacks the wanted form is passed over, so one colour
        // can take a slot for each path.
        const bool usable = image && (use == AtlasUse::Texture ? image->glTexture != nullptr
                                                               : image->image != nullptr);
        if (usable && emuFontCacheRGB[slot] == color) {
            emuFontImg = image;
            return;
        }
    }
    // Slots are reused in a ring. The first miss fills slot 1, the fifteenth slot 15, and the
    // sixteenth replaces the untinted atlas in slot 0.
    emuFontCacheCnt = (emuFontCacheCnt + 1) % CACHE_SLOTS;
    emuFontCacheRGB[emuFontCacheCnt] = color;
    core::Bytes copy = *emuFontPng;
    const core::IntList from = {0};
    const core::IntList to = {color};
    emuFontImg = Image::createImage(core::HostFiles::loadImage(copy, &from, &to));
    emuFontCacheImg[emuFontCacheCnt] = emuFontImg;
}

void Font::drawString(platform::RasterGraphics& g, const std::u16string* s, int32_t x, int32_t y,
                      int32_t color) {
    if (s) drawString(g, std::u16string_view(*s), x, y, color);
}

void Font::drawString(platform::RasterGraphics& g, std::u16string_view s, int32_t x, int32_t y,
                      int32_t color) {
    if (!emuFontImg) {
        // The given colour is not used here: the text takes the context's current colour and font.
        // The caller's y is the top of the text, hence the shift down by the fallback size.
        g.drawString(s, x, y + FALLBACK_SIZE);
        return;
    }
    chooseAtlas(color);
    const platform::RasterImage* atlas = emuFontImg->image.get();
    // The clip in user coordinates, to restore before each glyph and at the end.
    const int32_t clipX = g.clipLeft() - g.originX(), clipY = g.clipTop() - g.originY();
    const int32_t clipW = g.clipWidth(), clipH = g.clipHeight();
    int32_t advance = 0;
    for (char16_t c : s) {
        const int8_t* r = record(c);
        if (!r) continue;
        // clipRect can only narrow the clip, so without this reset the second glyph would be cut
        // to the first one's cell and vanish.
        g.setClip(clipX, clipY, clipW, clipH);
        const int32_t gx = x + advance + r[0];
        const int32_t gy = y + r[1];
        if (r[2] != 0) {
            // The whole atlas is drawn, shifted so that the wanted cell lands on (gx, gy), and the
            // clip hides the rest. With r[4] = -118 the cell starts at column 10, so for gx = 50
            // the atlas is drawn at x = 40.
            g.clipRect(gx, gy, r[2], r[3]);
            // An atlas that failed to decode for this colour shows nothing.
            if (atlas) g.drawImage(*atlas, gx - (r[4] + 128), gy - (r[5] + 128));
        }
        advance += r[2];
    }
    g.setClip(clipX, clipY, clipW, clipH);
}

void Font::drawStringGL(const std::u16string* s, int32_t x, int32_t y, int32_t color) {
    // No fallback text on the OpenGL path.
    if (!s || !emuFontImg) return;
    chooseAtlas(color, AtlasUse::Texture);
    core::Texture* atlas = emuFontImg ? emuFontImg->glTexture.get() : nullptr;
    // There is no context to ask, so the caller must set the back end's clip first and pass x and
    // y in display pixels, as Graphics::drawString does.
    const int32_t clipX = core::GLMaster::clipX, clipY = core::GLMaster::clipY;
    const int32_t clipW = core::GLMaster::clipW, clipH = core::GLMaster::clipH;
    int32_t advance = 0;
    for (char16_t c : *s) {
        const int8_t* r = record(c);
        if (!r) continue;
        const int32_t gx = x + advance + r[0];
        const int32_t gy = y + r[1];
        if (r[2] != 0) {
            // The glyph's cell within the caller's clip, as on the raster path;
            // the quad is cut to it, so the scissor stays the clip.
            const int32_t left = std::max(gx, clipX), top = std::max(gy, clipY);
            const int32_t right = std::min(gx + r[2], clipX + clipW);
            const int32_t bottom = std::min(gy + r[3], clipY + clipH);
            // Cells wholly outside the clip are skipped. With gx = 95, a width of 10 and a clip
            // ending at 100, left is 95 and right 100, so 5 columns are drawn.
            if (right > left && bottom > top) {
                core::GLMaster::drawImageWithin(atlas, gx - (r[4] + 128), gy - (r[5] + 128), left,
                                                top, right - left, bottom - top);
            }
        }
        advance += r[2];
    }
}

// Mind the order: y comes before x. The index is a record number, not a character, so 'A' is 33 in
// a set starting at 32. The clip stays narrowed to the cell afterwards, and a caller drawing
// several glyphs must restore it between calls.
void Font::spriteDraw(const core::Bytes& cor, int32_t index, int32_t y, int32_t x,
                      const platform::RasterImage& atlas, platform::RasterGraphics& g) {
    if (index < 0 || static_cast<size_t>(index) >= cor.size() / kRecordSize) {
        throw base::ArrayIndexOutOfBoundsException("spriteDraw record outside the metrics");
    }
    const int8_t* r = cor.data() + static_cast<size_t>(index) * kRecordSize;
    const int32_t gx = x + r[0];
    const int32_t gy = y + r[1];
    if (r[2] != 0) {
        g.clipRect(gx, gy, r[2], r[3]);
        g.drawImage(atlas, gx - (r[4] + 128), gy - (r[5] + 128));
    }
}

}  // namespace lcdui
