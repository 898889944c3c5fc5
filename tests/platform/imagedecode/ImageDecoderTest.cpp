/*
 * Feeds PNG files assembled in memory to the decoder and checks the resulting ARGB pixels, or the
 * null result for input it must refuse. Well-formed pictures cover several depths and colour
 * types, and the rest are cut short, altered, oversized or wrong about their own lengths.
 */
#include <gtest/gtest.h>

#include <random>

#include "platform/imagedecode/ImageDecoder.h"
#include "tests/support/PngBuilder.h"

namespace {

using platform::ImageDecoder;
using testsupport::PngBuilder;

std::shared_ptr<platform::RasterImage> decode(const std::vector<uint8_t>& bytes) {
    return ImageDecoder::decode(bytes);
}

TEST(ImageDecoder, EveryDepthBecomesARGB) {
    struct Case {
        const char* name;
        uint8_t depth, colorType;
        // The leading zero of each scanline is the PNG filter type, not a pixel.
        std::vector<uint8_t> scanline;
        uint32_t first, second;
    };
    // Low depths are stretched to the full range: in 0x40 the top two bits are 01, and 1 * 85 =
    // 0x55. 16-bit samples come out as 0xFFFF to 0xFF and 0x8000 to 0x80. Colour is not multiplied
    // by alpha, so grey 0x20 with alpha 0x40 stays 0x20.
    const Case cases[] = {
        {"grey 1-bit", 1, 0, {0, 0x80}, 0xFFFFFFFFu, 0xFF000000u},
        {"grey 2-bit", 2, 0, {0, 0x40}, 0xFF555555u, 0xFF000000u},
        {"rgb 16-bit",
         16,
         2,
         {0, 0xFF, 0xFF, 0, 0, 0x80, 0x00, 0, 0, 0, 0, 0, 0},
         0xFFFF0080u,
         0xFF000000u},
        {"rgba 16-bit",
         16,
         6,
         {0, 0, 0, 0, 0, 0xFF, 0xFF, 0x80, 0x00, 0, 0, 0, 0, 0, 0, 0, 0},
         0x800000FFu,
         0},
        {"grey+alpha 8-bit", 8, 4, {0, 0x20, 0x40, 0x30, 0x50}, 0x40202020u, 0x50303030u},
    };
    for (const Case& c : cases) {
        auto img =
            decode(PngBuilder().ihdr(2, 1, c.depth, c.colorType).idat(c.scanline).iend().bytes());
        ASSERT_TRUE(img) << c.name;
        EXPECT_EQ(img->pixel(0, 0), c.first) << c.name;
        EXPECT_EQ(img->pixel(1, 0), c.second) << c.name;
    }
}

TEST(ImageDecoder, NonPngAndDamagedDataGiveNothing) {
    EXPECT_EQ(decode({}), nullptr);
    EXPECT_EQ(decode({'G', 'I', 'F', '8', '9', 'a'}), nullptr);
    // A row is one filter byte and four RGB pixels, 13 bytes.
    const auto good =
        PngBuilder().ihdr(4, 4, 8, 2).idat(std::vector<uint8_t>(4 * 13, 1)).iend().bytes();
    ASSERT_TRUE(decode(good));
    // Any cut before the image data ends leaves no complete picture.
    for (size_t n = 0; n + 16 < good.size(); ++n) {
        EXPECT_EQ(decode({good.begin(), good.begin() + n}), nullptr) << n;
    }
    // The fixed seed repeats the same damage on each run. The offset of 8 leaves the signature
    // intact, so the damage lands in the chunks.
    std::mt19937 rng(11);
    for (int trial = 0; trial < 500; ++trial) {
        auto bytes = good;
        bytes[8 + rng() % (bytes.size() - 8)] = uint8_t(rng());
        // Damage to IHDR fails its CRC, so a picture still has the declared size.
        if (auto img = decode(bytes)) {
            EXPECT_EQ(img->width(), 4);
            EXPECT_EQ(img->height(), 4);
        }
    }
}

TEST(ImageDecoder, DeclaredSizesBeyondTheLimitsAreRefused) {
    // The third pair keeps both sides below 16385 but multiplies out to 268435456 pixels.
    for (auto [w, h] : {std::pair{16385u, 1u}, std::pair{1u, 16385u}, std::pair{16384u, 16384u}}) {
        EXPECT_EQ(decode(PngBuilder().ihdr(w, h, 8, 0).idat({0, 0}).iend().bytes()), nullptr)
            << w << "x" << h;
    }
}

TEST(ImageDecoder, ChunkDeclaringMoreThanTheFileHoldsFails) {
    PngBuilder png;
    // The chunk claims 0x3FFFFFFF bytes of data, and three follow.
    png.ihdr(1, 1, 8, 0).raw({0x3F, 0xFF, 0xFF, 0xFF, 't', 'E', 'X', 't', 1, 2, 3});
    EXPECT_EQ(decode(png.bytes()), nullptr);
}

}  // namespace
