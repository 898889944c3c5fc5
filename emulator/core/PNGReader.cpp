#include "emulator/core/PNGReader.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/ConsoleOutput.h"
#include "base/Errors.h"
#include "platform/zlib/Inflater.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace core {

namespace {

// Inflated bytes held at a time: a few dozen rows of a typical picture.
constexpr int64_t kBatchBytes = 64 * 1024;

[[noreturn]] void fail(const std::string& message) {
    throw base::IOException(message);
}

}  // namespace

PNGReader::PNGReader() = default;
PNGReader::~PNGReader() = default;

// Splits the type into its four characters, high byte first: 0x49484452 gives "IHDR". The unsigned
// copy keeps the shift from dragging in sign bits.
std::string PNGReader::chunkTypeToString(int32_t type) {
    const auto u = static_cast<uint32_t>(type);
    return {char(u >> 24), char((u >> 16) & 0xFF), char((u >> 8) & 0xFF), char(u & 0xFF)};
}

std::shared_ptr<platform::RasterImage> PNGReader::read(ByteArray& data) {
    const int64_t signature = data.readLong();
    if (signature != PNG_SIGNATURE) {
        const auto u = static_cast<uint64_t>(signature);
        char hex[24];
        std::snprintf(hex, sizeof hex, "%llx",
                      static_cast<unsigned long long>(signature < 0 ? 0 - u : u));
        base::ConsoleOutput::out().writeLine(std::string("Bad PNG signature: 0x") +
                                             (signature < 0 ? "-" : "") + hex);
        fail("Error reading PNG file");
    }
    bool sawData = false;
    for (;;) {
        const int32_t length = data.readInt();
        const int32_t type = data.readInt();
        // A chunk and its CRC must lie inside the input.
        if (length < 0 || length > data.available() - 4) {
            data.checkAvailable(length < 0 ? -1 : length + 4);
        }
        const int32_t end = data.position() + length;
        switch (type) {
            case CHUNK_IHDR:
                readHeader(data, length);
                break;
            case CHUNK_PLTE:
                readPalette(data, length);
                break;
            case CHUNK_TRNS:
                readTransparency(data, length);
                break;
            case CHUNK_IDAT:
                readData(data, length);
                sawData = true;
                break;
            default:
                break;
        }
        data.setPosition(end);
        data.readInt();  // CRC, not verified
        if (type == CHUNK_IEND) break;
    }
    if (!sawData) fail("Missing IDAT chunk");
    imgDataARGB->setOpaque(imgIsOpaque);
    return imgDataARGB;
}

void PNGReader::readHeader(ByteArray& data, int32_t length) {
    // A PNG has exactly one header; a repeated one could reset what the first set up.
    if (sawHeader) fail("Multiple IHDR chunks");
    // Two 4-byte sides and five single-byte fields make 13.
    if (length != 13) fail("Invalid IHDR length: " + std::to_string(length));
    const int32_t width = data.readInt();
    const int32_t height = data.readInt();
    bitDepth = data.readByte();
    colorType = data.readByte();
    const int32_t compression = data.readByte();
    const int32_t filter = data.readByte();
    const int32_t interlace = data.readByte();
    if (compression != 0) fail("Invalid compression method: " + std::to_string(compression));
    if (filter != 0) fail("Invalid filter method: " + std::to_string(filter));
    if (interlace != 0) fail("Unsupported interlace method: " + std::to_string(interlace));
    // Depth 4 passes for palette pictures only, which is why convertRow unpacks nibbles in its
    // palette case alone.
    if (bitDepth != 8 && !(bitDepth == 4 && colorType == COLOR_TYPE_PALETTE)) {
        fail("Unsupported bit depth: " + std::to_string(bitDepth) +
             " (color type: " + std::to_string(colorType) + ")");
    }
    // The range test comes first because the colour type indexes SAMPLES_PER_PIXEL.
    if (colorType < 0 || colorType > 6 || SAMPLES_PER_PIXEL[colorType] == 0 || colorType == 1) {
        fail("Invalid color type: " + std::to_string(colorType));
    }
    // Both sides can be within MAX_SIDE while their product is too large, so the pixel count is
    // tested as well, in 64 bits to avoid overflow.
    if (width <= 0 || height <= 0 || width > MAX_SIDE || height > MAX_SIDE ||
        int64_t(width) * height > MAX_PIXELS) {
        fail("Unsupported image size: " + std::to_string(width) + " x " + std::to_string(height));
    }
    imgWidth = width;
    imgHeight = height;
    // Only ever cleared: transparency already seen (a tRNS ahead of the header)
    // stays seen.
    if (colorType == COLOR_TYPE_GRAYSCALE_WITH_ALPHA || colorType == COLOR_TYPE_RGB_WITH_ALPHA) {
        imgIsOpaque = false;
    }
    sawHeader = true;
}

