/*
 * Feeds PNG files built in memory to the reader and checks the ARGB pixels, the opacity flag, or
 * the exact error for files it refuses. Most tests go through decode(), which uses a new reader
 * each time, or failure(), which turns an IOException into its message. Tests that look at the
 * buffer position or the reader's fields drive the reader directly. Data given to idat() is
 * unpacked scanlines, each led by its filter byte, while chunk("IDAT", ...) takes bytes that are
 * already packed or deliberately broken.
 */
#include <gtest/gtest.h>

#include <random>
#include <utility>

#include "base/Errors.h"
#include "emulator/core/PNGReader.h"
#include "emulator/profile/lcdui/Image.h"
#include "tests/emulator/core/png/AllocationLimit.h"
#include "tests/support/PngBuilder.h"

namespace {

using core::ByteArray;
using core::PNGReader;
using testsupport::PngBuilder;

std::shared_ptr<platform::RasterImage> decode(const PngBuilder& png) {
    ByteArray data(std::make_shared<core::Bytes>(png.signedBytes()));
    PNGReader reader;
    return reader.read(data);
}

// The message of the IOException the file raises, or "" when it decodes.
std::string failure(const PngBuilder& png) {
    // Only IOException becomes a message. Other exceptions, such as an index error from the
    // palette, pass through and fail the calling test.
    try {
        decode(png);
        return "";
    } catch (const base::IOException& e) {
        return e.getMessage();
    }
}

// Copies the picture row by row from the top left; the cast makes the product a size_t before it
// can overflow int.
std::vector<uint32_t> pixels(const platform::RasterImage& img) {
    return {img.pixels(), img.pixels() + size_t(img.width()) * img.height()};
}

// Packs 0xRRGGBB values into three bytes each, so plte({1, 2}) is a 6-byte palette of two nearly
// black blues.
std::vector<uint8_t> plte(std::initializer_list<uint32_t> rgb) {
    std::vector<uint8_t> d;
    for (uint32_t c : rgb) d.insert(d.end(), {uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c)});
    return d;
}

TEST(PNGReader, OneRGBAPixel) {
    // The leading 0 is the row's filter type. The pixel bytes are R, G, B, A and the result is
    // ARGB: alpha 40 is 0x28 and moves to the top, followed by 0A, 14 and 1E.
    auto img = decode(PngBuilder().ihdr(1, 1, 8, 6).idat({0, 10, 20, 30, 40}).iend());
    ASSERT_EQ(img->width(), 1);
    EXPECT_EQ(img->pixel(0, 0), 0x280A141Eu);
}

TEST(PNGReader, EveryColourTypeOfTheSubset) {
    struct Case {
        const char* name;
        uint8_t depth, colorType;
        std::vector<uint8_t> scanlines;
        std::vector<uint32_t> expected;
    };
    // Each row is three pixels wide. Colours survive under zero alpha: grey 0xFF with alpha 0
    // gives 0x00FFFFFF, not 0.
    const Case cases[] = {
        {"grey", 8, 0, {0, 0x00, 0x7F, 0xFF}, {0xFF000000u, 0xFF7F7F7Fu, 0xFFFFFFFFu}},
        {"grey+alpha",
         8,
         4,
         {0, 0x10, 0x80, 0xFF, 0x00, 0x20, 0xFF},
         {0x80101010u, 0x00FFFFFFu, 0xFF202020u}},
        {"rgb", 8, 2, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, {0xFF010203u, 0xFF040506u, 0xFF070809u}},
        // 4-bit palette, 3 wide: the third pixel is the high nibble of the second byte.
        {"palette4", 4, 3, {0, 0x01, 0x2F}, {0xFF110000u, 0xFF002200u, 0xFF000033u}},
        {"palette8", 8, 3, {0, 2, 1, 0}, {0xFF000033u, 0xFF002200u, 0xFF110000u}},
    };
    for (const Case& c : cases) {
        PngBuilder png;
        png.ihdr(3, 1, c.depth, c.colorType);
        if (c.colorType == 3) png.chunk("PLTE", plte({0x110000, 0x002200, 0x000033}));
        auto img = decode(png.idat(c.scanlines).iend());
        EXPECT_EQ(pixels(*img), c.expected) << c.name;
    }
}

