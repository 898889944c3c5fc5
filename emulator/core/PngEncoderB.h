#pragma once

#include <span>

#include "emulator/core/PngEncoder.h"

namespace core {

// How a raster keeps its pixels, as PngEncoderB reads them directly.
struct PixelStorage {
    enum class Transfer : int32_t { Byte = 0, UShort = 1, Int = 3 };

    Transfer transferType = Transfer::Int;
    int32_t dataElements = 1;  // per pixel
    int32_t width = 0;
    int32_t height = 0;
    std::span<const uint8_t> bytes;    // Byte: dataElements per pixel
    std::span<const uint16_t> shorts;  // UShort: one per pixel
    std::span<const uint32_t> ints;    // Int: 0xAARRGGBB
    bool rgb565 = false;               // UShort: 5-6-5, else 5-5-5
    std::vector<uint32_t> palette;     // Byte with one element: 0xRRGGBB entries

    // The storage of our ARGB rasters: one int per pixel.
    static PixelStorage of(const platform::RasterImage& raster);
};

// The encoder for raster images: reads the pixel storage itself, and writes
// palette images (PLTE, and tRNS with alpha) for one-byte storage.
class PngEncoderB final : public PngEncoder {
  public:
    static constexpr int8_t PLTE[4] = {80, 76, 84, 69};

    PngEncoderB() = default;
    explicit PngEncoderB(std::shared_ptr<const platform::RasterImage> image,
                         bool encodeAlpha = false, int32_t filter = FILTER_NONE,
                         int32_t compressionLevel = 0);
    // A raster in any of the storages above; the storage's arrays must outlive
    // the encoding.
    explicit PngEncoderB(PixelStorage storage, bool encodeAlpha = false,
                         int32_t filter = FILTER_NONE, int32_t compressionLevel = 0);

    std::optional<std::vector<int8_t>> pngEncode() override;
    std::optional<std::vector<int8_t>> pngEncode(bool encodeAlpha) override;
    void setImage(std::shared_ptr<const platform::RasterImage> image) override;
    void setImage(PixelStorage storage);

  protected:
    bool establishStorageInfo();
    void writeHeader() override;
    bool writeImageData() override;
    void writePalette();
    void encodeRow(int32_t y, int8_t* out) override;
    int32_t colourType() const override;

  private:
    std::optional<PixelStorage> wRaster;
    int32_t tType = 0;
};

}  // namespace core