// Builds a table of opaque ARGB entries: the bytes FF 80 00 become 0xFFFF8000. A repeated palette
// replaces the table, along with alpha values set in the old one. A zero length gives an empty
// table, against which convertRow rejects every index.
void PNGReader::readPalette(ByteArray& data, int32_t length) {
    const int32_t n = length / 3;
    if (length != 3 * n) fail("Invalid palette length: " + std::to_string(length));
    palette = std::make_unique<std::vector<uint32_t>>(size_t(n));
    const auto* p = reinterpret_cast<const uint8_t*>(data.getData()->data() + data.position());
    for (int32_t i = 0; i < n; ++i, p += 3) {
        (*palette)[size_t(i)] = 0xFF000000u | (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2];
    }
}

void PNGReader::readTransparency(ByteArray& data, int32_t length) {
    if (!palette) {
        fail("Transparency unsupported without a palette. Color type = " +
             std::to_string(colorType));
    }
    // Fewer alpha bytes than entries are allowed; the remaining entries keep the 255 that
    // readPalette gave them.
    if (length > int32_t(palette->size())) {
        fail("Invalid transparency length: " + std::to_string(length));
    }
    const auto* p = reinterpret_cast<const uint8_t*>(data.getData()->data() + data.position());
    for (int32_t i = 0; i < length; ++i) {
        uint32_t& entry = (*palette)[size_t(i)];
        // Only the top byte changes: alpha 0x80 turns 0xFF102030 into 0x80102030.
        entry = (entry & 0x00FFFFFFu) | (uint32_t(p[i]) << 24);
        if (p[i] != 255) imgIsOpaque = false;
    }
}

// Fills exactly n bytes, calling the inflater repeatedly because one call may deliver less. A
// stream that ends early is an error, so rows are never converted from a partly filled batch.
void PNGReader::inflateFully(platform::Inflater& inflater, uint8_t* out, int32_t n) {
    int32_t done = 0;
    while (done < n) {
        int32_t got = 0;
        try {
            got = inflater.inflate(reinterpret_cast<int8_t*>(out + done), n - done);
        } catch (const base::IOException&) {
            fail("Invalid ZLIB data");
        }
        // No output together with no input left, or with a finished stream, means no progress is
        // possible; without this test the loop would not end.
        if (got == 0 && (inflater.needsInput() || inflater.finished())) fail("Invalid ZLIB data");
        done += got;
    }
}