// Random pictures of every pixel size, each row written with another filter
// (predictors from the PNG definition, p = a + b - c), must come back exact;
// the widths cover rows shorter than a vector group, whole groups and tails.
TEST(PNGReader, FiltersAreUndone) {
    // Picks the neighbour closest to p, and ties go to a, then b, then c. For a = 10, b = 20, c =
    // 15, p is 15 and the distances are 5, 5 and 0, so c wins. It works in int because p can fall
    // below 0 or rise above 255.
    auto paeth = [](int a, int b, int c) {
        const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
        return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
    };
    // The fixed seed gives the same pictures on every run, so a failure can be repeated.
    std::mt19937 rng(5);
    struct Kind {
        uint8_t colorType;
        int bpp;
    };
    // In bytes the rows run from 4 (one RGBA pixel) through 7, 16 and 33 up to 84 (21 RGBA
    // pixels).
    for (const auto& [kind, w] : {std::pair{Kind{0, 1}, 7},
                                  {Kind{4, 2}, 7},
                                  {Kind{2, 3}, 7},
                                  {Kind{6, 4}, 7},
                                  {Kind{0, 1}, 33},
                                  {Kind{2, 3}, 17},
                                  {Kind{6, 4}, 1},
                                  {Kind{6, 4}, 4},
                                  {Kind{6, 4}, 21}}) {
        const int h = 10, rowBytes = w * kind.bpp;
        std::vector<uint8_t> raw(size_t(rowBytes) * h);
        // About a quarter of the bytes are forced to 255 so that sums often leave the 8-bit range,
        // as in the average filter, where 255 + 255 must not wrap before it is halved.
        for (auto& v : raw) v = uint8_t(rng() % 4 == 0 ? 255 : rng());
        std::vector<uint8_t> lines;
        for (int y = 0; y < h; ++y) {
            // Ten rows use each of the five filter types twice. Row 0 gets type 0, so the types
            // that look upwards have a real row above them.
            const int filter = y % 5;
            lines.push_back(uint8_t(filter));
            for (int i = 0; i < rowBytes; ++i) {
                // Neighbours outside the picture count as 0. The values come from raw, not from
                // the filtered lines, because the predictors are defined on the original bytes.
                auto at = [&](int yy, int ii) {
                    return yy < 0 || ii < 0 ? 0 : int(raw[size_t(yy) * rowBytes + ii]);
                };
                const int a = at(y, i - kind.bpp), b = at(y - 1, i), c = at(y - 1, i - kind.bpp);
                const int pred = filter == 0   ? 0
                                 : filter == 1 ? a
                                 : filter == 2 ? b
                                 : filter == 3 ? (a + b) / 2
                                               : paeth(a, b, c);
                // The difference wraps modulo 256 and the reader's addition wraps back: value 5
                // with prediction 250 is stored as 11, and 11 + 250 = 261 gives 5 again.
                lines.push_back(uint8_t(at(y, i) - pred));
            }
        }
        auto img = decode(PngBuilder().ihdr(w, h, 8, kind.colorType).idat(lines).iend());
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const uint8_t* p = raw.data() + size_t(y) * rowBytes + size_t(x) * kind.bpp;
                uint32_t expected = 0;
                switch (kind.colorType) {
                    case 0:
                        // The multiplication copies the grey value into all three colour bytes:
                        // 0x7F becomes 0x7F7F7F.
                        expected = 0xFF000000u | p[0] * 0x010101u;
                        break;
                    case 4:
                        expected = uint32_t(p[1]) << 24 | p[0] * 0x010101u;
                        break;
                    case 2:
                        expected = 0xFF000000u | uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
                        break;
                    default:
                        expected = uint32_t(p[3]) << 24 | uint32_t(p[0]) << 16 |
                                   uint32_t(p[1]) << 8 | p[2];
                }
                ASSERT_EQ(img->pixel(x, y), expected) << "colour type " << int(kind.colorType)
                                                      << " width " << w << " at " << x << "," << y;
            }
        }
    }
}

