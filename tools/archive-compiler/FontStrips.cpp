#include "tools/archive-compiler/FontStrips.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "tools/archive-compiler/DataError.h"
#include "tools/archive-compiler/GlyphTable.h"
#include "tools/archive-compiler/PngImage.h"
#include "tools/common/FreeTypeHandles.h"

namespace archive_compiler {

namespace {

struct Style {
    int imageId;
    int tableId;
    const char* name;
    int ascent;  // the table's font ascent
    int descent;
    // How far glyphs may reach above and below the baseline where they are
    // drawn (at most the table's ascent and descent).
    int glyphAscent;
    int glyphDescent;
    int outline;  // outline radius in pixels
    uint32_t fillTop, fillBottom, outlineColour;
    // Sized by the printable ASCII letters, with taller glyphs (accented
    // capitals) drawn smaller until they fit; otherwise every glyph decides.
    bool sizedByAscii;
};

// Gold headline letters with a dark red rim; white body text with a black
// rim; a greyed variant for locked items. The selected item is drawn over
// the dark red backdrop like the others, so its letters are the brightest:
// white turning to pale gold, which is brighter than the body text's grey.
// Titles centre the large font's 65-pixel line in a 50-pixel bar, which puts
// the baseline 18 pixels below the bar's top: no glyph may rise higher.
constexpr std::array<Style, 4> kStyles = {{
    {102, 118, "large", 25, 40, 18, 32, 2, 0xFFF0A0, 0xFFA000, 0x500000, true},
    {103, 119, "small", 20, 22, 20, 22, 1, 0xFFFFFF, 0xE8E8E8, 0x000000, false},
    {104, 120, "small dim", 20, 22, 20, 22, 1, 0xA0A0A0, 0x808080, 0x202020, false},
    {105, 121, "small highlight", 21, 23, 21, 23, 1, 0xFFFFFF, 0xFFF070, 0x000000, false},
}};

constexpr int kStripWidth = 256;  // glyph x positions are single bytes

// One rendered glyph with its rim, ready to be placed in the strip.
struct Cell {
    int character = 0;
    int width = 0;
    int height = 0;
    int ascent = 0;
    std::vector<uint8_t> fill;  // coverage per pixel
    std::vector<uint8_t> rim;   // coverage grown by the outline radius
};

std::vector<int> allCharacters() {
    std::vector<int> chars;
    for (const auto& [first, last] : GlyphTable::characterRuns()) {
        for (int c = first; c <= last; ++c) chars.push_back(c);
    }
    return chars;
}

Cell renderCell(FT_Face face, int character, int outline) {
    if (FT_Get_Char_Index(face, static_cast<FT_ULong>(character)) == 0) {
        char text[64];
        std::snprintf(text, sizeof text, "font has no glyph for U+%04X", character);
        throw DataError(text);
    }
    if (FT_Load_Char(face, static_cast<FT_ULong>(character), FT_LOAD_RENDER))
        throw DataError("glyph does not render");
    const FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    const int advance = static_cast<int>((slot->advance.x + 32) >> 6);
    const int left = slot->bitmap_left;
    const int top = slot->bitmap_top;
    const int w = static_cast<int>(bitmap.width);
    const int h = static_cast<int>(bitmap.rows);
    const int x0 = std::min(0, left) - outline;
    const int x1 = std::max(advance, left + w) + outline;
    Cell cell;
    cell.character = character;
    cell.ascent = std::max(top, 0) + outline;
    cell.height = cell.ascent + std::max(h - top, 0) + outline;
    cell.width = x1 - x0;
    cell.fill.assign(static_cast<size_t>(cell.width) * cell.height, 0);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const int cx = left + x - x0;
            const int cy = cell.ascent - top + y;
            cell.fill[static_cast<size_t>(cy) * cell.width + cx] =
                bitmap.buffer[y * bitmap.pitch + x];
        }
    }
    cell.rim.assign(cell.fill.size(), 0);
    for (int y = 0; y < cell.height; ++y) {
        for (int x = 0; x < cell.width; ++x) {
            int best = 0;
            for (int dy = -outline; dy <= outline; ++dy) {
                for (int dx = -outline; dx <= outline; ++dx) {
                    const int sx = x + dx;
                    const int sy = y + dy;
                    if (sx < 0 || sy < 0 || sx >= cell.width || sy >= cell.height) continue;
                    if (dx * dx + dy * dy > outline * outline + outline) continue;
                    best =
                        std::max<int>(best, cell.fill[static_cast<size_t>(sy) * cell.width + sx]);
                }
            }
            cell.rim[static_cast<size_t>(y) * cell.width + x] = static_cast<uint8_t>(best);
        }
    }
    return cell;
}

