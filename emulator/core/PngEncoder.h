#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/raster/RasterImage.h"

namespace core {

// Writes a picture as the bytes of a complete PNG file: 8 bits per sample,
// true colour (with or without alpha), not interlaced, one IDAT chunk.
class PngEncoder {
  public:
    static constexpr bool ENCODE_ALPHA = true;
    static constexpr bool NO_ALPHA = false;
    static constexpr int32_t FILTER_NONE = 0;
    static constexpr int32_t FILTER_SUB = 1;
    static constexpr int32_t FILTER_UP = 2;
    static constexpr int32_t FILTER_LAST = 2;
    static constexpr int8_t IHDR[4] = {73, 72, 68, 82};
    static constexpr int8_t IDAT[4] = {73, 68, 65, 84};
    static constexpr int8_t IEND[4] = {73, 69, 78, 68};

    PngEncoder() = default;
    explicit PngEncoder(std::shared_ptr<const platform::RasterImage> image,
                        bool encodeAlpha = false, int32_t filter = FILTER_NONE,
                        int32_t compressionLevel = 0);
    virtual ~PngEncoder() = default;

    virtual int32_t getCompressionLevel() const { return compressionLevel; }
    virtual bool getEncodeAlpha() const { return encodeAlpha; }
    virtual int32_t getFilter() const { return filter; }
    virtual std::optional<std::vector<int8_t>> pngEncode();
    // Encodes with the stored alpha setting (the argument is not consulted).
    virtual std::optional<std::vector<int8_t>> pngEncode(bool encodeAlpha);
    virtual void setCompressionLevel(int32_t level);
    virtual void setEncodeAlpha(bool encode) { encodeAlpha = encode; }
    virtual void setFilter(int32_t f) { filter = f <= FILTER_LAST ? f : FILTER_NONE; }
    virtual void setImage(std::shared_ptr<const platform::RasterImage> image);

  protected:
    virtual void filterSub(int8_t* row, int32_t rowBytes);
    virtual void filterUp(int8_t* row, int32_t rowBytes);
    virtual void resizeByteArray(int32_t newLength);
    virtual int32_t writeByte(int32_t b, int32_t pos);
    virtual int32_t writeBytes(const int8_t* data, int32_t n, int32_t pos);
    virtual int32_t writeEnd();
    virtual void writeHeader();
    // False when the image data cannot be written.
    virtual bool writeImageData();
    virtual int32_t writeInt2(int32_t n, int32_t pos);
    virtual int32_t writeInt4(int32_t n, int32_t pos);

    // The bytes of one pixel row (without the filter byte): R, G, B and, with
    // alpha, A per pixel. Raises base::IOException when the row cannot be read.
    virtual void encodeRow(int32_t y, int8_t* out);
    // The colour type written to IHDR.
    virtual int32_t colourType() const { return encodeAlpha ? 6 : 2; }
    // The shared encoding of width x height: signature, header, image data, end.
    std::optional<std::vector<int8_t>> encode();
    // Rows in bands of about 32 KB, filtered, deflated into one IDAT chunk.
    bool compressRows();
    int32_t writeChunk(const int8_t type[4], const int8_t* data, int32_t n, int32_t pos);

    std::vector<int8_t> pngBytes;
    int64_t crcValue = 0;
    std::vector<int8_t> priorRow;
    std::shared_ptr<const platform::RasterImage> image;
    int32_t width = 0;
    int32_t height = 0;
    int32_t bytePos = 0;
    int32_t maxPos = 0;
    int32_t filter = FILTER_NONE;
    int32_t bytesPerPixel = 0;
    int32_t compressionLevel = 0;
    bool encodeAlpha = false;
};

}  // namespace core