// tRNS may be shorter than the palette. Two alphas for three colours leave the third fully opaque.
TEST(PNGReader, PaletteTransparency) {
    auto img = decode(PngBuilder()
                          .ihdr(3, 1, 8, 3)
                          .chunk("PLTE", plte({0x110000, 0x002200, 0x000033}))
                          .chunk("tRNS", {0x00, 0x80})
                          .idat({0, 0, 1, 2})
                          .iend());
    EXPECT_EQ(pixels(*img), (std::vector<uint32_t>{0x00110000u, 0x80002200u, 0xFF000033u}));
}

TEST(PNGReader, OtherChunksAreSkippedAndCRCsNotChecked) {
    PngBuilder png;
    png.ihdr(1, 1, 8, 0)
        .chunk("tEXt", {'a', 0, 'b'})
        .chunk("gAMA", {0, 1, 0x86, 0xA0})
        .chunk("anIm", {1, 2, 3})
        .chunk("foNt", {})
        .chunk("hoTs", {9, 9}, false)
        .chunk("IDAT", PngBuilder::deflate({0, 0x42}), false)
        .chunk("tIME", {1, 2, 3, 4, 5, 6, 7})
        .iend()
        .raw({1, 2, 3});
    // Not done through decode(), because the buffer's position is checked after the read.
    ByteArray data(std::make_shared<core::Bytes>(png.signedBytes()));
    PNGReader reader;
    EXPECT_EQ(reader.read(data)->pixel(0, 0), 0xFF424242u);
    // The three raw bytes after IEND must stay unread, so that a caller can go on from there with
    // whatever follows the picture.
    EXPECT_EQ(data.position(), data.length() - 3);  // left just after IEND's CRC
}

TEST(PNGReader, ReadsFromTheBuffersPosition) {
    const auto png = PngBuilder().ihdr(1, 1, 8, 0).idat({0, 7}).iend().signedBytes();
    // Four filler bytes stand ahead of the file. A reader that started at index 0 would meet 0x55
    // instead of the signature.
    auto bytes = std::make_shared<core::Bytes>(png.size() + 4, int8_t(0x55));
    std::copy(png.begin(), png.end(), bytes->begin() + 4);
    ByteArray data(bytes);
    data.setPosition(4);
    PNGReader reader;
    EXPECT_EQ(reader.read(data)->pixel(0, 0), 0xFF070707u);
}

TEST(PNGReader, OpacityFlag) {
    struct Case {
        uint8_t colorType;
        std::vector<uint8_t> trns;
        bool opaque;
    };
    // For palette pictures the flag follows the tRNS values, not the pixels in use: with {255, 0}
    // the only pixel has index 0 and alpha 255, yet the picture counts as transparent. A tRNS of
    // nothing but 255 keeps it opaque.
    const Case cases[] = {{3, {}, true},  {3, {255, 255}, true}, {3, {255, 0}, false},
                          {4, {}, false}, {6, {}, false},        {2, {}, true}};
    for (const Case& c : cases) {
        PngBuilder png;
        png.ihdr(1, 1, 8, c.colorType);
        if (c.colorType == 3) png.chunk("PLTE", plte({1, 2}));
        if (!c.trns.empty()) png.chunk("tRNS", c.trns);
        const size_t bytesPerPixel = c.colorType == 6   ? 4
                                     : c.colorType == 4 ? 2
                                     : c.colorType == 2 ? 3
                                                        : 1;
        // One filter byte and one pixel, all zero, which is also a valid palette index.
        png.idat(std::vector<uint8_t>(1 + bytesPerPixel, 0)).iend();
        ByteArray data(std::make_shared<core::Bytes>(png.signedBytes()));
        PNGReader reader;
        reader.read(data);
        EXPECT_EQ(reader.imgIsOpaque, c.opaque) << int(c.colorType);
    }
}