namespace {

// The predictor among left a, above b and upper-left c closest to
// a + b - c; ties prefer a, then b.
inline int32_t paeth(int32_t a, int32_t b, int32_t c) {
    // The distances are taken from p = a + b - c with p cancelled out, so |p - a| is |b - c|. For
    // a = 10, b = 20, c = 12 they are 8, 2 and 6, and b is chosen.
    const int32_t pa = std::abs(b - c), pb = std::abs(a - c), pc = std::abs(a + b - 2 * c);
    return (pa <= pb && pa <= pc) ? a : (pb <= pc ? b : c);
}

// The Sub, Average and Paeth filters with the pixel size known at compile
// time, so the bytes to the left stay in registers.
template <int Bpp>
void undoSub(uint8_t* row, int32_t n) {
    // Works in place from left to right, so the byte one pixel back is already rebuilt. The first
    // pixel has no left neighbour and stays as stored. Sums wrap modulo 256: 200 + 100 gives 44.
    for (int32_t i = Bpp; i < n; ++i) row[i] = uint8_t(row[i] + row[i - Bpp]);
}

template <int Bpp>
void undoAverage(uint8_t* row, const uint8_t* up, int32_t n) {
    // The missing left neighbour of the first pixel counts as zero, leaving half of the byte
    // above.
    for (int32_t i = 0; i < Bpp && i < n; ++i) row[i] = uint8_t(row[i] + (up[i] >> 1));
    // The two neighbours are added as int, so the carry survives until the halving: 255 and 254
    // average to 254.
    for (int32_t i = Bpp; i < n; ++i) row[i] = uint8_t(row[i] + ((row[i - Bpp] + up[i]) >> 1));
}

template <int Bpp>
void undoPaeth(uint8_t* row, const uint8_t* up, int32_t n) {
    // With left and upper-left both zero the predictor is always the byte above, so the first
    // pixel needs no call to paeth.
    for (int32_t i = 0; i < Bpp && i < n; ++i) row[i] = uint8_t(row[i] + up[i]);
    for (int32_t i = Bpp; i < n; ++i) {
        row[i] = uint8_t(row[i] + paeth(row[i - Bpp], up[i], up[i - Bpp]));
    }
}

#if defined(__SSE2__)
// Paeth for four bytes per pixel: the four channels of a pixel at once in
// 16-bit lanes, the same choice as paeth() made per lane.
template <>
void undoPaeth<4>(uint8_t* row, const uint8_t* up, int32_t n) {
    const __m128i zero = _mm_setzero_si128();
    // Widening to 16 bits is needed because the differences are signed and a + b - 2c reaches 510
    // in magnitude. memcpy lets the pixel sit at any address.
    auto load = [](const uint8_t* p) {
        int32_t v;
        std::memcpy(&v, p, 4);
        return _mm_unpacklo_epi8(_mm_cvtsi32_si128(v), _mm_setzero_si128());
    };
    // SSE2 has no 16-bit absolute value; the larger of v and -v serves instead.
    auto abs16 = [&](__m128i v) { return _mm_max_epi16(v, _mm_sub_epi16(zero, v)); };
    // Zero for left and upper-left makes the first pixel follow the general rule without a
    // separate loop.
    __m128i a = zero, c = zero;
    for (int32_t i = 0; i + 4 <= n; i += 4) {
        const __m128i b = load(up + i);
        const __m128i pa = abs16(_mm_sub_epi16(b, c));
        const __m128i pb = abs16(_mm_sub_epi16(a, c));
        const __m128i pc = abs16(_mm_add_epi16(_mm_sub_epi16(b, c), _mm_sub_epi16(a, c)));
        // a where pa <= pb and pa <= pc; else b where pb <= pc; else c.
        const __m128i notA = _mm_or_si128(_mm_cmpgt_epi16(pa, pb), _mm_cmpgt_epi16(pa, pc));
        const __m128i notB = _mm_cmpgt_epi16(pb, pc);
        // The comparisons yield all ones or all zeros per lane, so and/andnot pairs select a value
        // without branching.
        const __m128i bOrC = _mm_or_si128(_mm_and_si128(notB, c), _mm_andnot_si128(notB, b));
        const __m128i pred = _mm_or_si128(_mm_and_si128(notA, bOrC), _mm_andnot_si128(notA, a));
        // Masking to the low byte gives the wrap modulo 256. Without it the pack below would
        // saturate, turning 300 into 255 instead of 44. The result is also the left pixel of the
        // next step.
        a = _mm_and_si128(_mm_add_epi16(load(row + i), pred), _mm_set1_epi16(0xFF));
        const int32_t out = _mm_cvtsi128_si32(_mm_packus_epi16(a, zero));
        std::memcpy(row + i, &out, 4);
        // The pixel above now becomes the upper-left one of the next step.
        c = b;
    }
}

#endif

// The Up filter, sixteen bytes at a time where there is room.
void undoUp(uint8_t* row, const uint8_t* up, int32_t n) {
    int32_t i = 0;
#if defined(__SSE2__)
    for (; i + 16 <= n; i += 16) {
        auto* p = reinterpret_cast<__m128i*>(row + i);
        const __m128i above = _mm_loadu_si128(reinterpret_cast<const __m128i*>(up + i));
        _mm_storeu_si128(p, _mm_add_epi8(_mm_loadu_si128(p), above));
    }
#endif
    for (; i < n; ++i) row[i] = uint8_t(row[i] + up[i]);
}

// R, G, B, A bytes to 0xAARRGGBB: on a little-endian machine the four bytes
// read as one word only need red and blue swapped.
void convertRgbaRow(const uint8_t* row, uint32_t* out, int32_t w) {
    int32_t x = 0;
#if defined(__SSE2__)
    if constexpr (std::endian::native == std::endian::little) {
        const __m128i keep = _mm_set1_epi32(static_cast<int>(0xFF00FF00u));
        const __m128i low = _mm_set1_epi32(0xFF);
        for (; x + 4 <= w; x += 4) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + 4 * x));
            const __m128i blue = _mm_and_si128(_mm_srli_epi32(v, 16), low);
            const __m128i red = _mm_slli_epi32(_mm_and_si128(v, low), 16);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x),
                             _mm_or_si128(_mm_and_si128(v, keep), _mm_or_si128(red, blue)));
        }
    }