bool fits(const Cell& cell, const Style& style) {
    return cell.ascent <= style.glyphAscent && cell.height - cell.ascent <= style.glyphDescent;
}

// The largest pixel size at which the sizing glyphs (all of them, or the
// printable ASCII ones) stay inside the style's glyph ascent and descent;
// any other glyph too tall at that size is rendered at the largest size
// that fits.
std::vector<Cell> renderFitting(FT_Face face, const Style& style) {
    const std::vector<int> all = allCharacters();
    std::vector<int> sizing;
    for (int c : all) {
        if (!style.sizedByAscii || (c >= 0x20 && c <= 0x7E)) sizing.push_back(c);
    }
    auto fitsAt = [&](int size) {
        FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(size));
        for (int c : sizing) {
            if (!fits(renderCell(face, c, style.outline), style)) return false;
        }
        return true;
    };
    int size = 48;
    while (size >= 8 && !fitsAt(size)) --size;
    if (size < 8) throw DataError(std::string(style.name) + ": no size fits");
    std::vector<Cell> cells;
    for (int c : all) {
        for (int s = size;; --s) {
            if (s < 8) throw DataError(std::string(style.name) + ": a glyph fits at no size");
            FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(s));
            Cell cell = renderCell(face, c, style.outline);
            if (fits(cell, style)) {
                cells.push_back(std::move(cell));
                break;
            }
        }
    }
    return cells;
}

uint8_t mix(uint32_t top, uint32_t bottom, int shift, int y, int height) {
    const int a = static_cast<int>((top >> shift) & 0xFF);
    const int b = static_cast<int>((bottom >> shift) & 0xFF);
    return static_cast<uint8_t>(a + (b - a) * y / std::max(height - 1, 1));
}

void renderStyle(FT_Face face, const Style& style, const std::string& assetsDir) {
    std::vector<Cell> cells = renderFitting(face, style);
    GlyphTable table;
    table.spacing = 0;
    table.ascent = style.ascent;
    table.descent = style.descent;
    // Shelf packing: rows of glyphs, each row as tall as its tallest glyph.
    int x = 0;
    int y = 0;
    int rowHeight = 0;
    for (const Cell& cell : cells) {
        if (x + cell.width > kStripWidth) {
            x = 0;
            y += rowHeight;
            rowHeight = 0;
        }
        table.glyphs.push_back({cell.character, x, y, cell.width, cell.height, cell.ascent});
        x += cell.width;
        rowHeight = std::max(rowHeight, cell.height);
    }
    PngImage strip(kStripWidth, y + rowHeight);
    for (size_t i = 0; i < cells.size(); ++i) {
        const Cell& cell = cells[i];
        const GlyphTable::Glyph& g = table.glyphs[i];
        for (int cy = 0; cy < cell.height; ++cy) {
            for (int cx = 0; cx < cell.width; ++cx) {
                const size_t k = static_cast<size_t>(cy) * cell.width + cx;
                const int fill = cell.fill[k];
                const int rim = cell.rim[k];
                const int alpha = fill + rim * (255 - fill) / 255;
                if (alpha == 0) continue;
                uint8_t* p = strip.pixel(g.x + cx, g.y + cy);
                for (int channel = 0; channel < 3; ++channel) {
                    const int shift = 16 - 8 * channel;
                    const int top = mix(style.fillTop, style.fillBottom, shift, cy, cell.height);
                    const int line = static_cast<int>((style.outlineColour >> shift) & 0xFF);
                    const int value = (top * fill + line * rim * (255 - fill) / 255) / alpha;
                    p[channel] = static_cast<uint8_t>(std::min(value, 255));
                }
                p[3] = static_cast<uint8_t>(alpha);
            }
        }
    }
    strip.write(assetsDir + "/images/" + std::to_string(style.imageId) + ".png");
    table.writeSource(assetsDir + "/fonts/" + std::to_string(style.tableId) + ".txt",
                      std::string("Glyph table of the ") + style.name + " font, strip image " +
                          std::to_string(style.imageId) + ".png (generated by the fonts mode)");
}

}  // namespace

void FontStrips::render(const std::string& fontPath, const std::string& assetsDir) {
    const tools::FreeTypeLibrary library;
    const tools::FreeTypeFace face(library, fontPath);
    for (const Style& style : kStyles) renderStyle(face.get(), style, assetsDir);
}

}  // namespace archive_compiler
