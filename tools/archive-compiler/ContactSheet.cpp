/*
 * Lays the images out in a grid and writes them as one PNG. For each entry, write paints a
 * checkerboard, then the picture or a red cross, then the id. That order is needed because
 * pictures are blended with the pixels already on the sheet. Position in the list, not the id,
 * decides the cell. The file is written last, so an error while decoding leaves no new sheet.
 */
#include "tools/archive-compiler/ContactSheet.h"

#include <algorithm>
#include <array>

#include "tools/archive-compiler/DataError.h"
#include "tools/archive-compiler/PngImage.h"

namespace archive_compiler {

namespace {

constexpr int kColumns = 12;
constexpr int kCell = 140;  // picture area, square
constexpr int kLabel = 16;  // label band below the picture
constexpr int kGap = 4;
// Digits become 6 x 10 pixels; starting 3 pixels into the 16-pixel label band, they end at 13.
constexpr int kDigitScale = 2;

// 3 x 5 digits, one row per byte, bit 2 = left column.
constexpr std::array<std::array<uint8_t, 5>, 10> kDigits = {{
    {7, 5, 5, 5, 7},
    {2, 6, 2, 2, 7},
    {7, 1, 7, 4, 7},
    {7, 1, 7, 1, 7},
    {5, 5, 7, 1, 1},
    {7, 4, 7, 1, 7},
    {7, 4, 7, 5, 7},
    {7, 1, 1, 1, 1},
    {7, 5, 7, 5, 7},
    {7, 5, 7, 1, 7},
}};

// Points outside the sheet are ignored, and every pixel set is fully opaque.
void put(PngImage& sheet, int x, int y, uint8_t r, uint8_t g, uint8_t b) {
    if (x < 0 || y < 0 || x >= sheet.width() || y >= sheet.height()) return;
    uint8_t* p = sheet.pixel(x, y);
    p[0] = r;
    p[1] = g;
    p[2] = b;
    p[3] = 255;
}

// Expects a number that is not negative, because a minus sign would index outside kDigits. The
// test 4 >> col walks from the left column: row value 6 lights the left and middle ones. Each
// digit advances 8 pixels, 6 for itself and 2 as a gap.
void drawNumber(PngImage& sheet, int number, int x, int y) {
    const std::string text = std::to_string(number);
    for (char c : text) {
        const auto& rows = kDigits[c - '0'];
        for (int row = 0; row < 5; ++row) {
            for (int col = 0; col < 3; ++col) {
                if (!(rows[row] & (4 >> col))) continue;
                for (int dy = 0; dy < kDigitScale; ++dy) {
                    for (int dx = 0; dx < kDigitScale; ++dx) {
                        put(sheet, x + col * kDigitScale + dx, y + row * kDigitScale + dy, 255, 255,
                            255);
                    }
                }
            }
        }
        x += 4 * kDigitScale;
    }
}

void drawPicture(PngImage& sheet, const PngImage& picture, int left, int top) {
    // Scale down to fit the cell, never up beyond twice the size.
    const double scale = std::min({static_cast<double>(kCell) / picture.width(),
                                   static_cast<double>(kCell) / picture.height(), 2.0});
    // At least one pixel is kept, so a very long, thin picture does not vanish. A 21 x 27 picture
    // hits the limit of 2, becomes 42 x 54 and is centred at offsets 49 and 43.
    const int w = std::max(1, static_cast<int>(picture.width() * scale));
    const int h = std::max(1, static_cast<int>(picture.height() * scale));
    const int x0 = left + (kCell - w) / 2;
    const int y0 = top + (kCell - h) / 2;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Takes the nearest source pixel without smoothing; the clamp guards the last row and
            // column against rounding.
            const uint8_t* s =
                picture.pixel(std::min(picture.width() - 1, static_cast<int>(x / scale)),
                              std::min(picture.height() - 1, static_cast<int>(y / scale)));
            uint8_t* d = sheet.pixel(x0 + x, y0 + y);
            // White with alpha 128 over grey 160 gives (255 * 128 + 160 * 127) / 255 = 207. The
            // sheet's own alpha stays at 255.
            for (int c = 0; c < 3; ++c)
                d[c] = static_cast<uint8_t>((s[c] * s[3] + d[c] * (255 - s[3])) / 255);
        }
    }
}

}  // namespace

void ContactSheet::write(const std::vector<Entry>& entries, const std::string& path) {
    // Rounds up: 13 entries give (13 + 11) / 12 = 2 rows. An empty list gives none, leaving a
    // sheet as high as one gap.
    const int rows = (static_cast<int>(entries.size()) + kColumns - 1) / kColumns;
    const int pitchX = kCell + kGap;
    const int pitchY = kCell + kLabel + kGap;
    PngImage sheet(kColumns * pitchX + kGap, rows * pitchY + kGap);
    for (int y = 0; y < sheet.height(); ++y) {
        for (int x = 0; x < sheet.width(); ++x) put(sheet, x, y, 40, 40, 48);
    }
    for (size_t i = 0; i < entries.size(); ++i) {
        // Entry 13 falls in column 1 of row 1, at left 4 + 144 = 148 and top 4 + 160 = 164.
        const int left = kGap + static_cast<int>(i % kColumns) * pitchX;
        const int top = kGap + static_cast<int>(i / kColumns) * pitchY;
        for (int y = 0; y < kCell; ++y) {
            for (int x = 0; x < kCell; ++x) {
                const uint8_t v = ((x / 8 + y / 8) % 2) ? 200 : 160;
                put(sheet, left + x, top + y, v, v, v);
            }
        }
        if (entries[i].png.empty()) {
            for (int k = 0; k < kCell; ++k) {
                put(sheet, left + k, top + k, 220, 0, 0);
                put(sheet, left + kCell - 1 - k, top + k, 220, 0, 0);
            }
        } else {
            drawPicture(sheet,
                        PngImage::decode(entries[i].png, "image " + std::to_string(entries[i].id)),
                        left, top);
        }
        drawNumber(sheet, entries[i].id, left + 2, top + kCell + 3);
    }
    sheet.write(path);
}

}  // namespace archive_compiler