// Transparency seen ahead of the header (PLTE and tRNS first) is not
// forgotten when the header arrives: the picture is not drawn by plain copy.
TEST(PNGReader, TransparencyAheadOfTheHeaderKeepsThePictureTransparent) {
    // tRNS covers only the first of the two colours, so index 0 gets alpha 0 and keeps its colour,
    // and index 1 stays opaque.
    auto img = decode(PngBuilder()
                          .chunk("PLTE", plte({0x123456, 0x654321}))
                          .chunk("tRNS", {0x00})
                          .ihdr(2, 1, 8, 3)
                          .idat({0, 0, 1})
                          .iend());
    EXPECT_EQ(pixels(*img), (std::vector<uint32_t>{0x00123456u, 0xFF654321u}));
    EXPECT_FALSE(img->isOpaque());
}

// A second header is refused before it can cost a picture of its own, and
// before it can reset what the first one set up.
TEST(PNGReader, SecondHeaderIsRefusedBeforeAnyAllocation) {
    const auto pal = plte({1, 2});
    const PngBuilder cases[] = {
        PngBuilder().ihdr(1, 1, 8, 0).ihdr(8192, 8192, 8, 6).idat({0, 0}).iend(),
        PngBuilder().ihdr(1, 1, 8, 0).ihdr(1, 1, 8, 0).idat({0, 0}).iend(),
        PngBuilder()
            .ihdr(1, 1, 8, 3)
            .chunk("PLTE", pal)
            .chunk("tRNS", {0})
            .ihdr(1, 1, 8, 3)
            .idat({0, 0})
            .iend(),
    };
    for (const PngBuilder& png : cases) {
        // The recorded value is a maximum since the last reset, so without this an earlier case
        // would count against the present one.
        testsupport::resetLargestAllocation();
        EXPECT_EQ(failure(png), "Multiple IHDR chunks");
        // An 8192 x 8192 picture at 4 bytes a pixel takes 256 MiB, far above this bound of 1 MiB,
        // so creating one would show.
        EXPECT_LT(testsupport::largestAllocation(), size_t(1) << 20);
    }
    // Many large headers in a small file: refused on both image paths (the
    // game's reader, then the system decoder) without a picture's worth of memory.
    PngBuilder many;
    for (int i = 0; i < 200; ++i) many.ihdr(8192, 8192, 8, 6);
    many.idat({0, 0, 0, 0, 0}).iend();
    const auto bytes = many.signedBytes();
    testsupport::resetLargestAllocation();
    EXPECT_EQ(failure(many), "Multiple IHDR chunks");
    // This path reports the refusal as an empty result, where the reader used directly throws.
    EXPECT_FALSE(lcdui::Image::createImage(bytes, 0, int32_t(bytes.size())));
    EXPECT_LT(testsupport::largestAllocation(), size_t(1) << 20);
}

