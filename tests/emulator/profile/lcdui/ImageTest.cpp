/*
 * Checks how lcdui images come into being and what they hold afterwards: a raster in buffImage, a
 * decoded picture in image, a graphics context, or a mix of these. The fixture sets the two host
 * flags that let creation messages through, and tests capture stdout to pin the text and order of
 * those messages. A tiny PNG and its expected pixels feed the decoding and getRGB tests, so one
 * region can be compared across several kinds of image. The host state and configuration are
 * static, so a value set by one test is still there for the next.
 */
#include <gtest/gtest.h>

#include "base/Errors.h"
#include "emulator/core/HostConfiguration.h"
#include "emulator/core/HostState.h"
#include "emulator/host/Emulator.h"
#include "emulator/profile/lcdui/Font.h"
#include "emulator/profile/lcdui/Graphics.h"
#include "emulator/profile/lcdui/Image.h"
#include "tests/support/PixelMap.h"

namespace {

using core::HostConfiguration;
using core::HostState;
using lcdui::Graphics;
using lcdui::Image;

// A 3 x 2 RGBA PNG with one IDAT: rows (red, green, blue) and
// (transparent, half-grey, white), filter 0.
std::vector<int8_t> tinyPng() {
    // Each row is a filter byte plus 3 pixels of 4 bytes, 13 in all, so two rows give 26. The
    // stored block carries that length and its complement (0x001A, 0xFFE5). The IDAT length of 37
    // is 2 header bytes, 1 block byte, 4 length bytes, 26 data bytes and 4 checksum bytes; a
    // change to any pixel also needs new checksums.
    const uint8_t bytes[] = {
        0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13, 'I', 'H', 'D', 'R', 0, 0, 0, 3, 0,
        0, 0, 2, 8, 6, 0, 0, 0, 0x9D, 0x74, 0x66, 0x1A,
        // IDAT: zlib stored block of the 26 filtered bytes
        0, 0, 0, 37, 'I', 'D', 'A', 'T', 0x78, 0x01, 0x01, 26, 0, 0xE5, 0xFF, 0, 255, 0, 0, 255, 0,
        255, 0, 255, 0, 0, 255, 255, 0, 0, 0, 0, 0, 128, 128, 128, 128, 255, 255, 255, 255, 0x88,
        0x9E, 0x0B, 0xF7,  // adler-32
        0xE3, 0x97, 0x41, 0x4A, 0, 0, 0, 0, 'I', 'E', 'N', 'D', 0xAE, 0x42, 0x60, 0x82};
    return {bytes, bytes + sizeof bytes};
}

// The picture of tinyPng() as ARGB ints, row by row. PNG stores alpha last, here it is the top
// byte: 128,128,128,128 becomes 0x80808080, and opaque white is -1 as a signed int.
const std::vector<int32_t> kTinyPixels = {
    int32_t(0xFFFF0000), int32_t(0xFF00FF00), int32_t(0xFF0000FF), 0, int32_t(0x80808080), -1};

class Gate : public testing::Test {
  protected:
    void SetUp() override {
        // First uses announce the classes; get that done with the gate closed.
        Image::createImage(1, 1);
        // Both flags are set after the first createImage call, so messages tied to a first use do
        // not end up in the output that a test captures.
        HostState::emuMIDletStarted = true;
        HostConfiguration::emuShowDebugInfo = true;
    }
};

using ImageTest = Gate;

TEST_F(ImageTest, MutableImageIsAWhiteRasterWithItsOwnGraphics) {
    // The message is printed during createImage, so the capture has to start before the call.
    testing::internal::CaptureStdout();
    auto img = Image::createImage(4, 3);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("[EMU createImage(4x3)]\n"), std::string::npos) << out;
    ASSERT_TRUE(img->buffImage);
    EXPECT_FALSE(img->image);
    EXPECT_EQ(img->getWidth(), 4);
    EXPECT_EQ(img->getHeight(), 3);
    EXPECT_EQ(testsupport::pixelMap(*img->buffImage, {{0xFFFFFFFFu, '.'}}),
              (std::vector<std::string>{"....", "....", "...."}));
    EXPECT_EQ(img->graphics->getColor(), 0xFFFFFF);
    // A new context reports a clip width of 0, not the image's width of 4.
    EXPECT_EQ(img->graphics->getClipWidth(), 0);
    EXPECT_EQ(img->graphics->getFont(), lcdui::Font::getCachedFont(0, 0, 0));
    EXPECT_FALSE(img->isMutable());
}

