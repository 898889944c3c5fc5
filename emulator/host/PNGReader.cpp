/*
 * Decodes a PNG held in memory into an ARGB raster image. read checks the signature and walks the
 * chunks up to IEND, handing the known ones to their handlers. The handlers share their results
 * through fields: the header sets the format and allocates the image, the palette and transparency
 * chunks fill the colour table, and the data chunk is inflated, unfiltered and converted row by
 * row straight into the image. The header must therefore come before the data, and the palette
 * before both its transparency and the data that uses it.
 */
#include "emulator/host/PNGReader.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/Errors.h"
#include "platform/zlib/Inflater.h"

namespace host {

namespace {

[[noreturn]] void fail(const std::string& message) { throw base::IOException(message); }

}  // namespace

PNGReader::PNGReader() = default;
PNGReader::~PNGReader() = default;

// Splits the type from the highest byte down, so 0x49484452 becomes "IHDR". The unsigned copy
// keeps the top shift free of sign extension.
std::string PNGReader::chunkTypeToString(int32_t type) {
    const auto u = static_cast<uint32_t>(type);
    return {char(u >> 24), char((u >> 16) & 0xFF), char((u >> 8) & 0xFF), char(u & 0xFF)};
}

std::shared_ptr<platform::RasterImage> PNGReader::read(ByteArray& data) {
    const int64_t signature = data.readLong();
    if (signature != PNG_SIGNATURE) {
        // The value is printed as a signed hexadecimal number, so -1 appears as 0x-1. Negating the
        // unsigned copy is defined even for the smallest 64-bit value, where signed negation would
        // overflow.
        const auto u = static_cast<uint64_t>(signature);
        if (signature < 0) {
            std::printf("Bad PNG signature: 0x-%llx\n", static_cast<unsigned long long>(0 - u));
        } else {
            std::printf("Bad PNG signature: 0x%llx\n", static_cast<unsigned long long>(u));
        }
        std::fflush(stdout);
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
        // Fixed before the handler runs, so the walk goes on at the right place however much the
        // handler consumed. The palette handlers read through a pointer without moving the
        // position, and unknown chunks are skipped by the same step.
        const int32_t end = data.position() + length;
        switch (type) {
            case CHUNK_IHDR: readHeader(data, length); break;
            case CHUNK_PLTE: readPalette(data, length); break;
            case CHUNK_TRNS: readTransparency(data, length); break;
            case CHUNK_IDAT:
                readData(data, length);
                sawData = true;
                break;
            default: break;
        }
        data.setPosition(end);
        data.readInt();  // CRC, not verified
        if (type == CHUNK_IEND) break;
    }
    if (!sawData) fail("Missing IDAT chunk");
    return imgDataARGB;
}

// Checks the format before the image is allocated, so the row code can rely on a supported depth
// and colour type and on positive dimensions. The 13 bytes are two 4-byte sizes and five single
// bytes.
void PNGReader::readHeader(ByteArray& data, int32_t length) {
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
    // Samples are 8 bits wide, except that palette images may also pack two 4-bit indexes into a
    // byte.
    if (bitDepth != 8 && !(bitDepth == 4 && colorType == COLOR_TYPE_PALETTE)) {
        fail("Unsupported bit depth: " + std::to_string(bitDepth) +
             " (color type: " + std::to_string(colorType) + ")");
    }
    // The range test has to come first because it guards the table lookup after it.
    if (colorType < 0 || colorType > 6 || SAMPLES_PER_PIXEL[colorType] == 0 || colorType == 1) {
        fail("Invalid color type: " + std::to_string(colorType));
    }
    // The product is taken in 64 bits so that two large sides cannot wrap round below the pixel
    // limit.
    if (width <= 0 || height <= 0 || width > MAX_SIDE || height > MAX_SIDE ||
        int64_t(width) * height > MAX_PIXELS) {
        fail("Unsupported image size: " + std::to_string(width) + " x " + std::to_string(height));
    }
    imgWidth = width;
    imgHeight = height;
    // A first answer from the colour type alone; readTransparency clears it later if a palette
    // entry is not fully opaque.
    imgIsOpaque = colorType != COLOR_TYPE_GRAYSCALE_WITH_ALPHA &&
                  colorType != COLOR_TYPE_RGB_WITH_ALPHA;
    imgDataARGB = std::make_shared<platform::RasterImage>(width, height);
}

void PNGReader::readPalette(ByteArray& data, int32_t length) {
    const int32_t n = length / 3;
    // Integer division makes this a test for whole RGB triples: 768 bytes give 256 entries, while
    // 10 bytes give n = 3 and fail because 9 is not 10.
    if (length != 3 * n) fail("Invalid palette length: " + std::to_string(length));
    palette = std::make_unique<std::vector<uint32_t>>(size_t(n));
    const auto* p = reinterpret_cast<const uint8_t*>(data.getData()->data() + data.position());
    for (int32_t i = 0; i < n; ++i, p += 3) {
        (*palette)[size_t(i)] = 0xFF000000u | (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2];
    }
}

// Replaces the alpha of the leading palette entries, one byte each: 0xFF112233 with alpha 0x80
// becomes 0x80112233. A chunk shorter than the palette leaves the remaining entries opaque.
void PNGReader::readTransparency(ByteArray& data, int32_t length) {
    if (!palette) {
        fail("Transparency unsupported without a palette. Color type = " +
             std::to_string(colorType));
    }
    if (length > int32_t(palette->size())) {
        fail("Invalid transparency length: " + std::to_string(length));
    }
    const auto* p = reinterpret_cast<const uint8_t*>(data.getData()->data() + data.position());
    for (int32_t i = 0; i < length; ++i) {
        uint32_t& entry = (*palette)[size_t(i)];
        entry = (entry & 0x00FFFFFFu) | (uint32_t(p[i]) << 24);
        if (p[i] != 255) imgIsOpaque = false;
    }
}

// Repeats because one inflate call may deliver fewer bytes than asked for. Getting nothing while
// the input is used up or the stream has ended means the row can never be filled, so it fails
// instead of looping for ever.
void PNGReader::inflateFully(platform::Inflater& inflater, uint8_t* out, int32_t n) {
    int32_t done = 0;
    while (done < n) {
        int32_t got = 0;
        try {
            got = inflater.inflate(reinterpret_cast<int8_t*>(out + done), n - done);
        } catch (const base::IOException&) {
            fail("Invalid ZLIB data");
        }
        if (got == 0 && (inflater.needsInput() || inflater.finished())) fail("Invalid ZLIB data");
        done += got;
    }
}

// Returns whichever of left (a), above (b) and upper left (c) lies closest to a + b - c, with ties
// going to a, then b. For 10, 20 and 12 the estimate is 18, the distances are 8, 2 and 6, and the
// result is 20.
int32_t PNGReader::paethPredictor(int32_t a, int32_t b, int32_t c) {
    const int32_t p = a + b - c;
    const int32_t pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    if (pa <= pb && pa <= pc) return a;
    if (pb <= pc) return b;
    return c;
}

// Undoes the filter in place from left to right, so row[i - bpp] is already decoded when it is
// used; previous must hold the decoded row above. Sums wrap at 256 as the format requires: 200 +
// 100 gives 44.
void PNGReader::decodeFilter(uint8_t* row, const uint8_t* previous, int32_t rowBytes,
                             int32_t bytesPerPixel, int32_t filter) {
    const int32_t bpp = bytesPerPixel;
    switch (filter) {
        case 0: break;
        case 1:
            for (int32_t i = bpp; i < rowBytes; ++i) row[i] = uint8_t(row[i] + row[i - bpp]);
            break;
        case 2:
            for (int32_t i = 0; i < rowBytes; ++i) row[i] = uint8_t(row[i] + previous[i]);
            break;
        case 3:
            // The first pixel has no left neighbour, which counts as zero, so the average is half
            // the byte above.
            for (int32_t i = 0; i < bpp; ++i) row[i] = uint8_t(row[i] + (previous[i] >> 1));
            for (int32_t i = bpp; i < rowBytes; ++i) {
                // The sum is formed as an int and keeps its carry: 200 and 100 average to 150.
                row[i] = uint8_t(row[i] + ((row[i - bpp] + previous[i]) >> 1));
            }
            break;
        case 4:
            // With left and upper left both zero the predictor always yields the byte above, so it
            // need not be called.
            for (int32_t i = 0; i < bpp; ++i) row[i] = uint8_t(row[i] + previous[i]);
            for (int32_t i = bpp; i < rowBytes; ++i) {
                row[i] = uint8_t(row[i] + paethPredictor(row[i - bpp], previous[i],
                                                         previous[i - bpp]));
            }
            break;
        default: fail("Illegal filter type: " + std::to_string(int8_t(filter)));
    }
}

void PNGReader::convertRow(const uint8_t* row, uint32_t* out) {
    const int32_t w = imgWidth;
    // Indexes come from the image data and may exceed the palette, or there may be no palette;
    // both raise an exception instead of reading out of bounds.
    auto entry = [&](uint32_t index) {
        if (!palette || index >= palette->size()) {
            throw base::ArrayIndexOutOfBoundsException("palette index " + std::to_string(index));
        }
        return (*palette)[index];
    };
    switch (colorType) {
        case COLOR_TYPE_RGB_WITH_ALPHA:
            for (int32_t x = 0; x < w; ++x, row += 4) {
                out[x] = (uint32_t(row[3]) << 24) | (uint32_t(row[0]) << 16) |
                         (uint32_t(row[1]) << 8) | row[2];
            }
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
        case COLOR_TYPE_PALETTE:
            if (bitDepth == 8) {
                for (int32_t x = 0; x < w; ++x) out[x] = entry(row[x]);
            } else {
                for (int32_t x = 0; x < w; ++x) {
                    // The high half of a byte is the left pixel: 0x3A gives index 3 at even x and
                    // 10 at odd x.
                    const uint8_t b = row[x >> 1];
                    out[x] = entry((x & 1) ? (b & 0x0F) : (b >> 4));
                }
            }
            break;
        default:
            // Multiplying by 0x010101 copies the grey level into red, green and blue: 0x80 becomes
            // 0x808080.
            for (int32_t x = 0; x < w; ++x) out[x] = 0xFF000000u | (uint32_t(row[x]) * 0x010101u);
            break;
    }
}

void PNGReader::readData(ByteArray& data, int32_t length) {
    if (!imgDataARGB) fail("Missing IHDR chunk");
    platform::Inflater inflater;
    inflater.setInput(data.getData()->data() + data.position(), length);
    // Sizes are rounded up to whole bytes: a 4-bit palette row 5 pixels wide has 20 bits and takes
    // 3 bytes, and the filter distance is 1 byte, not zero.
    const int32_t bitsPerPixel = bitDepth * SAMPLES_PER_PIXEL[colorType];
    const int32_t bytesPerPixel = (bitsPerPixel + 7) / 8;
    const int32_t rowBytes = int32_t((int64_t(bitsPerPixel) * imgWidth + 7) / 8);
    // One filter byte ahead of each row; the previous row starts all zero.
    std::vector<uint8_t> current(size_t(rowBytes) + 1), previous(size_t(rowBytes) + 1, 0);
    for (int32_t y = 0; y < imgHeight; ++y) {
        inflateFully(inflater, current.data(), rowBytes + 1);
        decodeFilter(current.data() + 1, previous.data() + 1, rowBytes, bytesPerPixel,
                     current[0]);
        convertRow(current.data() + 1, imgDataARGB->row(y));
        // The decoded row becomes the previous one without copying; the buffer swapped in is
        // wholly overwritten by the next inflateFully.
        current.swap(previous);
    }
    inflater.end();
    data.setPosition(data.position() + length);
}

}  // namespace host