TEST(PNGReader, RefusedHeaders) {
    struct Case {
        PngBuilder png;
        std::string message;
    };
    // The optional arguments run interlace, compression, filter, while the IHDR chunk itself
    // stores compression, filter, interlace. So header(1, 1, 8, 0, 0, 1) means compression method
    // 1.
    auto header = [](uint32_t w, uint32_t h, uint8_t depth, uint8_t type, uint8_t interlace = 0,
                     uint8_t compression = 0, uint8_t filter = 0) {
        PngBuilder png;
        png.ihdr(w, h, depth, type, interlace, compression, filter).idat({0, 0}).iend();
        return png;
    };
    // A side may be at most 16384, and the pixel count is limited too: 8192 x 8193 is refused
    // although both sides are within range. Bytes and sizes appear in the messages as signed
    // numbers, so colour type 0xFF reads as -1 and width 0x80000000 as -2147483648.
    const Case cases[] = {
        {header(1, 1, 8, 0, 1), "Unsupported interlace method: 1"},
        {header(1, 1, 16, 2), "Unsupported bit depth: 16 (color type: 2)"},
        {header(1, 1, 2, 3), "Unsupported bit depth: 2 (color type: 3)"},
        {header(1, 1, 4, 0), "Unsupported bit depth: 4 (color type: 0)"},
        {header(1, 1, 8, 0, 0, 1), "Invalid compression method: 1"},
        {header(1, 1, 8, 0, 0, 0, 1), "Invalid filter method: 1"},
        // Checked in this order: compression before interlace before depth.
        {header(1, 1, 16, 0, 1, 1), "Invalid compression method: 1"},
        {header(1, 1, 16, 0, 1), "Unsupported interlace method: 1"},
        {header(1, 1, 8, 1), "Invalid color type: 1"},
        {header(1, 1, 8, 7), "Invalid color type: 7"},
        {header(1, 1, 8, 0xFF), "Invalid color type: -1"},
        {header(16385, 1, 8, 0), "Unsupported image size: 16385 x 1"},
        {header(1, 16385, 8, 0), "Unsupported image size: 1 x 16385"},
        {header(8192, 8193, 8, 0), "Unsupported image size: 8192 x 8193"},
        {header(0, 1, 8, 0), "Unsupported image size: 0 x 1"},
        {header(0x80000000u, 1, 8, 0), "Unsupported image size: -2147483648 x 1"},
    };
    for (const Case& c : cases) EXPECT_EQ(failure(c.png), c.message);
    // The largest size inside the limits still decodes.
    EXPECT_EQ(
        failure(PngBuilder().ihdr(16384, 1, 8, 0).idat(std::vector<uint8_t>(16385, 0)).iend()), "");
}

TEST(PNGReader, RefusedChunks) {
    const auto pal = plte({1, 2});
    struct Case {
        PngBuilder png;
        std::string message;
    };
    // Every case must give its exact message. A palette length has to be a multiple of 3, and tRNS
    // may not have more entries than the palette. PNG itself allows tRNS for colour types 0 and 2,
    // but this reader refuses it. An IDAT ahead of the header is reported as a missing IHDR, even
    // though one follows.
    const Case cases[] = {
        {PngBuilder().ihdr(1, 1, 8, 3).chunk("PLTE", {1, 2, 3, 4}).idat({0, 0}).iend(),
         "Invalid palette length: 4"},
        {PngBuilder()
             .ihdr(1, 1, 8, 3)
             .chunk("PLTE", pal)
             .chunk("tRNS", {1, 2, 3})
             .idat({0, 0})
             .iend(),
         "Invalid transparency length: 3"},
        {PngBuilder().ihdr(1, 1, 8, 0).chunk("tRNS", {0, 1}).idat({0, 0}).iend(),
         "Transparency unsupported without a palette. Color type = 0"},
        {PngBuilder().ihdr(1, 1, 8, 2).chunk("tRNS", {0, 1, 0, 1, 0, 1}).idat({0, 0, 0, 0}).iend(),
         "Transparency unsupported without a palette. Color type = 2"},
        {PngBuilder().ihdr(1, 1, 8, 0).idat({5, 0}).iend(), "Illegal filter type: 5"},
        {PngBuilder().ihdr(1, 1, 8, 0).idat({0xFF, 0}).iend(), "Illegal filter type: -1"},
        {PngBuilder().ihdr(1, 1, 8, 0).chunk("IDAT", {0x78, 0x9C, 0xFF, 0xFF, 0xFF}).iend(),
         "Invalid ZLIB data"},
        {PngBuilder().ihdr(1, 1, 8, 0).chunk("IDAT", {}).iend(), "Invalid ZLIB data"},
        // A complete stream that holds less than the image needs.
        {PngBuilder().ihdr(1, 2, 8, 0).idat({0, 1}).iend(), "Invalid ZLIB data"},
        {PngBuilder().ihdr(1, 1, 8, 0).iend(), "Missing IDAT chunk"},
        {PngBuilder().idat({0, 0}).ihdr(1, 1, 8, 0).iend(), "Missing IHDR chunk"},
        {PngBuilder().chunk("IHDR", {0, 0, 0, 1, 0, 0, 0, 1, 8}).idat({0, 0}).iend(),
         "Invalid IHDR length: 9"},
    };
    for (const Case& c : cases) EXPECT_EQ(failure(c.png), c.message);
}

