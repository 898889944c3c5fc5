/*
 * Encodes small images with PngEncoder and PngEncoderB and checks the resulting bytes in two ways.
 * chunksOf splits a file into its chunks so that headers, palettes and inflated rows can be
 * compared byte for byte, while decodeWithLibpng has an independent decoder turn the whole file
 * back into pixels. Sources come from pattern, from one-pixel rasters or from PixelStorage values
 * filled by hand. Failure tests expect an empty optional, and those for PngEncoderB also compare
 * the exact text written to stderr.
 */
#include <gtest/gtest.h>
#include <png.h>

#include <cstring>

#include "emulator/core/PngEncoder.h"
#include "emulator/core/PngEncoderB.h"
#include "platform/zlib/Inflater.h"

namespace {

using core::PixelStorage;
using core::PngEncoder;
using core::PngEncoderB;
using Bytes = std::vector<int8_t>;

struct Chunk {
    std::string type;
    Bytes data;
};

// The chunks of a PNG file, after checking the signature.
std::vector<Chunk> chunksOf(const Bytes& png) {
    std::vector<Chunk> chunks;
    EXPECT_GE(png.size(), 8u);
    size_t pos = 8;
    // A chunk takes at least 12 bytes: four of length, four of type and four of CRC, with the data
    // between type and CRC. An IEND with no data is exactly 12, so the comparison has to include
    // equality.
    while (pos + 12 <= png.size()) {
        // Bytes are signed here. Without the cast a length byte of 0x80 would widen to 0xFFFFFF80
        // and set the higher bits of the length.
        auto u8 = [&](size_t i) { return static_cast<uint8_t>(png[i]); };
        uint32_t length = (u8(pos) << 24) | (u8(pos + 1) << 16) | (u8(pos + 2) << 8) | u8(pos + 3);
        Chunk c;
        c.type.assign(reinterpret_cast<const char*>(png.data() + pos + 4), 4);
        c.data.assign(png.begin() + static_cast<std::ptrdiff_t>(pos + 8),
                      png.begin() + static_cast<std::ptrdiff_t>(pos + 8 + length));
        chunks.push_back(std::move(c));
        // Steps over the CRC without looking at it; only the libpng path verifies it.
        pos += 12 + length;
    }
    // The chunks must fill the file exactly. Stray bytes after the last one leave pos short of the
    // size.
    EXPECT_EQ(pos, png.size());
    return chunks;
}

// Makes one inflate call into a 1 MiB buffer and cuts the result to the count returned, so it
// suits only streams that unpack to no more than that. The callers here unpack a single row of one
// pixel.
Bytes inflate(const Bytes& data) {
    platform::Inflater inflater;
    inflater.setInput(data.data(), static_cast<int32_t>(data.size()));
    Bytes out(1 << 20);
    int32_t n = inflater.inflate(out.data(), static_cast<int32_t>(out.size()));
    out.resize(static_cast<size_t>(n));
    return out;
}

// libpng's reading of the file, as 0xAARRGGBB; libpng also checks every CRC.
std::vector<uint32_t> decodeWithLibpng(const Bytes& png, int* width, int* height) {
    // The simplified libpng API wants the structure zeroed and its version set before the first
    // call. On failure the result is empty and the caller's width and height stay as they were.
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, png.data(), png.size())) {
        ADD_FAILURE() << image.message;
        return {};
    }
    // Has to be set between the two read calls, since it selects the layout that the second one
    // writes. Bytes in the order B, G, R, A read as 0xAARRGGBB on a little-endian machine.
    image.format = PNG_FORMAT_BGRA;
    std::vector<uint32_t> pixels(static_cast<size_t>(image.width) * image.height);
    // The null background is allowed because the output keeps its alpha, and a stride of 0 means
    // rows packed without gaps.
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
        ADD_FAILURE() << image.message;
        return {};
    }
    *width = static_cast<int>(image.width);
    *height = static_cast<int>(image.height);
    return pixels;
}

// Gives each channel its own dependence on x and y, so swapped channels or a shifted row change
// the values. Pixel (1, 2) has alpha 37 + 22 = 59, red 7, green 26 and blue 1 ^ 2 = 3, which makes
// 0x3B071A03.
std::shared_ptr<platform::RasterImage> pattern(int width, int height) {
    auto raster = std::make_shared<platform::RasterImage>(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            uint32_t a = static_cast<uint32_t>((x * 37 + y * 11) & 0xFF);
            raster->setPixel(x, y,
                             (a << 24) | static_cast<uint32_t>((x * 7) & 0xFF) << 16 |
                                 static_cast<uint32_t>((y * 13) & 0xFF) << 8 |
                                 static_cast<uint32_t>((x ^ y) & 0xFF));
        }
    }
    return raster;
}