#endif
    for (row += 4 * x; x < w; ++x, row += 4) {
        out[x] =
            (uint32_t(row[3]) << 24) | (uint32_t(row[0]) << 16) | (uint32_t(row[1]) << 8) | row[2];
    }
}

template <int Bpp>
void undoFilter(uint8_t* row, const uint8_t* up, int32_t n, int32_t filter) {
    switch (filter) {
        case 1:
            undoSub<Bpp>(row, n);
            break;
        case 3:
            undoAverage<Bpp>(row, up, n);
            break;
        default:
            // Reached for filter 4 alone, since decodeFilter passes on just 1, 3 and 4.
            undoPaeth<Bpp>(row, up, n);
            break;
    }
}

}  // namespace

int32_t PNGReader::paethPredictor(int32_t a, int32_t b, int32_t c) {
    return paeth(a, b, c);
}

void PNGReader::decodeFilter(uint8_t* row, const uint8_t* previous, int32_t rowBytes,
                             int32_t bytesPerPixel, int32_t filter) {
    switch (filter) {
        case 0:
            return;
        case 2:
            return undoUp(row, previous, rowBytes);
        case 1:
        case 3:
        case 4:
            switch (bytesPerPixel) {
                case 1:
                    return undoFilter<1>(row, previous, rowBytes, filter);
                case 2:
                    return undoFilter<2>(row, previous, rowBytes, filter);
                case 3:
                    return undoFilter<3>(row, previous, rowBytes, filter);
                default:
                    return undoFilter<4>(row, previous, rowBytes, filter);
            }
        default:
            fail("Illegal filter type: " + std::to_string(int8_t(filter)));
    }
}

