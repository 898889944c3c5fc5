#include "emulator/core/PngEncoder.h"

#include <algorithm>
#include <cstring>

#include "base/ConsoleOutput.h"
#include "base/Errors.h"
#include "platform/zlib/Crc32.h"
#include "platform/zlib/Deflater.h"

namespace core {

namespace {
constexpr int8_t kSignature[8] = {-119, 80, 78, 71, 13, 10, 26, 10};
}

PngEncoder::PngEncoder(std::shared_ptr<const platform::RasterImage> source, bool alpha, int32_t f,
                       int32_t level)
    : image(std::move(source)), encodeAlpha(alpha) {
    setFilter(f);
    if (level >= 0 && level <= 9) compressionLevel = level;
}

void PngEncoder::setCompressionLevel(int32_t level) {
    if (level >= 0 && level <= 9) compressionLevel = level;
}

void PngEncoder::setImage(std::shared_ptr<const platform::RasterImage> source) {
    image = std::move(source);
    pngBytes.clear();
}

std::optional<std::vector<int8_t>> PngEncoder::pngEncode() {
    return pngEncode(encodeAlpha);
}

std::optional<std::vector<int8_t>> PngEncoder::pngEncode(bool) {
    if (!image) return std::nullopt;
    width = image->width();
    height = image->height();
    return encode();
}

std::optional<std::vector<int8_t>> PngEncoder::encode() {
    // Only a starting size: a 100x50 picture gets 101 * 50 * 3 + 200 = 15350 bytes. writeBytes
    // grows the buffer when this falls short, and the resize to maxPos below cuts off what was not
    // used.
    int64_t initial = (static_cast<int64_t>(width) + 1) * height * 3 + 200;
    pngBytes.assign(static_cast<size_t>(std::min<int64_t>(initial, 1 << 30)), 0);
    maxPos = 0;
    bytePos = writeBytes(kSignature, 8, 0);
    writeHeader();
    if (!writeImageData()) return std::nullopt;
    writeEnd();
    pngBytes.resize(static_cast<size_t>(maxPos));
    return pngBytes;
}

void PngEncoder::resizeByteArray(int32_t newLength) {
    pngBytes.resize(static_cast<size_t>(newLength), 0);
}

int32_t PngEncoder::writeBytes(const int8_t* data, int32_t n, int32_t pos) {
    int64_t end = static_cast<int64_t>(pos) + n;
    // Growing by at least n is enough for any pos within the buffer; the 1000-byte minimum spares
    // tiny writes a resize each time.
    if (end > static_cast<int64_t>(pngBytes.size())) {
        resizeByteArray(static_cast<int32_t>(pngBytes.size()) + std::max(1000, n));
    }
    // IEND comes with a null data pointer and an n of 0, which must not reach memcpy.
    if (n > 0) std::memcpy(pngBytes.data() + pos, data, static_cast<size_t>(n));
    maxPos = std::max(maxPos, pos + n);
    return pos + n;
}

int32_t PngEncoder::writeByte(int32_t b, int32_t pos) {
    int8_t one = static_cast<int8_t>(b);
    return writeBytes(&one, 1, pos);
}

int32_t PngEncoder::writeInt2(int32_t n, int32_t pos) {
    int8_t two[2] = {static_cast<int8_t>(n >> 8), static_cast<int8_t>(n)};
    return writeBytes(two, 2, pos);
}

int32_t PngEncoder::writeInt4(int32_t n, int32_t pos) {
    int8_t four[4] = {static_cast<int8_t>(n >> 24), static_cast<int8_t>(n >> 16),
                      static_cast<int8_t>(n >> 8), static_cast<int8_t>(n)};
    return writeBytes(four, 4, pos);
}

int32_t PngEncoder::writeChunk(const int8_t type[4], const int8_t* data, int32_t n, int32_t pos) {
    pos = writeInt4(n, pos);
    pos = writeBytes(type, 4, pos);
    pos = writeBytes(data, n, pos);
    // The CRC spans type and data but not the length field, so it is started on the type and
    // continued over the data.
    uint32_t crc = platform::crc32(0, type, 4);
    crc = platform::crc32(crc, data, n);
    crcValue = crc;
    return writeInt4(static_cast<int32_t>(crc), pos);
}

void PngEncoder::writeHeader() {
    int8_t header[13] = {};
    auto put4 = [&](int at, int32_t v) {
        // Most significant byte first: 300 is stored as 0, 0, 1, 44.
        for (int i = 0; i < 4; ++i) header[at + i] = static_cast<int8_t>(v >> (24 - 8 * i));
    };
    put4(0, width);
    put4(4, height);
    header[8] = 8;  // bit depth
    header[9] = static_cast<int8_t>(colourType());
    // compression, filter method and interlace stay 0
    bytePos = writeChunk(IHDR, header, 13, bytePos);
}

int32_t PngEncoder::writeEnd() {
    bytePos = writeChunk(IEND, nullptr, 0, bytePos);
    return bytePos;
}

void PngEncoder::encodeRow(int32_t y, int8_t* out) {
    const uint32_t* row = image->row(y);
    for (int32_t x = 0; x < width; ++x) {
        uint32_t p = row[x];
        *out++ = static_cast<int8_t>(p >> 16);
        *out++ = static_cast<int8_t>(p >> 8);
        *out++ = static_cast<int8_t>(p);
        if (encodeAlpha) *out++ = static_cast<int8_t>(p >> 24);
    }
}

// Differences wrap modulo 256 and the first pixel stays raw: with 3 bytes per pixel, 10 20 30 15
// 20 25 becomes 10 20 30 5 0 251.
void PngEncoder::filterSub(int8_t* row, int32_t rowBytes) {
    // Right to left, so every byte still sees its unfiltered left neighbour.
    for (int32_t i = rowBytes - 1; i >= bytesPerPixel; --i) {
        row[i] = static_cast<int8_t>(row[i] - row[i - bytesPerPixel]);
    }
}

void PngEncoder::filterUp(int8_t* row, int32_t rowBytes) {
    for (int32_t i = 0; i < rowBytes; ++i) {
        // The raw byte is saved before it is overwritten, because the next row is differenced
        // against unfiltered values; rows must therefore arrive from top to bottom.
        int8_t raw = row[i];
        row[i] = static_cast<int8_t>(raw - priorRow[i]);
        priorRow[i] = raw;
    }
}

bool PngEncoder::writeImageData() {
    bytesPerPixel = encodeAlpha ? 4 : 3;
    return compressRows();
}

bool PngEncoder::compressRows() {
    const int32_t rowBytes = width * bytesPerPixel;
    priorRow.assign(static_cast<size_t>(rowBytes), 0);
    platform::Deflater deflater(compressionLevel);
    std::vector<int8_t> compressed;
    compressed.reserve(1024);
    int8_t chunk[8192];
    auto drain = [&] {
        for (;;) {
            int32_t n = deflater.deflate(chunk, sizeof chunk);
            if (n <= 0) break;
            compressed.insert(compressed.end(), chunk, chunk + n);
        }
    };
    try {
        int64_t perRow = static_cast<int64_t>(width) * (bytesPerPixel + 1);
        int32_t bandRows = perRow > 0 ? static_cast<int32_t>(32767 / perRow) : 1;
        bandRows = std::max(bandRows, 1);
        std::vector<int8_t> band;
        for (int32_t startRow = 0; startRow < height; startRow += bandRows) {
            int32_t rows = std::min(bandRows, height - startRow);
            band.assign(static_cast<size_t>(rows) * (rowBytes + 1), 0);
            for (int32_t r = 0; r < rows; ++r) {
                int8_t* line = band.data() + static_cast<size_t>(r) * (rowBytes + 1);
                line[0] = static_cast<int8_t>(filter);
                encodeRow(startRow + r, line + 1);
                if (filter == FILTER_SUB) {
                    filterSub(line + 1, rowBytes);
                } else if (filter == FILTER_UP) {
                    filterUp(line + 1, rowBytes);
                }
            }
            deflater.setInput(band.data(), static_cast<int32_t>(band.size()));
            drain();
        }
        deflater.finish();
        while (!deflater.finished()) drain();
        deflater.end();
    } catch (const base::IOException& e) {
        base::ConsoleOutput::err().writeLine(e.getMessage());
        return false;
    }
    bytePos = writeChunk(IDAT, compressed.data(), static_cast<int32_t>(compressed.size()), bytePos);
    return true;
}

}  // namespace core
