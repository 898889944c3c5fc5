/*
 * Feeds pixel storage of several layouts (packed ints, 16-bit shorts, four bytes or one palette
 * index per pixel) to the PNG encoding of the base class. Both forms of setImage set wRaster, and
 * pngEncode refuses to start without it. establishStorageInfo then picks bytesPerPixel from the
 * layout, and the header, colour type and row code follow that value. Pixel arrays are viewed
 * through spans, not copied, so they must stay alive until pngEncode returns.
 */
#include "emulator/core/PngEncoderB.h"

#include <string>

#include "base/ConsoleOutput.h"
#include "base/Errors.h"

namespace core {

PixelStorage PixelStorage::of(const platform::RasterImage& raster) {
    PixelStorage storage;
    storage.transferType = Transfer::Int;
    storage.dataElements = 1;
    storage.width = raster.width();
    storage.height = raster.height();
    // The span points into the raster without owning it. Both sides are widened before the
    // multiplication, so a large picture cannot overflow 32 bits.
    storage.ints =
        std::span<const uint32_t>(raster.pixels(), static_cast<size_t>(raster.width()) *
                                                       static_cast<size_t>(raster.height()));
    return storage;
}

PngEncoderB::PngEncoderB(std::shared_ptr<const platform::RasterImage> source, bool alpha, int32_t f,
                         int32_t level)
    : PngEncoder(nullptr, alpha, f, level) {
    // The base constructor gets null and the picture is set here, because wRaster does not exist
    // yet while the base is being built.
    setImage(std::move(source));
}

PngEncoderB::PngEncoderB(PixelStorage storage, bool alpha, int32_t f, int32_t level)
    : PngEncoder(nullptr, alpha, f, level) {
    setImage(std::move(storage));
}

void PngEncoderB::setImage(std::shared_ptr<const platform::RasterImage> source) {
    PngEncoder::setImage(source);
    if (source) {
        wRaster = PixelStorage::of(*source);
    } else {
        wRaster.reset();
    }
}

void PngEncoderB::setImage(PixelStorage storage) {
    PngEncoder::setImage(nullptr);
    wRaster = std::move(storage);
}

std::optional<std::vector<int8_t>> PngEncoderB::pngEncode() {
    return pngEncode(encodeAlpha);
}

std::optional<std::vector<int8_t>> PngEncoderB::pngEncode(bool alpha) {
    // Stored before the layout is examined, since bytesPerPixel depends on it; the setting also
    // holds for later calls without an argument.
    encodeAlpha = alpha;
    if (!wRaster) {
        base::ConsoleOutput::err().writeLine("pngEncode: image is null; returning null");
        return std::nullopt;
    }
    if (!establishStorageInfo()) {
        base::ConsoleOutput::err().writeLine("pngEncode: cannot establish storage info");
        return std::nullopt;
    }
    width = wRaster->width;
    height = wRaster->height;
    std::optional<std::vector<int8_t>> bytes = encode();
    if (!bytes) base::ConsoleOutput::err().writeLine("pngEncode: writeImageData failed => null");
    return bytes;
}

bool PngEncoderB::establishStorageInfo() {
    const PixelStorage& s = *wRaster;
    tType = static_cast<int32_t>(s.transferType);
    // Negative sides count as 0 here, as the cast would turn them into huge sizes; the return at
    // the end then refuses them.
    size_t pixels =
        static_cast<size_t>(std::max(s.width, 0)) * static_cast<size_t>(std::max(s.height, 0));
    bool sized = false;
    if (s.transferType == PixelStorage::Transfer::Byte && s.dataElements == 4) {
        bytesPerPixel = encodeAlpha ? 4 : 3;
        // Four bytes are needed per pixel even when only three are written: 640 x 480 needs
        // 1228800 bytes with or without alpha.
        sized = s.bytes.size() >= pixels * 4;
    } else if (s.transferType == PixelStorage::Transfer::Int && s.dataElements == 1) {
        bytesPerPixel = encodeAlpha ? 4 : 3;
        sized = s.ints.size() >= pixels;
    } else if (s.transferType == PixelStorage::Transfer::UShort && s.dataElements == 1) {
        bytesPerPixel = encodeAlpha ? 4 : 3;
        sized = s.shorts.size() >= pixels;
    } else if (s.transferType == PixelStorage::Transfer::Byte && s.dataElements == 1) {
        bytesPerPixel = 1;
        sized = s.bytes.size() >= pixels;
    } else {
        base::ConsoleOutput& report = base::ConsoleOutput::err();
        report.writeLine("PNG encoder cannot establish storage info:");
        report.writeLine("  TransferType == " + std::to_string(tType));
        report.writeLine("  NumDataElements == " + std::to_string(s.dataElements));
        return false;
    }
    // Storage too short for its declared size would be read past its end.
    return sized && s.width >= 0 && s.height >= 0;
}

int32_t PngEncoderB::colourType() const {
    if (bytesPerPixel == 1) return 3;
    return encodeAlpha ? 6 : 2;
}

void PngEncoderB::writeHeader() {
    PngEncoder::writeHeader();
    // Palette chunks have to stand between IHDR and IDAT, so they are written as part of the
    // header.
    if (bytesPerPixel == 1) writePalette();
}

void PngEncoderB::writePalette() {
    // Zero-filled, so a palette with fewer than 256 colours is padded with black and every index
    // byte has an entry.
    int8_t entries[768] = {};
    const std::vector<uint32_t>& palette = wRaster->palette;
    for (size_t i = 0; i < 256 && i < palette.size(); ++i) {
        entries[i * 3] = static_cast<int8_t>(palette[i] >> 16);
        entries[i * 3 + 1] = static_cast<int8_t>(palette[i] >> 8);
        entries[i * 3 + 2] = static_cast<int8_t>(palette[i]);
    }
    bytePos = writeChunk(PLTE, entries, 768, bytePos);
    if (encodeAlpha) {
        static constexpr int8_t tRNS[4] = {116, 82, 78, 83};
        int8_t firstTransparent = 0;
        // A tRNS chunk lists alphas from entry 0 on and the rest count as opaque, so this single 0
        // makes only palette entry 0 transparent.
        bytePos = writeChunk(tRNS, &firstTransparent, 1, bytePos);
    }
}

bool PngEncoderB::writeImageData() {
    return compressRows();
}

void PngEncoderB::encodeRow(int32_t y, int8_t* out) {
    const PixelStorage& s = *wRaster;
    const size_t first = static_cast<size_t>(y) * static_cast<size_t>(width);
    for (int32_t x = 0; x < width; ++x) {
        const size_t i = first + static_cast<size_t>(x);
        switch (s.transferType) {
            case PixelStorage::Transfer::Byte:
                if (bytesPerPixel == 1) {
                    *out++ = static_cast<int8_t>(s.bytes[i]);
                } else {
                    // Bytes are copied in stored order, so the storage has to hold R, G, B, A;
                    // without alpha the fourth is skipped, while the index still steps by 4.
                    for (int32_t k = 0; k < bytesPerPixel; ++k) {
                        *out++ = static_cast<int8_t>(s.bytes[i * 4 + static_cast<size_t>(k)]);
                    }
                }
                break;
            case PixelStorage::Transfer::Int: {
                uint32_t p = s.ints[i];
                *out++ = static_cast<int8_t>(p >> 16);
                *out++ = static_cast<int8_t>(p >> 8);
                *out++ = static_cast<int8_t>(p);
                // PNG wants alpha last, though it is the top byte of the int: 0x80FF4020 becomes
                // FF 40 20 80.
                if (encodeAlpha) *out++ = static_cast<int8_t>(p >> 24);
                break;
            }
            case PixelStorage::Transfer::UShort: {
                uint32_t p = s.shorts[i];
                // Each field is shifted up to the top of its byte: in 5-6-5, 0xF800 gives 248, 0,
                // 0.
                if (s.rgb565) {
                    *out++ = static_cast<int8_t>(((p >> 11) & 0x1F) << 3);
                    *out++ = static_cast<int8_t>(((p >> 5) & 0x3F) << 2);
                } else {
                    *out++ = static_cast<int8_t>(((p >> 10) & 0x1F) << 3);
                    *out++ = static_cast<int8_t>(((p >> 5) & 0x1F) << 3);
                }
                *out++ = static_cast<int8_t>((p & 0x1F) << 3);
                // Short storage has no alpha of its own: an announced alpha
                // sample is written opaque.
                if (encodeAlpha) *out++ = static_cast<int8_t>(0xFF);
                break;
            }
        }
    }
}

}  // namespace core
