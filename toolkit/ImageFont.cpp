/*
 * Measures and draws text either from a strip image with a glyph table or, without a strip,
 * through a system font with an optional one-pixel outline. The constructor reads the table into
 * parallel arrays, one entry per glyph, and a hash table that maps characters to their index.
 * Measuring and drawing both go through getCharIndex, so they agree on the replacement for a
 * character the table lacks. Whether mFontImage is set decides between the two ways in nearly
 * every method.
 */
#include "toolkit/ImageFont.h"

#include <algorithm>
#include <functional>

#include "base/Errors.h"
#include "emulator/profile/lcdui/Font.h"
#include "emulator/profile/lcdui/Graphics.h"
#include "emulator/profile/lcdui/Image.h"
#include "toolkit/DataInputStream.h"

namespace toolkit {

using lcdui::Graphics;

ImageFont::ImageFont(std::shared_ptr<lcdui::Image> strip, DataInputStream* glyphTable,
                     std::shared_ptr<lcdui::Font> systemFont, int32_t color, int32_t borderColor)
    : mFontImage(std::move(strip)) {
    if (mFontImage && glyphTable) {
        try {
            readGlyphs(*glyphTable);
            // The system font members keep their defaults on this path, as the strip serves every
            // request.
            return;
        } catch (const base::Exception&) {
        }
    }
    // One empty slot is enough for lookup to end at once with CHARACTER_NOT_FOUND.
    if (mHashTableEntries.empty()) mHashTableEntries.assign(1, 0);
    mSystemFont = std::move(systemFont);
    mSystemFontColor = color;
    mSystemFontBorderColor = borderColor;
    // BORDER_DISABLED is a marker passed in place of a colour; any other value turns the outline
    // on.
    mEnableSystemBorders = borderColor != BORDER_DISABLED;
}

void ImageFont::readGlyphs(DataInputStream& in) {
    const int32_t count = in.readShort();
    mCharacterSpacing = in.readByte();
    mFontAscent = in.readByte();
    mFontDescent = in.readByte();
    if (count < 0) throw base::NegativeArraySizeException(std::to_string(count));
    // Leaves about a quarter of the table free, then rounds up to a power of two, which the mask
    // in insert and lookup needs. 100 glyphs give 133 and so 256 slots.
    const int32_t q = count * 4 / 3;
    size_t size = 1;
    while (q > 1 && size < static_cast<size_t>(q)) size <<= 1;
    mHashTableEntries.assign(size, 0);
    const auto n = static_cast<size_t>(count);
    mCharacterXs.assign(n, 0);
    mCharacterYs.assign(n, 0);
    mCharacterWidths.assign(n, 0);
    mCharacterHeights.assign(n, 0);
    mCharacterAscents.assign(n, 0);
    int32_t read = 0;
    while (read < count) {
        // Glyphs come in runs of consecutive characters: a run of 3 starting at 65 describes A, B
        // and C. The check against count stops a run that is longer than the table.
        const int32_t run = in.readUnsignedByte();
        const int32_t first = in.readUnsignedShort();
        for (int32_t k = 0; k < run && read < count; ++k, ++read) {
            // The arrays fill from the back: with 3 glyphs the first one read gets index 2 and the
            // last one index 0.
            const auto index = static_cast<size_t>(count - 1 - read);
            mCharacterXs[index] = static_cast<uint8_t>(in.readUnsignedByte());
            mCharacterYs[index] = in.readShort();
            mCharacterWidths[index] = in.readByte();
            mCharacterHeights[index] = in.readByte();
            mCharacterAscents[index] = in.readByte();
            insert(static_cast<char16_t>(first + k), count - 1 - read);
        }
    }
}

uint32_t ImageFont::hash(char16_t c) {
    // Unsigned arithmetic, so an overflow simply wraps; the callers use only the low bits.
    return (static_cast<uint32_t>(c) + 0x1234u) * (static_cast<uint32_t>(c) + 0x4321u);
}

void ImageFont::insert(char16_t c, int32_t index) {
    const size_t size = mHashTableEntries.size();
    const uint32_t h = hash(c);
    for (size_t k = 0; k < size; ++k) {
        int32_t& slot = mHashTableEntries[(h + k) & (size - 1)];
        if (slot == 0) {
            // Character in the upper half, glyph index in the lower: A (0x41) with index 5 becomes
            // 0x00410005. Zero marks a free slot.
            slot = static_cast<int32_t>((static_cast<uint32_t>(c) << 16) |
                                        (static_cast<uint32_t>(index) & 0xFFFFu));
            return;
        }
    }
}

int32_t ImageFont::lookup(char16_t c) const {
    const size_t size = mHashTableEntries.size();
    const uint32_t h = hash(c);
    // Must probe in the same order as insert. The bound matters because a small table can be full:
    // 2 glyphs get exactly 2 slots, and a missing character would never meet a free one.
    for (size_t k = 0; k < size; ++k) {
        const auto slot = static_cast<uint32_t>(mHashTableEntries[(h + k) & (size - 1)]);
        if (slot == 0) return CHARACTER_NOT_FOUND;
        if ((slot >> 16) == c) return static_cast<int32_t>(slot & 0xFFFFu);
    }
    return CHARACTER_NOT_FOUND;
}

int32_t ImageFont::getCharIndex(char16_t c) const {
    const int32_t index = lookup(c);
    // A character without a glyph takes the place of a space, as long as the table has one.
    return index != CHARACTER_NOT_FOUND ? index : lookup(u' ');
}

int32_t ImageFont::charWidth(char16_t c) {
    if (!mFontImage) return mSystemFont ? mSystemFont->charWidth(c) : 0;
    const int32_t index = getCharIndex(c);
    // A table without a space glyph: the character is skipped.
    if (index == CHARACTER_NOT_FOUND) return 0;
    return mCharacterWidths[static_cast<size_t>(index)] + mCharacterSpacing;
}

int32_t ImageFont::tableWidth(std::u16string_view s) {
    int32_t width = 0;
    for (char16_t c : s) width += charWidth(c);
    // Negative spacing makes glyphs overlap, but the last one has no follower. Two glyphs 6 wide
    // with spacing -1 add up to 10, and giving 1 back makes the true 11.
    if (mCharacterSpacing < 0) width -= mCharacterSpacing;
    return width;
}

int32_t ImageFont::stringWidth(const std::u16string& s) {
    if (mFontImage) return tableWidth(s);
    if (!mSystemFont) return 0;
    return mSystemFont->stringWidth(std::u16string_view(s)) +
           (mEnableSystemBorders ? 2 * SYSTEM_FONT_BORDER_WIDTH : 0);
}

int32_t ImageFont::substringWidth(const std::u16string& s, int32_t offset, int32_t length) {
    // Negative values are ruled out first, so the sum is formed in size_t and cannot overflow on
    // its way to the comparison.
    if (offset < 0 || length < 0 || static_cast<size_t>(offset) + length > s.size()) {
        throw base::StringIndexOutOfBoundsException(std::to_string(offset));
    }
    return stringWidth(s.substr(static_cast<size_t>(offset), static_cast<size_t>(length)));
}

int32_t ImageFont::getHeight() {
    if (mFontImage) return mFontAscent + mFontDescent;
    if (!mSystemFont) return 0;
    return mSystemFont->getHeight() + (mEnableSystemBorders ? 2 * SYSTEM_FONT_BORDER_WIDTH : 0);
}

int32_t ImageFont::getBaselinePosition() {
    if (mFontImage) return mFontAscent;
    return mSystemFont ? mSystemFont->getBaselinePosition() : 0;
}

int32_t ImageFont::getEmptyStringWidth() {
    return !mFontImage && mEnableSystemBorders ? 2 * SYSTEM_FONT_BORDER_WIDTH : 0;
}

void ImageFont::drawTable(Graphics& g, std::u16string_view s, int32_t width, int32_t x, int32_t y,
                          int32_t anchor) {
    // Vertical centring is not supported with a strip: nothing is drawn at all.
    if (anchor & Graphics::VCENTER) return;
    if (anchor & Graphics::HCENTER) {
        x -= width >> 1;
    } else if (anchor & Graphics::RIGHT) {
        x -= width;
    }
    // Without TOP or BOTTOM, y is taken as the baseline itself.
    int32_t baseline = y;
    if (anchor & Graphics::TOP) {
        baseline = y + mFontAscent;
    } else if (anchor & Graphics::BOTTOM) {
        baseline = y - mFontDescent;
    }
    for (char16_t c : s) {
        const int32_t index = getCharIndex(c);
        if (index == CHARACTER_NOT_FOUND) continue;
        const auto i = static_cast<size_t>(index);
        const int32_t w = mCharacterWidths[i];
        if (c != u' ') {
            const int32_t top = baseline - mCharacterAscents[i];
            // The whole strip is shifted so that the wanted glyph lands at x and top, and the
            // rectangle limits drawing to that glyph. For a glyph at 20 in the strip and x at 100,
            // the strip starts at 80.
            g.drawImageWithin(*mFontImage, x - mCharacterXs[i], top - mCharacterYs[i], x, top, w,
                              mCharacterHeights[i]);
        }
        // Spaces are not painted but still advance the position, just as charWidth counts them.
        x += w + mCharacterSpacing;
    }
    // As drawing with a clip per glyph left it.
    g.setClip(g.getClipX(), g.getClipY(), g.getClipWidth(), g.getClipHeight());
}

void ImageFont::drawSystem(Graphics& g, int32_t x, int32_t y, int32_t anchor,
                           const std::function<void(int32_t, int32_t)>& draw) {
    if (!mSystemFont) return;
    g.setFont(mSystemFont);
    const int32_t color = g.getColor();
    if (mEnableSystemBorders) {
        // Moves the text inwards so that its outline stays within the size that stringWidth and
        // getHeight report. Centred text needs no shift.
        if (anchor & Graphics::LEFT) {
            x += SYSTEM_FONT_BORDER_WIDTH;
        } else if (anchor & Graphics::RIGHT) {
            x -= SYSTEM_FONT_BORDER_WIDTH;
        }
        if (anchor & Graphics::TOP) {
            y += SYSTEM_FONT_BORDER_WIDTH;
        } else if (anchor & Graphics::BOTTOM) {
            y -= SYSTEM_FONT_BORDER_WIDTH;
        }
        g.setColor(mSystemFontBorderColor);
        // The outline is the same text drawn one pixel up, left, right and down; the text itself
        // must follow last to lie on top.
        draw(x, y - 1);
        draw(x - 1, y);
        draw(x + 1, y);
        draw(x, y + 1);
    }
    g.setColor(mSystemFontColor);
    draw(x, y);
    // The caller gets its colour back, while the font set above stays on the graphics object.
    g.setColor(color);
}

void ImageFont::drawString(Graphics& g, const std::u16string& s, int32_t x, int32_t y,
                           int32_t anchor) {
    if (mFontImage) {
        drawTable(g, s, stringWidth(s), x, y, anchor);
        return;
    }
    drawSystem(g, x, y, anchor, [&](int32_t px, int32_t py) { g.drawString(s, px, py, anchor); });
}

void ImageFont::drawChar(Graphics& g, char16_t c, int32_t x, int32_t y, int32_t anchor) {
    if (mFontImage) {
        drawTable(g, std::u16string_view(&c, 1), charWidth(c), x, y, anchor);
        return;
    }
    drawSystem(g, x, y, anchor, [&](int32_t px, int32_t py) { g.drawChar(c, px, py, anchor); });
}

}  // namespace toolkit
