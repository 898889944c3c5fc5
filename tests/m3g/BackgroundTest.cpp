/*
 * Checks the background's clearing, image tiling, argument checks, animation and duplication
 * without a real OpenGL. Drawing tests configure a Background, call apply with a viewport size and
 * target format, and then read the clears, pixel draws and state that FakeGL recorded. The other
 * tests work through setters and getters alone. Table-driven cases build a new Background, and a
 * new FakeGL where they draw, so nothing carries over from one case to the next.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "FakeGL.h"
#include "base/Errors.h"
#include "m3g/AnimationTrack.h"
#include "m3g/Background.h"
#include "m3g/GLApi.h"
#include "m3g/Image2D.h"

using m3g::AnimationTrack;
using m3g::Background;
using m3g::GLApi;
using m3g::Image2D;

namespace {

std::shared_ptr<Image2D> image(int32_t format, int32_t w, int32_t h) {
    return std::make_shared<Image2D>(format, w, h);
}

}  // namespace

TEST(BackgroundTest, ClearsWhatIsEnabledWithTheColour) {
    struct Case {
        bool color;
        bool depth;
        std::vector<int32_t> clears;
    };
    const Case cases[] = {
        {true, true, {GLApi::COLOR_BUFFER_BIT | GLApi::DEPTH_BUFFER_BIT}},
        {true, false, {GLApi::COLOR_BUFFER_BIT}},
        {false, true, {GLApi::DEPTH_BUFFER_BIT}},
        {false, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.color * 2 + c.depth);
        Background bg;
        // Split as alpha, red, green, blue, the value is 128, 255, 0 and 51. The clear colour must
        // come out in red, green, blue, alpha order as 1, 0, 51 / 255 = 0.2 and 128 / 255.
        bg.setColor(static_cast<int32_t>(0x80FF0033u));
        bg.setColorClearEnable(c.color);
        bg.setDepthClearEnable(c.depth);
        m3gtest::FakeGL gl;
        bg.apply(gl, 100, 50, Image2D::RGB);
        EXPECT_EQ(c.clears, gl.clears);
        // The fake starts with depth writes off, so true means apply turned them on. OpenGL
        // ignores a depth clear while the depth mask is off.
        EXPECT_TRUE(gl.depthMaskValue);
        EXPECT_NEAR(1, gl.clearColorValue[0], 1e-6);
        EXPECT_NEAR(0, gl.clearColorValue[1], 1e-6);
        EXPECT_NEAR(0.2f, gl.clearColorValue[2], 1e-6);
        EXPECT_NEAR(128.0f / 255, gl.clearColorValue[3], 1e-6);
        EXPECT_TRUE(gl.pixelDraws.empty());
    }
    m3gtest::FakeGL gl;
    Background::applyDefaults(gl);
    EXPECT_EQ(std::vector<int32_t>{GLApi::COLOR_BUFFER_BIT | GLApi::DEPTH_BUFFER_BIT}, gl.clears);
    EXPECT_EQ((std::array<float, 4>{0, 0, 0, 0}), gl.clearColorValue);
}

TEST(BackgroundTest, ImageOfAnotherFormatFailsBeforeClearing) {
    Background bg;
    bg.setImage(image(Image2D::RGB, 8, 8));
    m3gtest::FakeGL gl;
    EXPECT_THROW(bg.apply(gl, 100, 100, Image2D::RGBA), base::IllegalArgumentException);
    // An empty list shows that the format check comes before any clear, so a refused call leaves
    // the target's contents as they were.
    EXPECT_TRUE(gl.clears.empty());
    // A crop of zero width draws nothing, so it has nothing to refuse.
    bg.setCrop(0, 0, 0, 8);
    EXPECT_NO_THROW(bg.apply(gl, 100, 100, Image2D::RGBA));
    // The fake is reused, but the refused call added nothing to it, so the single clear belongs to
    // the second apply.
    EXPECT_EQ(1u, gl.clears.size());
}

// Raster moves are counted from the viewport's centre: the left edge is at -100 / 2 = -50 and the
// top at 20 / 2 = 10. Repeating in x starts one tile further left at -80 and steps by 30 through
// -50, -20, 10 and 40, which gives 5 columns reaching 70, past the right edge at 50. With 3 rows
// that makes 15 draws.
TEST(BackgroundTest, TilesAndBorderPlacement) {
    struct Case {
        const char* name;
        int32_t modeX, modeY;
        size_t draws;
        float firstX, firstY;
    };
    // A 30 x 20 image with a crop of 100 x 20 on a 100 x 20 viewport: tiles 30 x 20.
    const Case cases[] = {
        {"border", Background::BORDER, Background::BORDER, 1, -50, 10},
        {"repeat x", Background::REPEAT, Background::BORDER, 5, -80, 10},
        // y0 = 10: remainder 10 by 20, 3 rows, the first one 20 higher.
        {"repeat both", Background::REPEAT, Background::REPEAT, 15, -80, 30},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Background bg;
        bg.setImage(image(Image2D::RGBA, 30, 20));
        bg.setCrop(0, 0, 100, 20);
        bg.setImageMode(c.modeX, c.modeY);
        m3gtest::FakeGL gl;
        bg.apply(gl, 100, 20, Image2D::RGBA);
        ASSERT_EQ(c.draws, gl.pixelDraws.size());
        EXPECT_FLOAT_EQ(c.firstX, gl.pixelDraws[0].x);
        EXPECT_FLOAT_EQ(c.firstY, gl.pixelDraws[0].y);
        EXPECT_EQ(30, gl.pixelDraws[0].width);
        EXPECT_EQ(GLApi::RGBA, gl.pixelDraws[0].format);
        EXPECT_EQ(30u * 20 * 4, gl.pixelDraws[0].bytes);
        // The border case has a single draw, so reading a second one would run past the end of the
        // vector.
        if (c.draws > 1) {
            EXPECT_FLOAT_EQ(c.firstX + 30, gl.pixelDraws[1].x);
        }
        EXPECT_EQ(1.0f, gl.zoom.first);
        // The negative vertical zoom makes rows run downwards from the raster position, so the y
        // of a draw is its top edge.
        EXPECT_EQ(-1.0f, gl.zoom.second);
        EXPECT_TRUE(gl.caps[GLApi::ALPHA_TEST]);
        EXPECT_EQ(GLApi::ALWAYS, gl.depthFuncValue);
        // With an image, apply ends with depth writes off, whereas the case without one in the
        // first test ends with them on.
        EXPECT_FALSE(gl.depthMaskValue);
        EXPECT_EQ(0, gl.pixelStore[GLApi::UNPACK_ROW_LENGTH]);
    }
}

TEST(BackgroundTest, SettersRefuseBeforeChanging) {
    struct Case {
        const char* name;
        std::function<void(Background&)> call;
    };
    const Case cases[] = {
        {"alpha image", [](Background& b) { b.setImage(image(Image2D::ALPHA, 4, 4)); }},
        {"luminance image", [](Background& b) { b.setImage(image(Image2D::LUMINANCE, 4, 4)); }},
        {"mode 34", [](Background& b) { b.setImageMode(Background::REPEAT, 34); }},
        {"negative crop width", [](Background& b) { b.setCrop(5, 5, -1, 4); }},
        {"negative crop height", [](Background& b) { b.setCrop(5, 5, 4, -1); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Background bg;
        // Four different crop values let the checks below tell an untouched crop from a partly
        // written one.
        bg.setCrop(1, 2, 3, 4);
        EXPECT_THROW(c.call(bg), base::IllegalArgumentException);
        EXPECT_EQ(nullptr, bg.getImage());
        EXPECT_EQ(Background::BORDER, bg.getImageModeX());
        EXPECT_EQ(1, bg.getCropX());
        EXPECT_EQ(3, bg.getCropWidth());
    }
    Background bg;
    bg.setCrop(1, 2, 3, 4);
    // Setting an image resets the crop to the whole image, so 1, 2, 3, 4 becomes 0, 0, 16, 8. A
    // caller that wants its own crop has to set it after the image.
    bg.setImage(image(Image2D::RGB, 16, 8));
    EXPECT_EQ(0, bg.getCropX());
    EXPECT_EQ(16, bg.getCropWidth());
    EXPECT_EQ(8, bg.getCropHeight());
}

TEST(BackgroundTest, AnimationReplacesItsPartOfTheColourAndCrop) {
    Background bg;
    bg.setColor(static_cast<int32_t>(0x11223344u));
    const float alpha[1] = {1};
    // ALPHA replaces the top byte only, turning 0x11 into 0xFF, and COLOR below replaces the lower
    // 24 bits while that 0xFF stays.
    bg.updateProperty(AnimationTrack::ALPHA, alpha);
    EXPECT_EQ(static_cast<int32_t>(0xFF223344u), bg.getColor());
    const float rgb[3] = {0, 1, 0};
    bg.updateProperty(AnimationTrack::COLOR, rgb);
    EXPECT_EQ(static_cast<int32_t>(0xFF00FF00u), bg.getColor());

    // Halves round away from zero, 1.5 to 2 and -2.5 to -3, and 7.4 goes to 7. A negative width
    // becomes 0 here, although setCrop refuses one.
    const float four[4] = {1.5f, -2.5f, -3, 7.4f};
    bg.updateProperty(AnimationTrack::CROP, four);
    EXPECT_EQ(2, bg.getCropX());
    EXPECT_EQ(-3, bg.getCropY());
    EXPECT_EQ(0, bg.getCropWidth());
    EXPECT_EQ(7, bg.getCropHeight());
    // The values are stored one after another, so x, y and width are already 5, 6 and 9 when the
    // missing fourth value throws. The height keeps its earlier 7.
    const float three[3] = {5, 6, 9};
    EXPECT_THROW(bg.updateProperty(AnimationTrack::CROP, three), base::IndexOutOfBoundsException);
    EXPECT_EQ(5, bg.getCropX());
    EXPECT_EQ(9, bg.getCropWidth());
    EXPECT_EQ(7, bg.getCropHeight());
    EXPECT_THROW(bg.updateProperty(AnimationTrack::CROP, {}), base::IndexOutOfBoundsException);
}

TEST(BackgroundTest, DuplicateKeepsCropSwitchesAndSharesTheImage) {
    Background bg;
    const auto img = image(Image2D::RGB, 8, 8);
    bg.setImage(img);
    bg.setCrop(1, 2, 3, 4);
    bg.setImageMode(Background::REPEAT, Background::BORDER);
    bg.setDepthClearEnable(false);
    // Called with null, getReferences only returns the count, which sizes the vector that the
    // second call fills.
    m3g::Object3D::References refs(static_cast<size_t>(bg.getReferences(nullptr)));
    bg.getReferences(&refs);
    EXPECT_EQ(m3g::Object3D::References{img}, refs);
    const auto copy = std::dynamic_pointer_cast<Background>(bg.duplicate());
    ASSERT_NE(nullptr, copy);
    // Pointer equality: the copy refers to the same image object and not to a copy of its pixels.
    EXPECT_EQ(img, copy->getImage());
    EXPECT_EQ(2, copy->getCropY());
    EXPECT_EQ(4, copy->getCropHeight());
    EXPECT_EQ(Background::REPEAT, copy->getImageModeX());
    EXPECT_FALSE(copy->isDepthClearEnabled());
    EXPECT_TRUE(copy->isColorClearEnabled());
}