TEST(PNGReader, StreamSplitOverTwoIDATChunksIsRefused) {
    const auto z = PngBuilder::deflate({0, 1, 0, 2});
    // Cut after four bytes, the first chunk holds the two-byte zlib header and only the start of
    // the data. PNG allows such a split, but this reader needs the whole stream in one chunk.
    const std::vector<uint8_t> first(z.begin(), z.begin() + 4), second(z.begin() + 4, z.end());
    EXPECT_EQ(
        failure(PngBuilder().ihdr(1, 2, 8, 0).chunk("IDAT", first).chunk("IDAT", second).iend()),
        "Invalid ZLIB data");
}

TEST(PNGReader, PaletteIndexBeyondThePalette) {
    // The palette has entries 0 and 1, so the second pixel's index 2 is the first one past its
    // end.
    const auto png =
        PngBuilder().ihdr(2, 1, 8, 3).chunk("PLTE", plte({1, 2})).idat({0, 1, 2}).iend();
    EXPECT_THROW(decode(png), base::ArrayIndexOutOfBoundsException);
    // With no PLTE at all, even index 0 is out of range.
    const auto none = PngBuilder().ihdr(1, 1, 4, 3).idat({0, 0}).iend();
    EXPECT_THROW(decode(none), base::ArrayIndexOutOfBoundsException);
    // 4-bit, 3 wide: the last byte's low nibble is padding and may be anything.
    const auto pal = plte({1, 2});
    // The nibbles are 0, 1, 1 and F. The first three are pixels within the palette and the F is
    // never looked up.
    EXPECT_NO_THROW(
        decode(PngBuilder().ihdr(3, 1, 4, 3).chunk("PLTE", pal).idat({0, 0x01, 0x1F}).iend()));
    // Here the bad index 2 is the low nibble of the first byte, so both halves of a full byte are
    // checked.
    EXPECT_THROW(
        decode(PngBuilder().ihdr(3, 1, 4, 3).chunk("PLTE", pal).idat({0, 0x02, 0x1F}).iend()),
        base::ArrayIndexOutOfBoundsException);
    // Now the bad index is the high nibble of the last byte, the one real pixel next to the
    // padding.
    EXPECT_THROW(
        decode(PngBuilder().ihdr(3, 1, 4, 3).chunk("PLTE", pal).idat({0, 0x01, 0x2F}).iend()),
        base::ArrayIndexOutOfBoundsException);
}

TEST(PNGReader, BadSignatureIsReported) {
    const core::Bytes gif = {0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x0A, 0x00, 1, 2, 3, 4};
    const core::Bytes high = {int8_t(0xFF), 0, 0, 0, 0, 0, 0, 1};
    // The message prints the first eight bytes as one signed big-endian 64-bit number in hex. FF
    // 00 .. 00 01 is negative, so it appears as a minus sign and its magnitude of fourteen f
    // digits.
    for (const auto& [bytes, line] : {std::pair{gif, "Bad PNG signature: 0x4749463839610a00\n"},
                                      std::pair{high, "Bad PNG signature: 0x-ffffffffffffff\n"}}) {
        ByteArray data(std::make_shared<core::Bytes>(bytes));
        PNGReader reader;
        testing::internal::CaptureStdout();
        try {
            reader.read(data);
            ADD_FAILURE() << "decoded a non-PNG";
        } catch (const base::IOException& e) {
            EXPECT_EQ(e.getMessage(), "Error reading PNG file");
        }
        // Fetched after the try block, so the capture also ends when the reader wrongly accepts
        // the data.
        EXPECT_EQ(testing::internal::GetCapturedStdout(), line);
    }
}