TEST_F(ImageTest, ColouredImageIsFilledOpaqueButKeepsTheColourField) {
    auto img = Image::createImage(2, 2, int32_t(0x80123456));
    // The fill replaces the alpha byte, so 0x80123456 lands in the raster as 0xFF123456, while the
    // context keeps the value as it was passed.
    EXPECT_EQ(img->buffImage->pixel(1, 1), 0xFF123456u);
    EXPECT_EQ(img->graphics->getColor(), int32_t(0x80123456));
}

TEST_F(ImageTest, BadSizesAndShortArraysAreRefused) {
    // Zero is refused just like a negative size, so width and height must each be at least 1.
    EXPECT_THROW(Image::createImage(0, 5), base::IllegalArgumentException);
    EXPECT_THROW(Image::createImage(5, -1, 0), base::IllegalArgumentException);
    // A 2 x 3 image needs 6 entries and the array has 5.
    EXPECT_THROW(Image::createRGBImage(std::vector<int32_t>(5), 2, 3, true),
                 base::ArrayIndexOutOfBoundsException);
    // The product of -2 and -3 is 6, which matches the array length. The signs must therefore be
    // checked on their own, not just the product.
    EXPECT_THROW(Image::createRGBImage(std::vector<int32_t>(6), -2, -3, true),
                 base::IllegalArgumentException);
}

TEST_F(ImageTest, GetGraphicsIsTheSameObjectOrTheScreens) {
    auto img = Image::createImage(3, 3);
    auto g1 = img->getGraphics();
    g1->setColor(0x112233);
    g1->translate(1, 1);
    auto g2 = img->getGraphics();
    EXPECT_EQ(g1, g2);
    // A fresh context: the colour field persists, the drawing state starts
    // over, and the translation reported is the one drawing uses.
    EXPECT_EQ(g2->getColor(), 0x112233);
    EXPECT_EQ(g2->sg->originX(), 0);
    EXPECT_EQ(g2->getTranslateX(), 0);

    auto screen = Image::createImage(4, 2);
    // This is the context of the screen. An image without a context of its own hands out this one,
    // whether it was decoded or default-constructed.
    HostState::doubleBufferGfx = screen->graphics;
    auto decoded = Image::createImage(tinyPng(), 0, int32_t(tinyPng().size()));
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->getGraphics(), screen->graphics);
    EXPECT_EQ(std::make_shared<Image>()->getGraphics(), screen->graphics);
}

TEST_F(ImageTest, EmptyImageHasNoSize) {
    Image img;
    EXPECT_EQ(img.getWidth(), 0);
    EXPECT_EQ(img.getHeight(), 0);
    // Filled with 7 so that any write would show. Reading a 2 x 2 region from an image without
    // pixels returns quietly instead of throwing.
    std::vector<int32_t> out(4, 7);
    img.getRGB(out, 0, 2, 0, 0, 2, 2);
    EXPECT_EQ(out, std::vector<int32_t>(4, 7));
}

TEST_F(ImageTest, DecodedImageHasOnlyThePicture) {
    const auto png = tinyPng();
    // Five zero bytes go in front, so decoding works only if it starts at the given offset.
    std::vector<int8_t> padded(png.size() + 5, 0);
    std::copy(png.begin(), png.end(), padded.begin() + 5);
    testing::internal::CaptureStdout();
    auto img = Image::createImage(padded, 5, int32_t(png.size()));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    ASSERT_TRUE(img);
    EXPECT_TRUE(img->image);
    EXPECT_FALSE(img->buffImage);
    EXPECT_FALSE(img->graphics);
    EXPECT_FALSE(img->glTexture);
    EXPECT_EQ(img->getWidth(), 3);
    // Offset 1 plus the full length ends one byte past the array, which is an error and not a null
    // result.
    EXPECT_THROW(Image::createImage(png, 1, int32_t(png.size())),
                 base::ArrayIndexOutOfBoundsException);
}

TEST_F(ImageTest, UndecodableBytesGiveNull) {
    const std::vector<int8_t> junk = {'G', 'I', 'F', '8', '9', 'a', 10, 0, 1, 2, 3};
    testing::internal::CaptureStdout();
    // createImage adds the line about the null image after the decoder's message, while
    // internalCreateImage leaves it out; hence three lines for two calls. The decoder prints the
    // first 8 bytes in hex, 'G' (0x47) to the 0 after the 10.
    EXPECT_EQ(Image::createImage(junk, 0, int32_t(junk.size())), nullptr);
    EXPECT_EQ(Image::internalCreateImage(junk, 0, int32_t(junk.size())), nullptr);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out,
              "Bad PNG signature: 0x4749463839610a00\n[EMU --- Image is null!!!]\n"
              "Bad PNG signature: 0x4749463839610a00\n");
}

