#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "emulator/core/ByteArray.h"
#include "platform/raster/RasterImage.h"

namespace platform {
class Inflater;
}

namespace core {

// Decoder of the PNG subset the program's pictures use: non-interlaced,
// 8 bits per sample in grey, grey + alpha, RGB and RGBA, and 4- or 8-bit
// palettes with palette transparency. One reader decodes one image.
// Failures are IOExceptions with the messages below; the caller falls back
// to the system decoder.
class PNGReader {
  public:
    static constexpr int32_t CHUNK_IHDR = 0x49484452;
    static constexpr int32_t CHUNK_PLTE = 0x504C5445;
    static constexpr int32_t CHUNK_TRNS = 0x74524E53;
    static constexpr int32_t CHUNK_IDAT = 0x49444154;
    static constexpr int32_t CHUNK_IEND = 0x49454E44;
    static constexpr int32_t CHUNK_ANIM = 0x616E496D;
    static constexpr int32_t CHUNK_FONT = 0x666F4E74;
    static constexpr int32_t CHUNK_HOTS = 0x686F5473;
    static constexpr int64_t PNG_SIGNATURE = static_cast<int64_t>(0x89504E470D0A1A0AULL);
    static constexpr int32_t COLOR_TYPE_GRAYSCALE = 0;
    static constexpr int32_t COLOR_TYPE_RGB = 2;
    static constexpr int32_t COLOR_TYPE_PALETTE = 3;
    static constexpr int32_t COLOR_TYPE_GRAYSCALE_WITH_ALPHA = 4;
    static constexpr int32_t COLOR_TYPE_RGB_WITH_ALPHA = 6;
    static constexpr int32_t SAMPLES_PER_PIXEL[7] = {1, 0, 3, 1, 2, 0, 4};
    // Declared sizes beyond these are refused before anything is allocated.
    static constexpr int32_t MAX_SIDE = 16384;
    static constexpr int64_t MAX_PIXELS = int64_t(1) << 26;

    int32_t bitDepth = 0;
    int32_t colorType = 0;
    // ARGB palette entries; absent until a PLTE chunk was read.
    std::unique_ptr<std::vector<uint32_t>> palette;
    int32_t imgWidth = 0;
    int32_t imgHeight = 0;
    // The picture being decoded, row-major ARGB; read returns it.
    std::shared_ptr<platform::RasterImage> imgDataARGB;
    bool imgIsOpaque = true;

    PNGReader();
    ~PNGReader();
    PNGReader(const PNGReader&) = delete;
    PNGReader& operator=(const PNGReader&) = delete;

    // Decodes the PNG file at data's position; data is left after IEND's CRC.
    std::shared_ptr<platform::RasterImage> read(ByteArray& data);

    // The four characters of a chunk type.
    static std::string chunkTypeToString(int32_t type);

  private:
    void readHeader(ByteArray& data, int32_t length);
    void readData(ByteArray& data, int32_t length);
    void readPalette(ByteArray& data, int32_t length);
    void readTransparency(ByteArray& data, int32_t length);
    void decodeFilter(uint8_t* row, const uint8_t* previous, int32_t rowBytes,
                      int32_t bytesPerPixel, int32_t filter);
    static void inflateFully(platform::Inflater& inflater, uint8_t* out, int32_t n);
    static int32_t paethPredictor(int32_t a, int32_t b, int32_t c);
    void convertRow(const uint8_t* row, uint32_t* out);

    bool sawHeader = false;
};

}  // namespace core
