// Renders the handset font sets: for each set and each of small/medium/large x
// plain/bold, a glyph atlas (8-bit palette PNG, glyphs on black, background on
// transparent entries) and a metrics file of 256 six-byte records for the
// characters 32..287.
//
// usage: fontsets <plain.ttf> <bold.ttf> <output folder>

#include <ft2build.h>
#include FT_FREETYPE_H
#include <png.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "tools/common/FreeTypeHandles.h"

namespace {

constexpr int kFirstChar = 32;
constexpr int kRecords = 256;
constexpr int kAtlasWidth = 256;
// Cell corners are stored as value - 128 in a signed byte, and the font code
// expects atlases from 45 to 260 pixels on a side.
constexpr int kMaxCorner = 255;
constexpr int kMinSide = 45;
constexpr int kMaxSide = 260;

struct SetSizes {
    const char* name;
    std::array<int, 3> ppem;  // small, medium, large
};

// Pixel sizes by handset class, growing with the canvas area the launcher
// picks each set for: the Siemens smallest, the Sony Ericsson largest.
constexpr SetSizes kSets[] = {
    {"NK-3300", {8, 9, 11}},   {"NK-6020", {8, 10, 11}}, {"NK-6600", {9, 11, 13}},
    {"SE-S700", {11, 13, 16}}, {"SI-SL55", {8, 9, 10}},
};
constexpr const char* kSizeNames[] = {"small", "medium", "large"};

struct Atlas {
    int width = kAtlasWidth;
    int height = 0;
    std::vector<uint8_t> pixels;  // 0 = glyph (black), 1 = background
};

struct Glyph {
    int advance = 0;
    int left = 0;  // ink offset inside the cell
    int top = 0;
    int width = 0;
    int rows = 0;
    std::vector<uint8_t> ink;
};

// One glyph rendered to 1-bit coverage, with its hinted advance widened where
// the ink would stick out of the cell (records have no horizontal offset).
Glyph renderGlyph(FT_Face face, FT_ULong code) {
    Glyph glyph;
    FT_UInt index = FT_Get_Char_Index(face, code);
    if (index == 0 && code != ' ') return glyph;
    if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT | FT_LOAD_TARGET_MONO) != 0 ||
        FT_Render_Glyph(face->glyph, FT_RENDER_MODE_MONO) != 0) {
        return glyph;
    }
    const FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    int shift = std::max(0, -slot->bitmap_left);
    glyph.left = slot->bitmap_left + shift;
    glyph.top = slot->bitmap_top;
    glyph.width = static_cast<int>(bitmap.width);
    glyph.rows = static_cast<int>(bitmap.rows);
    glyph.advance = static_cast<int>((slot->advance.x + 32) >> 6) + shift;
    glyph.advance = std::max(glyph.advance, glyph.left + glyph.width);
    glyph.ink.assign(static_cast<size_t>(glyph.width) * glyph.rows, 0);
    for (int y = 0; y < glyph.rows; ++y) {
        const unsigned char* row = bitmap.buffer + static_cast<ptrdiff_t>(y) * bitmap.pitch;
        for (int x = 0; x < glyph.width; ++x) {
            glyph.ink[static_cast<size_t>(y) * glyph.width + x] =
                (row[x >> 3] >> (7 - (x & 7))) & 1;
        }
    }
    return glyph;
}

bool hasRecord(int code) {
    // C0 and C1 controls and DEL have no glyph on a handset.
    return !(code >= 127 && code < 160);
}