TEST_F(ImageTest, UnsupportedCreatorsReportAndGiveNull) {
    testing::internal::CaptureStdout();
    // The cast picks the stream overload, since a bare nullptr would fit several of them.
    EXPECT_EQ(Image::createImage(static_cast<base::InputStream*>(nullptr)), nullptr);
    // The inner createImage(1, 1) succeeds and prints its own message first, which is the third
    // line expected below.
    EXPECT_EQ(Image::createImage(Image::createImage(1, 1)), nullptr);
    EXPECT_EQ(Image::createImage(std::make_shared<Image>(), 0, 0, 1, 1, 0), nullptr);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out,
              "[EMU Image.createImage(InputStream) TBD!!!]\n[EMU --- Image is null!!!]\n"
              "[EMU createImage(1x1)]\n"
              "[EMU Image.createImage(Image) TBD!!!]\n[EMU --- Image is null!!!]\n"
              "[EMU Image.createImage(Image,i,i,i,i,i) TBD!!!]\n[EMU --- Image is null!!!]\n");
}

TEST_F(ImageTest, MissingNamedResourceIsANullReferenceError) {
    // The loader answers null for a missing name, but createImage turns that into an exception.
    // Undecodable bytes, by contrast, give a null image.
    EXPECT_EQ(Image::_loadFile_(u"/no/such.png"), nullptr);
    EXPECT_THROW(Image::createImage(std::u16string(u"/no/such.png")), base::NullPointerException);
}

TEST_F(ImageTest, WrappedPictureGetsARasterCopy) {
    auto picture = std::make_shared<platform::RasterImage>(2, 1, 0x80FF0000u);
    testing::internal::CaptureStdout();
    auto img = Image::createImage(picture);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "[EMU Image.createImage(byte[], offset, length)]\n");
    EXPECT_EQ(img->image, picture);
    ASSERT_TRUE(img->buffImage);
    // Compares pointers: the raster is a separate object with equal pixels, and the translucent
    // alpha of 0x80 survives the copy.
    EXPECT_NE(img->buffImage, picture);
    EXPECT_EQ(img->buffImage->pixel(1, 0), 0x80FF0000u);
    EXPECT_FALSE(img->graphics);
    // A null picture still gives an Image object, one with no picture, raster or context.
    auto none = Image::createImage(std::shared_ptr<platform::RasterImage>());
    EXPECT_FALSE(none->image || none->buffImage || none->graphics);
}

TEST_F(ImageTest, RGBImageWithAndWithoutAlpha) {
    // A 2 x 1 image uses the first two entries; 7 and 8 are surplus and do no harm. Only an array
    // that is too short is refused.
    const std::vector<int32_t> rgb = {0x00112233, int32_t(0x80445566), 7, 8};
    auto withAlpha = Image::createRGBImage(rgb, 2, 1, true);
    auto without = Image::createRGBImage(rgb, 2, 1, false);
    EXPECT_EQ(withAlpha->buffImage->pixel(0, 0), 0x00112233u);
    EXPECT_EQ(withAlpha->buffImage->pixel(1, 0), 0x80445566u);
    // Without alpha the top byte is forced to 0xFF, whatever it was: 0x00112233 becomes 0xFF112233
    // and 0x80445566 becomes 0xFF445566.
    EXPECT_EQ(without->buffImage->pixel(0, 0), 0xFF112233u);
    EXPECT_EQ(without->buffImage->pixel(1, 0), 0xFF445566u);
    EXPECT_EQ(withAlpha->graphics->getColor(), 0);
    // Without alpha every pixel is opaque, so drawing the image may copy it.
    EXPECT_TRUE(without->buffImage->isOpaque());
    EXPECT_FALSE(withAlpha->buffImage->isOpaque());
}