TEST(PNGReader, ChunkTypeNames) {
    EXPECT_EQ(PNGReader::chunkTypeToString(PNGReader::CHUNK_IHDR), "IHDR");
    EXPECT_EQ(PNGReader::chunkTypeToString(PNGReader::CHUNK_HOTS), "hoTs");
}

// Every prefix of a valid file fails cleanly, and so do chunk lengths that
// point past the end of the data, positive or negative.
TEST(PNGReader, TruncatedDataAndBadLengthsFailInsideTheInput) {
    const auto full = PngBuilder()
                          .ihdr(3, 2, 8, 3)
                          .chunk("PLTE", plte({1, 2, 3}))
                          .chunk("tRNS", {0, 1})
                          .idat({0, 0, 1, 2, 2, 0, 0, 0})
                          .iend()
                          .bytes();
    // Runs from no bytes at all to a file lacking only the last byte of IEND's CRC. The CRC's
    // value is not checked, but its bytes must be there.
    for (size_t n = 0; n < full.size(); ++n) {
        ByteArray data(std::make_shared<core::Bytes>(full.data(), full.data() + n));
        PNGReader reader;
        EXPECT_THROW(reader.read(data), base::IOException) << n << " bytes";
    }
    // As signed 32-bit values two of these lengths are negative and one is the largest positive.
    // 100 looks harmless but still reaches past the end of this small file.
    for (uint32_t length : {0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFFu, 100u}) {
        // A new copy for each length. The field starts at 33: 8 bytes of signature plus 25 for the
        // IHDR chunk (length 4, type 4, data 13, CRC 4).
        auto bytes = full;
        // The PLTE chunk's length field follows the signature and IHDR.
        for (int i = 0; i < 4; ++i) bytes[33 + i] = uint8_t(length >> (24 - 8 * i));
        ByteArray data(std::make_shared<core::Bytes>(bytes.begin(), bytes.end()));
        PNGReader reader;
        EXPECT_THROW(reader.read(data), base::EOFException) << length;
    }
}

// Random damage to a valid file: a clean failure or a picture, every time.
TEST(PNGReader, DamagedFilesNeverCrash) {
    std::vector<uint8_t> lines;
    for (int y = 0; y < 8; ++y) {
        // Cycles through the five filter types, so damage can land in rows of every kind. A row is
        // this byte plus 32 bytes for eight RGBA pixels.
        lines.push_back(uint8_t(y % 5));
        for (int x = 0; x < 8 * 4; ++x) lines.push_back(uint8_t(x * 7 + y));
    }
    const auto good = PngBuilder().ihdr(8, 8, 8, 6).idat(lines).iend().bytes();
    std::mt19937 rng(3);
    int decoded = 0;
    for (int trial = 0; trial < 3000; ++trial) {
        auto bytes = good;
        const int hits = 1 + int(rng() % 4);
        // Overwrites one to four bytes, possibly the same one twice. The first 8 are spared, since
        // a broken signature would end the read before any chunk is parsed.
        for (int h = 0; h < hits; ++h) bytes[8 + rng() % (bytes.size() - 8)] = uint8_t(rng());
        ByteArray data(std::make_shared<core::Bytes>(bytes.begin(), bytes.end()));
        PNGReader reader;
        // The base class is caught because damage may also surface as something other than an
        // IOException, such as an index error once the colour type has turned into palette. An
        // exception from outside that hierarchy still fails the test.
        try {
            auto img = reader.read(data);
            // Damage may hit the header's size fields, so a returned picture must match the size
            // the reader recorded, not 8 x 8.
            ASSERT_EQ(size_t(img->width()) * img->height(),
                      size_t(reader.imgWidth) * reader.imgHeight);
            ++decoded;
        } catch (const base::Exception&) {
        }
    }
    EXPECT_GT(decoded, 0);  // damage in skipped places still decodes
}

}  // namespace