void PNGReader::convertRow(const uint8_t* row, uint32_t* out) {
    const int32_t w = imgWidth;
    switch (colorType) {
        case COLOR_TYPE_RGB_WITH_ALPHA:
            convertRgbaRow(row, out, w);
            break;
        case COLOR_TYPE_GRAYSCALE_WITH_ALPHA:
            for (int32_t x = 0; x < w; ++x, row += 2) {
                out[x] = (uint32_t(row[1]) << 24) | (uint32_t(row[0]) * 0x010101u);
            }
            break;
        case COLOR_TYPE_RGB:
            for (int32_t x = 0; x < w; ++x, row += 3) {
                out[x] = 0xFF000000u | (uint32_t(row[0]) << 16) | (uint32_t(row[1]) << 8) | row[2];
            }
            break;
        case COLOR_TYPE_PALETTE: {
            // The row's largest index is checked once; the lookups then need no checks.
            uint32_t largest = 0;
            if (bitDepth == 8) {
                for (int32_t x = 0; x < w; ++x) largest = std::max<uint32_t>(largest, row[x]);
            } else {
                // High nibbles first; an odd width leaves the last low nibble unused.
                for (int32_t i = 0; i < (w + 1) / 2; ++i)
                    largest = std::max<uint32_t>(largest, row[i] >> 4);
                for (int32_t i = 0; i < w / 2; ++i)
                    largest = std::max<uint32_t>(largest, row[i] & 0x0Fu);
            }
            const size_t entries = palette ? palette->size() : 0;
            if (largest >= entries) {
                throw base::ArrayIndexOutOfBoundsException("palette index " +
                                                           std::to_string(largest));
            }
            const uint32_t* table = palette->data();
            if (bitDepth == 8) {
                for (int32_t x = 0; x < w; ++x) out[x] = table[row[x]];
            } else {
                for (int32_t x = 0; x < w; ++x) {
                    const uint8_t b = row[x >> 1];
                    out[x] = table[(x & 1) ? (b & 0x0F) : (b >> 4)];
                }
            }
            break;
        }
        default:
            for (int32_t x = 0; x < w; ++x) out[x] = 0xFF000000u | (uint32_t(row[x]) * 0x010101u);
            break;
    }
}

// Decodes all rows from this chunk's bytes with an inflater that lives for this call only, writing
// straight into the picture. Running out of compressed data before the last row fails in
// inflateFully.
void PNGReader::readData(ByteArray& data, int32_t length) {
    if (!sawHeader) fail("Missing IHDR chunk");
    // The picture is paid for once there is image data to fill it.
    if (!imgDataARGB) imgDataARGB = std::make_shared<platform::RasterImage>(imgWidth, imgHeight);
    platform::Inflater inflater;
    inflater.setInput(data.getData()->data() + data.position(), length);
    const int32_t bitsPerPixel = bitDepth * SAMPLES_PER_PIXEL[colorType];
    // Filters work on whole bytes, so a 4-bit pixel counts as one byte. A row of five such pixels
    // takes 20 bits, rounded up to 3 bytes.
    const int32_t bytesPerPixel = (bitsPerPixel + 7) / 8;
    const int32_t rowBytes = int32_t((int64_t(bitsPerPixel) * imgWidth + 7) / 8);
    // Rows are inflated a batch at a time (each with its filter byte ahead),
    // which keeps zlib on its fast path; the row above the first is all zero.
    const int32_t stride = rowBytes + 1;
    // An RGBA picture 100 wide has a stride of 401, so 163 rows fit in a batch. The lower bound of
    // 1 still admits a row longer than the batch size, and the upper bound avoids allocating more
    // than the picture needs.
    const int32_t batchRows =
        int32_t(std::clamp<int64_t>(kBatchBytes / stride, 1, int64_t(imgHeight)));
    std::vector<uint8_t> batch(size_t(batchRows) * stride);
    std::vector<uint8_t> above(size_t(rowBytes), 0);
    for (int32_t y = 0; y < imgHeight; y += batchRows) {
        const int32_t rows = std::min(batchRows, imgHeight - y);
        inflateFully(inflater, batch.data(), rows * stride);
        const uint8_t* previous = above.data();
        for (int32_t r = 0; r < rows; ++r) {
            uint8_t* line = batch.data() + size_t(r) * stride;
            // line[0] is the row's filter byte and the pixels start after it. Unfiltering must
            // come before conversion, and the rebuilt bytes must stay in the batch because the
            // next row predicts from them.
            decodeFilter(line + 1, previous, rowBytes, bytesPerPixel, line[0]);
            convertRow(line + 1, imgDataARGB->row(y + r));
            previous = line + 1;
        }
        // The next batch overwrites this buffer, so its last row is copied out to serve as the row
        // above.
        std::memcpy(above.data(), previous, size_t(rowBytes));
    }
    inflater.end();
    data.setPosition(data.position() + length);
}

}  // namespace core