// getRGB reads the same region from every kind of image.
TEST_F(ImageTest, GetRGBFromEveryKindOfImage) {
    auto decoded = Image::createImage(tinyPng(), 0, int32_t(tinyPng().size()));
    auto rgb = Image::createRGBImage(kTinyPixels, 3, 2, true);
    auto wrapped = Image::createImage(decoded->image);
    auto drawn = Image::createImage(3, 2);
    drawn->getGraphics()->drawRGB(kTinyPixels, 0, 3, 0, 0, 3, 2, true);
    // The drawn image stays out of this loop because drawRGB blends, so its translucent pixels no
    // longer equal the source.
    for (const auto& img : {decoded, rgb, wrapped}) {
        std::vector<int32_t> out(6, 0);
        img->getRGB(out, 0, 3, 0, 0, 3, 2);
        EXPECT_EQ(out, kTinyPixels);
    }
    // A sub-region with offset and a wider scan length; other entries untouched.
    std::vector<int32_t> out(8, 9);
    // Pixel (col, row) of the region goes to 1 + row * 4 + col, so the 2 x 2 region starting at x
    // = 1 fills indices 1, 2, 5 and 6.
    rgb->getRGB(out, 1, 4, 1, 0, 2, 2);
    EXPECT_EQ(out, (std::vector<int32_t>{9, int32_t(0xFF00FF00), int32_t(0xFF0000FF), 9, 9,
                                         int32_t(0x80808080), -1, 9}));
    // Translucent pixels were blended onto the white fill.
    std::vector<int32_t> onWhite(6);
    drawn->getRGB(onWhite, 0, 3, 0, 0, 3, 2);
    // Entry 3 was fully transparent, so the white below it is unchanged. Entry 4 is grey 128 at
    // alpha 128: 128 * 128 / 255 + 255 * 127 / 255 is about 191, or 0xBF, so the colours are not
    // premultiplied.
    EXPECT_EQ(onWhite[3], -1);
    EXPECT_EQ(uint32_t(onWhite[4]), 0xFFBFBFBFu);
}

TEST_F(ImageTest, GetRGBRegionMustLieInsideThePictureAndTheArray) {
    auto img = Image::createImage(3, 2);
    std::vector<int32_t> out(6);
    // In turn: columns 1 to 3 of a picture 3 wide, a row above the picture, a last index of 1 + 3
    // + 2 = 6 in an array of 6, and a second row that would start at index -3.
    EXPECT_THROW(img->getRGB(out, 0, 3, 1, 0, 3, 2), base::ArrayIndexOutOfBoundsException);
    EXPECT_THROW(img->getRGB(out, 0, 3, 0, -1, 3, 2), base::ArrayIndexOutOfBoundsException);
    EXPECT_THROW(img->getRGB(out, 1, 3, 0, 0, 3, 2), base::ArrayIndexOutOfBoundsException);
    EXPECT_THROW(img->getRGB(out, 0, -3, 0, 0, 3, 2), base::ArrayIndexOutOfBoundsException);
    // Negative sizes read nothing.
    img->getRGB(out, 0, 3, 0, 0, -3, 2);
    EXPECT_EQ(out, std::vector<int32_t>(6, 0));
    // A negative scan length walks the rows backwards.
    img->getRGB(out, 3, -3, 0, 0, 3, 2);
    // Row 0 went to indices 3 to 5 and row 1 to 0 to 2, so the whole array now holds white.
    EXPECT_EQ(out, std::vector<int32_t>(6, -1));
}

TEST_F(ImageTest, OffscreenCanvasImageStartsWhite) {
    // The size has to be set before createOffscreenCanvasImage, which makes the image from it.
    HostConfiguration::canvasWidth = 6;
    HostConfiguration::canvasHeight = 4;
    HostState::emuMIDletStarted = false;  // start-up: the message is not printed
    testing::internal::CaptureStdout();
    host::Emulator emulator;
    emulator.createOffscreenCanvasImage();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    auto img = HostState::doubleBufferImg;
    ASSERT_TRUE(img);
    EXPECT_EQ(img->getWidth(), 6);
    EXPECT_EQ(img->getHeight(), 4);
    EXPECT_EQ(HostState::doubleBufferGfx, img->graphics);
    EXPECT_EQ(HostState::doubleBufferGfx->getColor(), 0xFFFFFF);
    EXPECT_EQ(testsupport::pixelMap(*img->buffImage, {{0xFFFFFFFFu, '.'}}),
              std::vector<std::string>(4, "......"));
    // These are static, so leave a fixed canvas size and no host instance for whatever test runs
    // next.
    HostConfiguration::canvasWidth = 800;
    HostConfiguration::canvasHeight = 600;
    host::Emulator::emuInstance = nullptr;
}

}  // namespace