void writePng(const std::filesystem::path& path, const Atlas& atlas) {
    FILE* file = std::fopen(path.string().c_str(), "wb");
    if (!file) throw std::runtime_error("cannot write " + path.string());
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        throw std::runtime_error("libpng failed writing " + path.string());
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(atlas.width),
                 static_cast<png_uint_32>(atlas.height), 8, PNG_COLOR_TYPE_PALETTE,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // Entry 0 is the black of the glyphs; every other entry is a transparent white.
    std::array<png_color, 256> palette{};
    std::array<png_byte, 256> alpha{};
    for (int i = 1; i < 256; ++i) palette[i] = {255, 255, 255};
    alpha[0] = 255;
    png_set_PLTE(png, info, palette.data(), 256);
    png_set_tRNS(png, info, alpha.data(), 256, nullptr);
    png_write_info(png, info);
    for (int y = 0; y < atlas.height; ++y) {
        png_write_row(png, atlas.pixels.data() + static_cast<size_t>(y) * atlas.width);
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    if (std::fclose(file) != 0) throw std::runtime_error("cannot write " + path.string());
}

void writeFont(FT_Face face, int ppem, const std::filesystem::path& base) {
    if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(ppem)) != 0) {
        throw std::runtime_error("cannot set pixel size " + std::to_string(ppem));
    }
    const int ascent = static_cast<int>((face->size->metrics.ascender + 63) >> 6);
    const int descent = static_cast<int>((-face->size->metrics.descender + 63) >> 6);
    const int height = ascent + descent;

    std::vector<Glyph> glyphs(kRecords);
    for (int k = 0; k < kRecords; ++k) {
        if (hasRecord(kFirstChar + k)) glyphs[k] = renderGlyph(face, kFirstChar + k);
    }

    // Shelf packing: cells of the full line height, left to right, row by row.
    std::vector<std::array<int8_t, 6>> records(kRecords);
    std::vector<std::pair<int, int>> corners(kRecords, {0, 0});
    int x = 0;
    int y = 0;
    for (int k = 0; k < kRecords; ++k) {
        const Glyph& glyph = glyphs[k];
        if (glyph.advance == 0) continue;
        if (x + glyph.advance > kAtlasWidth) {
            x = 0;
            y += height;
        }
        if (y > kMaxCorner || y + height > kMaxSide) {
            throw std::runtime_error("atlas overflow at " + std::to_string(ppem) + " px");
        }
        corners[k] = {x, y};
        records[k] = {0,
                      0,
                      static_cast<int8_t>(glyph.advance),
                      static_cast<int8_t>(height),
                      static_cast<int8_t>(x - 128),
                      static_cast<int8_t>(y - 128)};
        x += glyph.advance;
    }
    if (records[0][3] != height) throw std::runtime_error("the space has no cell");

    Atlas atlas;
    atlas.height = std::max(kMinSide, y + height);
    atlas.pixels.assign(static_cast<size_t>(atlas.width) * atlas.height, 1);
    for (int k = 0; k < kRecords; ++k) {
        const Glyph& glyph = glyphs[k];
        auto [cx, cy] = corners[k];
        for (int gy = 0; gy < glyph.rows; ++gy) {
            int py = cy + ascent - glyph.top + gy;
            if (py < cy || py >= cy + height) continue;  // ink beyond the line box
            for (int gx = 0; gx < glyph.width; ++gx) {
                if (!glyph.ink[static_cast<size_t>(gy) * glyph.width + gx]) continue;
                atlas.pixels[static_cast<size_t>(py) * atlas.width + cx + glyph.left + gx] = 0;
            }
        }
    }

    writePng(base.string() + ".png", atlas);
    std::ofstream cor(base.string() + ".cor", std::ios::binary);
    for (const auto& record : records) {
        cor.write(reinterpret_cast<const char*>(record.data()), 6);
    }
    if (!cor.flush()) throw std::runtime_error("cannot write " + base.string() + ".cor");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s <plain.ttf> <bold.ttf> <output folder>\n", argv[0]);
        return 2;
    }
    try {
        const tools::FreeTypeLibrary library;
        const tools::FreeTypeFace plain(library, argv[1]);
        const tools::FreeTypeFace bold(library, argv[2]);
        for (const SetSizes& set : kSets) {
            std::filesystem::path folder = std::filesystem::path(argv[3]) / set.name;
            std::filesystem::create_directories(folder);
            for (int size = 0; size < 3; ++size) {
                std::string stem = kSizeNames[size];
                writeFont(plain.get(), set.ppem[size], folder / (stem + "_plain"));
                writeFont(bold.get(), set.ppem[size], folder / (stem + "_bold"));
            }
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "fontsets: %s\n", e.what());
        return 1;
    }
    return 0;
}
