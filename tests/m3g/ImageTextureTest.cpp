/*
 * Drives images and textures against a recording GL object and compares bytes, parameters and
 * exceptions with values worked out by hand. Pixel bytes go into an Image2D, a Texture2D wraps it,
 * and apply sends the mipmap levels, filters, wrapping, blending and matrix to a FakeGL, where the
 * tests read them back. Texture names start at 1 in a new FakeGL and are handed out at a texture's
 * first apply, so the order of the apply calls decides which entry belongs to which texture.
 * Refused calls are checked for their exception type and, for several setters, for leaving the
 * earlier state in place.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "FakeGL.h"
#include "base/Errors.h"
#include "emulator/profile/lcdui/Image.h"
#include "m3g/AnimationTrack.h"
#include "m3g/GLApi.h"
#include "m3g/Image2D.h"
#include "m3g/Texture2D.h"
#include "m3g/Transform.h"

using m3g::AnimationTrack;
using m3g::GLApi;
using m3g::Image2D;
using m3g::Texture2D;
using m3gtest::FakeGL;

namespace {

using Bytes = std::vector<uint8_t>;
using Floats = std::vector<float>;
using NoArray = std::optional<std::span<const uint8_t>>;

// Copies the view, so the result stays a snapshot when the image is changed later. The read has
// side effects: getImage expands a palettised image and clears its dirty flag, so check isDirty
// before calling this.
Bytes bytesOf(Image2D& image) {
    const auto view = image.getImage();
    return {view.begin(), view.end()};
}

// One byte per pixel, so values needs at least w * h entries. Images built from given pixels are
// immutable; tests that call set use the constructor without pixels instead.
std::shared_ptr<Image2D> luminance(int32_t w, int32_t h, const Bytes& values) {
    return std::make_shared<Image2D>(Image2D::LUMINANCE, w, h, values);
}

// The lookup with at throws when that level was never uploaded, so a missing level fails the test
// instead of comparing against an empty one.
const FakeGL::Level& level(FakeGL& gl, int32_t name, int32_t i) {
    return gl.textures[name].levels.at(i);
}

// --- Image2D ---

TEST(Image2DTest, ConstructorsRefuseBadFormatsSizesAndArrays) {
    // These 64 bytes are more than the 1x1 and 2x2 cases below need, so those cases fail for the
    // reason in their label and not for lack of data.
    const Bytes four(4 * 4 * 4, 1);
    struct Case {
        std::string what;
        // Construction is deferred to the call inside EXPECT_THROW; built directly in the table,
        // the first bad image would throw before any check ran.
        std::function<void()> make;
    };
    // Most cases sit just past a limit: 2x2 RGBA needs 16 bytes and gets 15, and 4x4 indices need
    // 16 and get 15. A palette must hold whole entries, so 13 bytes fail for RGB (3 each) and 3
    // bytes fail for LUMINANCE_ALPHA (2 each). The huge size comes to 2^34 bytes, which would wrap
    // to 0 in 32-bit arithmetic.
    const std::vector<Case> illegal = {
        {"format 95", [] { Image2D(95, 1, 1); }},
        {"format 101", [&] { Image2D(101, 1, 1, four); }},
        {"width 0", [] { Image2D(Image2D::RGB, 0, 1); }},
        {"height -1", [&] { Image2D(Image2D::RGB, 1, -1, four); }},
        {"huge", [] { Image2D(Image2D::RGBA, 65536, 65536); }},
        {"short pixels", [&] { Image2D(Image2D::RGBA, 2, 2, Bytes(15)); }},
        {"short indices", [&] { Image2D(Image2D::RGB, 4, 4, Bytes(15), Bytes(12)); }},
        {"palette 13", [&] { Image2D(Image2D::RGB, 2, 2, four, Bytes(13)); }},
        {"palette 3 for LA", [&] { Image2D(Image2D::LUMINANCE_ALPHA, 2, 2, four, Bytes(3)); }},
    };
    for (const Case& c : illegal) {
        EXPECT_THROW(c.make(), base::IllegalArgumentException) << c.what;
    }
    // An absent array is a different error from a short one: the empty optional gives
    // NullPointerException, while too few bytes give IllegalArgumentException.
    EXPECT_THROW(Image2D(Image2D::RGB, 1, 1, NoArray{}), base::NullPointerException);
    EXPECT_THROW(Image2D(Image2D::RGB, 1, 1, four, NoArray{}), base::NullPointerException);
    // The source object follows the same split: a null pointer is a null error, and an object that
    // is not an image is an illegal argument.
    EXPECT_THROW(Image2D(Image2D::RGB, std::shared_ptr<base::Object>()),
                 base::NullPointerException);
    EXPECT_THROW(Image2D(Image2D::RGB, std::make_shared<base::Object>()),
                 base::IllegalArgumentException);
    // Full palettes, longer ones (cut to 256 entries) and whole entries pass.
    for (size_t length : {12u, 0u, 768u, 770u}) {
        // 770 is not a multiple of 3 yet passes, because the cut to 768 bytes comes first. Length
        // 0 passes although index 0 has no entry, since indices are looked up only when the pixels
        // are read.
        EXPECT_NO_THROW(Image2D(Image2D::RGB, 2, 2, Bytes(4, 0), Bytes(length))) << length;
    }
}

TEST(Image2DTest, MutableImagesStartWhiteAndCopiesAreIndependent) {
    Image2D blank(Image2D::LUMINANCE_ALPHA, 3, 2);
    EXPECT_TRUE(blank.isMutable());
    // 3 x 2 pixels of two bytes each; alpha starts at 0xFF too, so the blank image is opaque as
    // well as white.
    EXPECT_EQ(Bytes(12, 0xFF), bytesOf(blank));
    EXPECT_EQ(2, blank.getNumComponents());
    EXPECT_EQ(3, blank.getWidth());
    EXPECT_EQ(2, blank.getHeight());
    EXPECT_EQ(Image2D::LUMINANCE_ALPHA, blank.getFormat());

    // The seventh byte is surplus to the 2x1 RGB image and must be ignored. Changing source[0]
    // after construction shows that the image holds its own copy.
    Bytes source = {1, 2, 3, 4, 5, 6, 99};
    Image2D image(Image2D::RGB, 2, 1, source);
    source[0] = 42;
    EXPECT_FALSE(image.isMutable());
    EXPECT_EQ((Bytes{1, 2, 3, 4, 5, 6}), bytesOf(image));
}

TEST(Image2DTest, MutableImagesAreCappedInSize) {
    // 1024 x 1024 RGBA is exactly the cap; one more row is refused.
    EXPECT_NO_THROW(Image2D(Image2D::RGBA, 1024, 1024));
    // The extra row adds 4096 bytes to the 4,194,304 allowed.
    EXPECT_THROW(Image2D(Image2D::RGBA, 1024, 1025), base::IllegalArgumentException);
    // One byte per pixel gives exactly 2^32 bytes, which a 32-bit product would turn into 0 and
    // let under the cap.
    EXPECT_THROW(Image2D(Image2D::ALPHA, 65536, 65536), base::IllegalArgumentException);
}

TEST(Image2DTest, ConvertRGBAPixelsPerFormat) {
    // Packed as 0xAARRGGBB. The three pixels have different alpha bytes, so an expected value
    // shows whether alpha was used, dropped or replaced.
    const std::vector<int32_t> argb = {static_cast<int32_t>(0xFF102030u),
                                       static_cast<int32_t>(0x80FFFFFEu), 0x00000003};
    struct Case {
        int32_t format;
        Bytes expected;
    };
    // Single-channel formats store the truncated mean of red, green and blue: 96 / 3 = 32, 764 / 3
    // = 254 and 3 / 3 = 1. That holds for ALPHA too, which does not take the pixel's own alpha
    // byte. LUMINANCE_ALPHA writes the mean and then alpha, and RGBA moves alpha from first to
    // last.
    const Case cases[] = {
        {Image2D::ALPHA, {32, 254, 1}},
        {Image2D::LUMINANCE, {32, 254, 1}},
        {Image2D::LUMINANCE_ALPHA, {32, 255, 254, 0x80, 1, 0}},
        {Image2D::RGB, {16, 32, 48, 255, 255, 254, 0, 0, 3}},
        {Image2D::RGBA, {16, 32, 48, 255, 255, 255, 254, 0x80, 0, 0, 3, 0}},
    };
    for (const Case& c : cases) {
        // The filler 0xEE occurs in no expected result, so a byte the conversion leaves unwritten
        // shows up in the comparison.
        Bytes out(c.expected.size(), 0xEE);
        Image2D::convertRGBAPixels(c.format, out, argb);
        EXPECT_EQ(c.expected, out) << c.format;
    }
    // The top byte is 0 here and the mean is still 254, so alpha plays no part in it.
    EXPECT_EQ(254, Image2D::getRGBAverage(static_cast<int32_t>(0x00FFFFFEu)));
    // Three RGB pixels need nine bytes of output; two cannot hold even the first pixel.
    Bytes tooShort(2);
    EXPECT_THROW(Image2D::convertRGBAPixels(Image2D::RGB, tooShort, argb),
                 base::IndexOutOfBoundsException);
}

TEST(Image2DTest, BuiltFromAHandsetImageThroughGetRGB) {
    const std::vector<int32_t> argb = {
        static_cast<int32_t>(0xFF102030u), static_cast<int32_t>(0x80405060u),
        static_cast<int32_t>(0x00FF0000u), static_cast<int32_t>(0xFFFFFFFFu),
        static_cast<int32_t>(0x7F000001u), static_cast<int32_t>(0x01020304u)};
    // The last argument keeps the alpha bytes of the source. Without them the transparent and
    // half-transparent pixels would not come back as given below.
    const auto handset = lcdui::Image::createRGBImage(argb, 3, 2, true);
    Image2D rgba(Image2D::RGBA, handset);
    EXPECT_FALSE(rgba.isMutable());
    EXPECT_EQ(3, rgba.getWidth());
    EXPECT_EQ(2, rgba.getHeight());
    // The third pixel has alpha 0 and still keeps its red value, so colour is neither cleared nor
    // premultiplied by alpha.
    EXPECT_EQ((Bytes{0x10, 0x20, 0x30, 0xFF, 0x40, 0x50, 0x60, 0x80, 0xFF, 0, 0, 0,
                     0xFF, 0xFF, 0xFF, 0xFF, 0,    0,    1,    0x7F, 2,    3, 4, 1}),
              bytesOf(rgba));
    Image2D la(Image2D::LUMINANCE_ALPHA, handset);
    // Each pair is mean, then alpha: the pure red pixel gives 255 / 3 = 0x55 with alpha 0, and
    // blue 1 gives 1 / 3, truncated to 0.
    EXPECT_EQ((Bytes{0x20, 0xFF, 0x50, 0x80, 0x55, 0, 0xFF, 0xFF, 0, 0x7F, 3, 1}), bytesOf(la));
}

TEST(Image2DTest, PalettisedImagesExpandOnDemand) {
    const Bytes palette = {10, 11, 12, 20, 21, 22, 30, 31, 32, 40, 41, 42};
    // Twelve palette bytes make four RGB entries. Index 3 selects 40, 41, 42, index 0 selects 10,
    // 11, 12, and index 2 is used twice.
    Image2D image(Image2D::RGB, 2, 2, Bytes{3, 0, 2, 2}, palette);
    EXPECT_TRUE(image.isDirty());
    EXPECT_EQ((Bytes{40, 41, 42, 10, 11, 12, 30, 31, 32, 30, 31, 32}), bytesOf(image));
    EXPECT_FALSE(image.isDirty());

    // An index past a short palette is refused, never read out of bounds.
    Image2D shortPalette(Image2D::RGB, 1, 1, Bytes{4}, palette);
    // Four entries allow indices 0 to 3. The constructor accepts index 4 and the error appears
    // only at this first read.
    EXPECT_THROW(shortPalette.getImage(), base::IndexOutOfBoundsException);

    // The duplicate is taken after the expansion above, and it comes out clean, still immutable
    // and with the same pixels.
    auto copy = std::dynamic_pointer_cast<Image2D>(image.duplicate());
    ASSERT_TRUE(copy);
    EXPECT_FALSE(copy->isDirty());
    EXPECT_FALSE(copy->isMutable());
    EXPECT_EQ(bytesOf(image), bytesOf(*copy));
}

TEST(Image2DTest, SetCopiesARectangleIntoAMutableImage) {
    Image2D image(Image2D::LUMINANCE_ALPHA, 3, 3);
    // Reading first clears the dirty flag, so the flag seen after set can only come from set.
    image.getImage();
    EXPECT_FALSE(image.isDirty());
    // A 2x2 block needs eight bytes and the trailing 0xAA is ignored. A row is 6 bytes long, so
    // the block's rows land at byte 1 * 6 + 1 * 2 = 8 and at byte 14.
    image.set(1, 1, 2, 2, Bytes{1, 2, 3, 4, 5, 6, 7, 8, 0xAA});
    EXPECT_TRUE(image.isDirty());
    const uint8_t F = 0xFF;
    EXPECT_EQ((Bytes{F, F, F, F, F, F, F, F, 1, 2, 3, 4, F, F, 5, 6, 7, 8}), bytesOf(image));

    struct Case {
        int32_t x, y, w, h;
        size_t bytes;
    };
    // In order: negative origins, empty sizes, a block past the right edge (2 + 2 > 3), one past
    // the bottom edge, and 7 bytes where 8 are needed.
    const Case bad[] = {
        {-1, 0, 1, 1, 2}, {0, -1, 1, 1, 2}, {0, 0, 0, 1, 2}, {0, 0, 1, 0, 2},
        {2, 0, 2, 1, 4},  {0, 2, 1, 2, 4},  {0, 0, 2, 2, 7},
    };
    // Taken before the refused calls, so a set that wrote some pixels before it threw would be
    // noticed.
    const Bytes before = bytesOf(image);
    for (const Case& c : bad) {
        EXPECT_THROW(image.set(c.x, c.y, c.w, c.h, Bytes(c.bytes, 0)),
                     base::IllegalArgumentException)
            << c.x << "," << c.y << " " << c.w << "x" << c.h;
    }
    EXPECT_EQ(before, bytesOf(image));
    EXPECT_THROW(image.set(0, 0, 1, 1, NoArray{}), base::NullPointerException);

    // Immutability is checked before the arguments.
    Image2D fixed(Image2D::ALPHA, 1, 1, Bytes{0});
    // Every argument here is bad as well, so the exception type shows which check came first.
    EXPECT_THROW(fixed.set(-5, 0, 0, 0, NoArray{}), base::IllegalStateException);

    // A duplicate of a mutable image is mutable itself and has its own pixels, so writing to it
    // leaves the original alone.
    auto copy = std::dynamic_pointer_cast<Image2D>(image.duplicate());
    ASSERT_TRUE(copy);
    EXPECT_TRUE(copy->isMutable());
    copy->set(0, 0, 1, 1, Bytes{9, 9});
    EXPECT_EQ(before, bytesOf(image));
}

// --- Texture2D ---

TEST(Texture2DTest, SidesMustBePowersOfTwoUpTo256) {
    for (int32_t side : {1, 2, 4, 64, 128, 256}) {
        EXPECT_NO_THROW(Texture2D::checkDimension(side)) << side;
        EXPECT_NO_THROW(Texture2D(std::make_shared<Image2D>(Image2D::RGB, side, 1))) << side;
    }
    // 512 and 1 << 30 are powers of two but too large; 3, 96, 255 and 257 are not powers of two; 0
    // and -2 are not positive.
    for (int32_t side : {0, -2, 3, 96, 255, 257, 512, 1 << 30}) {
        EXPECT_THROW(Texture2D::checkDimension(side), base::IllegalArgumentException) << side;
    }
    // The bad side is tried as width and then as height, because both must pass the check.
    for (int32_t side : {3, 96, 512}) {
        EXPECT_THROW(Texture2D(std::make_shared<Image2D>(Image2D::RGB, side, 4)),
                     base::IllegalArgumentException);
        EXPECT_THROW(Texture2D(std::make_shared<Image2D>(Image2D::RGB, 4, side)),
                     base::IllegalArgumentException);
    }
    EXPECT_THROW(Texture2D(nullptr), base::NullPointerException);

    Texture2D texture(std::make_shared<Image2D>(Image2D::RGB, 4, 4));
    // A refused setImage, whether for size or for null, must leave the texture on this image.
    const auto kept = texture.getImage();
    EXPECT_THROW(texture.setImage(std::make_shared<Image2D>(Image2D::RGB, 96, 4)),
                 base::IllegalArgumentException);
    EXPECT_THROW(texture.setImage(nullptr), base::NullPointerException);
    EXPECT_EQ(kept, texture.getImage());
    EXPECT_EQ(0, Texture2D::log2(1));
    EXPECT_EQ(8, Texture2D::log2(256));
    // The logarithm rounds down: 127 lies between 2^6 and 2^7.
    EXPECT_EQ(6, Texture2D::log2(127));
}

TEST(Texture2DTest, MipmapChainOfA256By64ImageHasNineLevels) {
    Texture2D texture(std::make_shared<Image2D>(Image2D::RGBA, 256, 64));
    // A level filter other than the base-level one is what turns mipmapping on.
    texture.setFiltering(Texture2D::FILTER_NEAREST, Texture2D::FILTER_NEAREST);
    EXPECT_TRUE(texture.isMipmaped());
    FakeGL gl;
    texture.apply(gl);
    const auto& levels = gl.textures[1].levels;
    // The longer side sets the count: log2(256) + 1 = 9. Height reaches 1 at level 6, where width
    // is still 4, and then stays at 1 while width goes on halving.
    ASSERT_EQ(9u, levels.size());
    int32_t w = 256;
    int32_t h = 64;
    for (int32_t i = 0; i < 9; ++i) {
        const FakeGL::Level& l = levels.at(i);
        EXPECT_EQ(w, l.width) << i;
        EXPECT_EQ(h, l.height) << i;
        EXPECT_EQ(GLApi::RGBA, l.format);
        EXPECT_EQ(GLApi::RGBA, l.internalFormat);
        EXPECT_EQ(size_t(w) * size_t(h) * 4, l.pixels.size()) << i;
        w = std::max(1, w / 2);
        h = std::max(1, h / 2);
    }
    EXPECT_EQ(1, levels.at(8).width);
    EXPECT_EQ(1, levels.at(8).height);
}

TEST(Texture2DTest, MipmapLevelsAreTruncatedAveragesOfBlocksOrPairs) {
    struct Case {
        int32_t w, h;
        Bytes level0;
        std::vector<Bytes> chain;
    };
    // A level with both sides above 1 averages 2x2 blocks, and one with a side of 1 averages
    // pairs. For 2x2, 9 / 4 gives 2. For 4x2 the left block is 0 + 4 + 1 + 5 = 10, giving 2, and
    // the right block is 43, giving 10; the pair 2 and 10 then gives 6.
    const Case cases[] = {
        {2, 2, {0, 1, 2, 6}, {{2}}},
        {4, 1, {10, 20, 30, 41}, {{15, 35}, {25}}},
        {1, 4, {10, 20, 30, 41}, {{15, 35}, {25}}},
        {4, 2, {0, 4, 8, 12, 1, 5, 9, 14}, {{2, 10}, {6}}},
    };
    for (const Case& c : cases) {
        Texture2D texture(luminance(c.w, c.h, c.level0));
        texture.setFiltering(Texture2D::FILTER_LINEAR, Texture2D::FILTER_LINEAR);
        FakeGL gl;
        texture.apply(gl);
        // The chain leaves out level 0, hence the added one. The assertion stops the test before a
        // missing level is looked up.
        ASSERT_EQ(c.chain.size() + 1, gl.textures[1].levels.size()) << c.w << "x" << c.h;
        EXPECT_EQ(c.level0, level(gl, 1, 0).pixels);
        for (size_t i = 0; i < c.chain.size(); ++i) {
            EXPECT_EQ(c.chain[i], level(gl, 1, int32_t(i + 1)).pixels) << c.w << "x" << c.h;
        }
    }
}

TEST(Texture2DTest, FilterWrapAndBlendingState) {
    struct FilterCase {
        int32_t levelFilter, imageFilter, min, mag;
    };
    // The image filter sets the magnification filter and the first half of the minification
    // filter; the level filter sets the MIPMAP half. With 208 there is no MIPMAP half and only
    // level 0 is uploaded, while the other two give the 2x2 image its second level.
    const FilterCase filters[] = {
        {208, 210, GLApi::NEAREST, GLApi::NEAREST},
        {208, 209, GLApi::LINEAR, GLApi::LINEAR},
        {209, 210, GLApi::NEAREST_MIPMAP_LINEAR, GLApi::NEAREST},
        {209, 209, GLApi::LINEAR_MIPMAP_LINEAR, GLApi::LINEAR},
        {210, 210, GLApi::NEAREST_MIPMAP_NEAREST, GLApi::NEAREST},
        {210, 209, GLApi::LINEAR_MIPMAP_NEAREST, GLApi::LINEAR},
    };
    for (const FilterCase& c : filters) {
        Texture2D texture(luminance(2, 2, {0, 0, 0, 0}));
        texture.setFiltering(c.levelFilter, c.imageFilter);
        FakeGL gl;
        texture.apply(gl);
        EXPECT_EQ(c.min, gl.textures[1].params[GLApi::TEXTURE_MIN_FILTER]) << c.levelFilter;
        EXPECT_EQ(c.mag, gl.textures[1].params[GLApi::TEXTURE_MAG_FILTER]) << c.levelFilter;
        EXPECT_EQ(c.levelFilter == 208 ? 1u : 2u, gl.textures[1].levels.size());
    }

    struct BlendCase {
        int32_t func, mode;
    };
    const BlendCase blends[] = {{224, GLApi::ADD},
                                {225, GLApi::BLEND},
                                {226, GLApi::DECAL},
                                {227, GLApi::MODULATE},
                                {228, GLApi::REPLACE}};
    for (const BlendCase& c : blends) {
        Texture2D texture(luminance(1, 1, {0}));
        texture.setBlending(c.func);
        // Different modes for S and T, so that swapping the two would be caught.
        texture.setWrapping(Texture2D::WRAP_CLAMP, Texture2D::WRAP_REPEAT);
        texture.setBlendColor(static_cast<int32_t>(0x80FF0000u));
        FakeGL gl;
        texture.apply(gl);
        EXPECT_EQ(c.mode, gl.unit().envi[GLApi::TEXTURE_ENV_MODE]) << c.func;
        EXPECT_EQ(GLApi::CLAMP, gl.textures[1].params[GLApi::TEXTURE_WRAP_S]);
        EXPECT_EQ(GLApi::REPEAT, gl.textures[1].params[GLApi::TEXTURE_WRAP_T]);
        // setBlendColor drops the alpha byte.
        EXPECT_EQ((Floats{1, 0, 0, 0}), gl.unit().envColor);
        EXPECT_TRUE(gl.unit().texturing);
    }

    Texture2D texture(luminance(1, 1, {0}));
    // An animated colour carries its own alpha, unlike one given to setBlendColor: 0.2 * 255 = 51
    // = 0x33 in the top byte.
    texture.updateProperty(AnimationTrack::COLOR, Floats{0, 1, 0, 0.2f});
    EXPECT_EQ(static_cast<int32_t>(0x3300FF00u), texture.getBlendColor());
    texture.setBlendColor(static_cast<int32_t>(0x80123456u));
    EXPECT_EQ(0x123456, texture.getBlendColor());
}

TEST(Texture2DTest, RefusedSettingsLeaveTheTextureUnchanged) {
    Texture2D texture(luminance(1, 1, {0}));
    EXPECT_FALSE(texture.isMipmaped());
    EXPECT_EQ(Texture2D::FUNC_MODULATE, texture.getBlending());
    EXPECT_EQ(Texture2D::WRAP_REPEAT, texture.getWrappingS());
    // Filtering, wrapping and blending are moved off their initial values first, so a refused call
    // that reset them would be noticed.
    texture.setFiltering(Texture2D::FILTER_LINEAR, Texture2D::FILTER_LINEAR);
    texture.setWrapping(Texture2D::WRAP_CLAMP, Texture2D::WRAP_CLAMP);
    texture.setBlending(Texture2D::FUNC_DECAL);
    // 208 is valid as a level filter but not as an image filter. In the last two pairs the level
    // filter is fine, so storing it before checking the other would switch mipmapping off.
    const std::pair<int32_t, int32_t> badFilters[] = {
        {207, 209}, {211, 209}, {208, 208}, {208, 211}};
    for (const auto& [l, i] : badFilters) {
        EXPECT_THROW(texture.setFiltering(l, i), base::IllegalArgumentException) << l << " " << i;
    }
    // This follows the level filter and not the image size: a 1x1 image has no further levels and
    // the answer is still true.
    EXPECT_TRUE(texture.isMipmaped());
    for (const auto& [s, t] : {std::pair{239, 240}, std::pair{240, 242}}) {
        EXPECT_THROW(texture.setWrapping(s, t), base::IllegalArgumentException);
    }
    EXPECT_EQ(Texture2D::WRAP_CLAMP, texture.getWrappingS());
    EXPECT_EQ(Texture2D::WRAP_CLAMP, texture.getWrappingT());
    for (int32_t f : {223, 229}) {
        EXPECT_THROW(texture.setBlending(f), base::IllegalArgumentException);
    }
    EXPECT_EQ(Texture2D::FUNC_DECAL, texture.getBlending());
}

TEST(Texture2DTest, LevelZeroIsRebuiltOnlyWhenTheImageChanges) {
    auto image = std::make_shared<Image2D>(Image2D::LUMINANCE, 2, 2);
    Texture2D texture(image);
    texture.setFiltering(Texture2D::FILTER_NEAREST, Texture2D::FILTER_NEAREST);
    FakeGL gl;
    texture.apply(gl);
    EXPECT_EQ(Bytes(4, 0xFF), level(gl, 1, 0).pixels);
    EXPECT_EQ(Bytes{0xFF}, level(gl, 1, 1).pixels);
    // Applying reads the pixels through the image, which clears its dirty flag.
    EXPECT_FALSE(image->isDirty());

    // A change through set reaches level 0 and the chain on the next apply.
    image->set(0, 0, 2, 1, Bytes{0, 1});
    texture.apply(gl);
    EXPECT_EQ((Bytes{0, 1, 0xFF, 0xFF}), level(gl, 1, 0).pixels);
    // (0 + 1 + 255 + 255) / 4 = 127.75, truncated to 0x7F.
    EXPECT_EQ(Bytes{0x7F}, level(gl, 1, 1).pixels);
    // Every apply uploads every level again, on the one texture object.
    EXPECT_EQ(4, gl.textures[1].uploads);
    // Two applies of two levels make the four uploads; the name made by the first apply is used
    // again.
    EXPECT_EQ(1, gl.namesMade);

    // A new image of another size replaces the chain.
    texture.setImage(luminance(4, 1, {8, 8, 4, 4}));
    texture.apply(gl);
    // 4x1 has levels of width 4, 2 and 1, one more than the 2x2 image had. The pairs give 8 and 4,
    // then 6.
    ASSERT_EQ(3u, gl.textures[1].levels.size());
    EXPECT_EQ((Bytes{8, 4}), level(gl, 1, 1).pixels);
    EXPECT_EQ(Bytes{6}, level(gl, 1, 2).pixels);
}

TEST(Texture2DTest, EveryReaderOfASharedImageSeesItsChange) {
    auto image = std::make_shared<Image2D>(Image2D::LUMINANCE, 2, 2);
    Texture2D first(image);
    Texture2D second(image);
    FakeGL gl;
    first.apply(gl);
    second.apply(gl);
    image->set(0, 0, 1, 1, Bytes{7});
    // Another reader takes the pixels first; neither texture may miss the change.
    image->getImage();
    // The image's dirty flag is already clear at this point, so a texture relying on that flag
    // alone would upload its old white pixels.
    first.apply(gl);
    second.apply(gl);
    EXPECT_EQ((Bytes{7, 0xFF, 0xFF, 0xFF}), level(gl, 1, 0).pixels);
    EXPECT_EQ((Bytes{7, 0xFF, 0xFF, 0xFF}), level(gl, 2, 0).pixels);
    // A duplicate made after the change starts from the same pixels.
    auto copy = std::static_pointer_cast<Texture2D>(second.duplicate());
    // The duplicate gets its name at this apply, which makes it the third texture.
    copy->apply(gl);
    EXPECT_EQ((Bytes{7, 0xFF, 0xFF, 0xFF}), level(gl, 3, 0).pixels);
}

TEST(Texture2DTest, TextureMatrixIsTheCompositeTransform) {
    Texture2D texture(luminance(1, 1, {0}));
    texture.setTranslation(0.5f, 0.25f, 0);
    texture.setScale(2, 3, 1);
    FakeGL gl;
    // Texture state goes to whichever unit is active, so the unit has to be selected before apply.
    gl.activeTexture(GLApi::TEXTURE0 + 1);
    texture.apply(gl);
    const auto& m = gl.units[1].textureMatrix;
    // GL matrices are column-major: the scale is on the diagonal at 0 and 5, and the translation
    // is in the last column at 12 and 13.
    EXPECT_EQ(2, m[0]);
    EXPECT_EQ(3, m[5]);
    EXPECT_EQ(0.5f, m[12]);
    EXPECT_EQ(0.25f, m[13]);
    EXPECT_EQ(1, m[15]);
    // Loading the texture matrix must not leave its mode selected, or later matrix calls would go
    // to the wrong stack.
    EXPECT_EQ(GLApi::MODELVIEW, gl.matrixModeValue);
    EXPECT_TRUE(gl.units[1].texturing);
    EXPECT_FALSE(gl.units[0].texturing);

    // A projective matrix is fine on a texture: q = r.
    m3g::Transform projective;
    // Transform takes its values row by row. The 1 at input index 14, row 3 column 2, therefore
    // shows up at index 11 of the column-major GL matrix.
    projective.set(std::vector<float>{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0});
    texture.setTransform(&projective);
    texture.apply(gl);
    EXPECT_EQ(1, m[11]);
    EXPECT_EQ(0, m[15]);
    // Unit 1 is still active, so it is the one whose texturing is switched off.
    Texture2D::applyDefaults(gl);
    EXPECT_FALSE(gl.units[1].texturing);
}

TEST(Texture2DTest, DuplicateSharesTheImageButGetsItsOwnTextureObject) {
    auto image = std::make_shared<Image2D>(Image2D::RGB, 4, 2);
    Texture2D texture(image);
    texture.setFiltering(Texture2D::FILTER_LINEAR, Texture2D::FILTER_NEAREST);
    texture.setWrapping(Texture2D::WRAP_CLAMP, Texture2D::WRAP_REPEAT);
    texture.setBlending(Texture2D::FUNC_ADD);
    texture.setBlendColor(0x102030);
    texture.setTranslation(1, 2, 3);
    texture.setUserID(5);
    FakeGL gl;
    texture.apply(gl);

    auto copy = std::dynamic_pointer_cast<Texture2D>(texture.duplicate());
    ASSERT_TRUE(copy);
    EXPECT_EQ(image, copy->getImage());
    EXPECT_EQ(5, copy->getUserID());
    EXPECT_TRUE(copy->isMipmaped());
    EXPECT_EQ(Texture2D::WRAP_CLAMP, copy->getWrappingS());
    EXPECT_EQ(Texture2D::FUNC_ADD, copy->getBlending());
    EXPECT_EQ(0x102030, copy->getBlendColor());
    float t[3];
    copy->getTranslation(t);
    EXPECT_EQ((Floats{0, 0, 0}), Floats(t, t + 3));

    copy->apply(gl);
    // Sharing an image does not mean sharing a texture object: each texture takes a name of its
    // own and uploads its own levels.
    EXPECT_EQ(2, gl.namesMade);
    EXPECT_EQ(gl.textures[1].levels.size(), gl.textures[2].levels.size());
    EXPECT_EQ(level(gl, 1, 1).pixels, level(gl, 2, 1).pixels);
    EXPECT_EQ(GLApi::NEAREST_MIPMAP_LINEAR, gl.textures[2].params[GLApi::TEXTURE_MIN_FILTER]);

    m3g::Object3D::References refs(1);
    // The image is the one object reported, and it is the same pointer that was passed in, not a
    // copy.
    EXPECT_EQ(1, texture.getReferences(&refs));
    EXPECT_EQ(image, refs[0]);
}

}  // namespace