TEST(PngEncoder, OnePixelRowsCarryTheirFilterByteAndRgb) {
    auto red = std::make_shared<platform::RasterImage>(1, 1, 0xFFFF0000);
    std::optional<Bytes> png = PngEncoderB(red, PngEncoder::NO_ALPHA, PngEncoder::FILTER_NONE, 9)
                                   .pngEncode(PngEncoder::NO_ALPHA);
    ASSERT_TRUE(png);
    auto chunks = chunksOf(*png);
    ASSERT_EQ(chunks.size(), 3u);
    EXPECT_EQ(chunks[0].type, "IHDR");
    // Width 1, height 1, 8 bits per channel and colour type 2 (RGB), then zeros for compression,
    // filter and interlace methods.
    EXPECT_EQ(chunks[0].data, (Bytes{0, 0, 0, 1, 0, 0, 0, 1, 8, 2, 0, 0, 0}));
    EXPECT_EQ(chunks[1].type, "IDAT");
    // Filter byte 0, then red 0xFF, which reads as -1 in a signed byte, then green and blue.
    EXPECT_EQ(inflate(chunks[1].data), (Bytes{0, -1, 0, 0}));
    EXPECT_EQ(chunks[2].type, "IEND");

    std::optional<Bytes> withAlpha = PngEncoder(red, PngEncoder::ENCODE_ALPHA).pngEncode();
    ASSERT_TRUE(withAlpha);
    auto alphaChunks = chunksOf(*withAlpha);
    // Byte 9 of IHDR is the colour type, and 6 means RGB with alpha. The row then grows by one
    // byte per pixel.
    EXPECT_EQ(alphaChunks[0].data[9], 6);
    EXPECT_EQ(inflate(alphaChunks[1].data), (Bytes{0, -1, 0, 0, -1}));
}

// Every filter, with and without alpha, over images that take several bands
// (the Up filter must carry the previous row across a band's edge).
TEST(PngEncoder, EveryFilterDecodesToTheSourcePixels) {
    // The 8200-pixel case makes each row 8200 * 3 + 1 = 24601 bytes long, and the 1 x 1 case runs
    // Sub on a pixel with no left neighbour.
    struct Case {
        int width, height;
        bool alpha;
        int filter;
    } cases[] = {
        {300, 90, false, PngEncoder::FILTER_NONE}, {300, 90, false, PngEncoder::FILTER_SUB},
        {300, 90, false, PngEncoder::FILTER_UP},   {300, 90, true, PngEncoder::FILTER_UP},
        {300, 90, true, PngEncoder::FILTER_SUB},   {8200, 3, false, PngEncoder::FILTER_UP},
        {1, 1, true, PngEncoder::FILTER_SUB},
    };
    for (const Case& c : cases) {
        auto source = pattern(c.width, c.height);
        // Round 0 uses PngEncoder and round 1 PngEncoderB, which is given the alpha choice again
        // in the pngEncode call. Both must decode to the same pixels.
        for (int which = 0; which < 2; ++which) {
            std::optional<Bytes> png =
                which == 0 ? PngEncoder(source, c.alpha, c.filter, 6).pngEncode()
                           : PngEncoderB(source, c.alpha, c.filter, 6).pngEncode(c.alpha);
            ASSERT_TRUE(png) << c.width << " filter " << c.filter;
            int w = 0, h = 0;
            std::vector<uint32_t> decoded = decodeWithLibpng(*png, &w, &h);
            ASSERT_EQ(w, c.width);
            ASSERT_EQ(h, c.height);
            for (int i = 0; i < w * h; ++i) {
                // A file without alpha decodes as opaque, but its colours must survive even where
                // the source alpha is low: 0x3B071A03 is expected back as 0xFF071A03.
                uint32_t expected = source->pixels()[i] | (c.alpha ? 0 : 0xFF000000u);
                // Stops at the first wrong pixel, as a 300 x 90 image could otherwise report 27000
                // failures.
                ASSERT_EQ(decoded[static_cast<size_t>(i)], expected)
                    << "pixel " << i << " of " << c.width << "x" << c.height << " filter "
                    << c.filter << " alpha " << c.alpha << " encoder " << which;
            }
        }
    }
}

// A refused value must leave the earlier setting in place rather than be clamped: level 12 leaves
// 0, not 9. The accepted values that follow show that the setters do work.
TEST(PngEncoder, SettingsOutsideTheirRangesAreIgnored) {
    PngEncoder encoder;
    encoder.setFilter(3);
    EXPECT_EQ(encoder.getFilter(), PngEncoder::FILTER_NONE);
    encoder.setFilter(2);
    EXPECT_EQ(encoder.getFilter(), PngEncoder::FILTER_UP);
    encoder.setCompressionLevel(12);
    EXPECT_EQ(encoder.getCompressionLevel(), 0);
    encoder.setCompressionLevel(9);
    EXPECT_EQ(encoder.getCompressionLevel(), 9);
    // The constructor's level is checked as well: -1 ends up as 0.
    EXPECT_EQ(PngEncoder(nullptr, false, 0, -1).getCompressionLevel(), 0);
    EXPECT_FALSE(encoder.pngEncode());  // no image
}

TEST(PngEncoderB, PaletteImagesWritePlteAndTrns) {
    // Index 255 is included because a palette index read as a signed byte would become -1.
    std::vector<uint8_t> indices = {0, 1, 2, 255, 1, 0};
    PixelStorage storage;
    storage.transferType = PixelStorage::Transfer::Byte;
    storage.dataElements = 1;
    storage.width = 3;
    storage.height = 2;
    storage.bytes = indices;
    // Grey fills the entries that no pixel uses, so a wrong index shows up as 0x808080 in the
    // decoded picture.
    storage.palette.resize(256, 0x808080);
    storage.palette[0] = 0x000000;
    storage.palette[1] = 0xFF0000;
    storage.palette[2] = 0x00FF00;
    storage.palette[255] = 0x0000FF;
    std::optional<Bytes> png = PngEncoderB(storage).pngEncode(PngEncoder::ENCODE_ALPHA);
    ASSERT_TRUE(png);
    auto chunks = chunksOf(*png);
    ASSERT_EQ(chunks.size(), 5u);
    EXPECT_EQ(chunks[0].data[9], 3);
    EXPECT_EQ(chunks[1].type, "PLTE");
    // 256 entries of three bytes each.
    EXPECT_EQ(chunks[1].data.size(), 768u);
    EXPECT_EQ(chunks[2].type, "tRNS");
    // One tRNS byte is enough to make entry 0 transparent, since PNG treats palette entries beyond
    // the end of tRNS as opaque.
    EXPECT_EQ(chunks[2].data, Bytes{0});
    EXPECT_EQ(chunks[3].type, "IDAT");
    int w = 0, h = 0;
    std::vector<uint32_t> decoded = decodeWithLibpng(*png, &w, &h);
    EXPECT_EQ(decoded, (std::vector<uint32_t>{0x00000000, 0xFFFF0000, 0xFF00FF00, 0xFF0000FF,
                                              0xFFFF0000, 0x00000000}));
}

TEST(PngEncoderB, ShortAndByteStoragesBecomeRgb) {
    // 0x7C00 tells the two layouts apart. As 5-5-5 it is pure red, 31 << 3 = 0xF8. As 5-6-5 its
    // red is 15 << 3 = 0x78 and its green 32 << 2 = 0x80.
    std::vector<uint16_t> shorts = {0xF800, 0x07E0, 0x001F, 0x7C00};
    PixelStorage s565;
    s565.transferType = PixelStorage::Transfer::UShort;
    s565.width = 2;
    s565.height = 2;
    s565.shorts = shorts;
    s565.rgb565 = true;
    // Same words with only the flag changed, so any difference in the result comes from the choice
    // of layout.
    PixelStorage s555 = s565;
    s555.rgb565 = false;
    // Bytes lie in the order R, G, B, A: 10, 20, 30, 40 decode to 0x280A141E with alpha and to
    // 0xFF0A141E without.
    std::vector<uint8_t> bytes = {10, 20, 30, 40, 50, 60, 70, 80};
    PixelStorage s8888;
    s8888.transferType = PixelStorage::Transfer::Byte;
    s8888.dataElements = 4;
    s8888.width = 2;
    s8888.height = 1;
    s8888.bytes = bytes;
    struct Case {
        PixelStorage storage;
        bool alpha;
        std::vector<uint32_t> expected;
    } cases[] = {
        // 5-6-5: each field moved to the top of its byte.
        {s565, false, {0xFFF80000, 0xFF00FC00, 0xFF0000F8, 0xFF788000}},
        // 5-5-5: red in bits 10-14, green 5-9, blue 0-4.
        {s555, false, {0xFFF00000, 0xFF08F800, 0xFF0000F8, 0xFFF80000}},
        {s8888, true, {0x280A141E, 0x50323C46}},
        {s8888, false, {0xFF0A141E, 0xFF323C46}},
    };
    for (const Case& c : cases) {
        std::optional<Bytes> png = PngEncoderB(c.storage).pngEncode(c.alpha);
        ASSERT_TRUE(png);
        int w = 0, h = 0;
        EXPECT_EQ(decodeWithLibpng(*png, &w, &h), c.expected);
    }
}

// Three failures with different output: a layout that is not recognised prints its details and
// then the general message, a buffer that is too small prints the general message alone, and a
// missing image has a message of its own.
TEST(PngEncoderB, UnknownOrShortStorageFailsWithItsMessages) {
    std::vector<uint8_t> bytes(6);
    PixelStorage twoElements;
    twoElements.transferType = PixelStorage::Transfer::Byte;
    twoElements.dataElements = 2;
    twoElements.width = 1;
    twoElements.height = 1;
    twoElements.bytes = bytes;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(PngEncoderB(twoElements).pngEncode());
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "PNG encoder cannot establish storage info:\n  TransferType == 0\n"
              "  NumDataElements == 2\npngEncode: cannot establish storage info\n");

    // Four elements for each of 2 x 1 pixels need 8 bytes, but the copied storage still has 6.
    PixelStorage tooShort = twoElements;
    tooShort.dataElements = 4;
    tooShort.width = 2;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(PngEncoderB(tooShort).pngEncode());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "pngEncode: cannot establish storage info\n");

    testing::internal::CaptureStderr();
    EXPECT_FALSE(PngEncoderB().pngEncode());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "pngEncode: image is null; returning null\n");
}

}  // namespace
