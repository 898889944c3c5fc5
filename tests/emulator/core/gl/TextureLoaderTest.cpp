/*
 * Follows pictures through the texture code: how large the storage gets, how pixels arrive on
 * screen, when an upload is shared, and when a GL name is freed. The fixture tests work through
 * GLMaster and its loader and open a GLContextScope where they call GL themselves. The last test
 * needs no fixture and covers writing pictures out as numbered files. Two tests change the
 * process's current directory, so they restore it before their first check that can end the test.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "base/Errors.h"
#include "emulator/core/GLContextScope.h"
#include "emulator/core/GLMaster.h"
#include "emulator/core/HostFiles.h"
#include "emulator/core/PngEncoderB.h"
#include "emulator/core/Texture.h"
#include "emulator/core/TextureLoader.h"
#include "platform/gl/GLCalls.h"
#include "platform/imagedecode/ImageDecoder.h"
#include "tests/support/GLTest.h"

namespace {

using core::GLMaster;
using core::TextureLoader;
namespace fs = std::filesystem;
namespace gl = platform::gl;

class TextureLoaderTest : public gltest::GLTest {
  protected:
    void SetUp() override {
        GLTest::SetUp();
        GLMaster::cls();
    }
    TextureLoader& loader() { return *GLMaster::textureLoader; }
};

// Sides are rounded up to a power of two, with 2 as the smallest: 3x17 is stored as 4x32, which
// gives ratios 3/4 and 17/32, while 2x2 stays as it is.
TEST_F(TextureLoaderTest, StorageIsThePowerOfTwoAboveThePictureWithItsRatios) {
    struct Case {
        int32_t w, h, texW, texH;
        float widthRatio, heightRatio;
    };
    const Case cases[] = {
        {1, 1, 2, 2, 0.5f, 0.5f},
        {128, 100, 128, 128, 1.0f, 0.78125f},
        {3, 17, 4, 32, 0.75f, 17.0f / 32},
        {2, 2, 2, 2, 1.0f, 1.0f},
    };
    core::GLContextScope scope;
    for (const Case& c : cases) {
        auto t = loader().getTexture(platform::RasterImage(c.w, c.h));
        EXPECT_EQ(t->target, gl::TEXTURE_2D);
        EXPECT_EQ(t->getImageWidth(), c.w);
        EXPECT_EQ(t->texWidth, c.texW) << c.w << "x" << c.h;
        EXPECT_EQ(t->texHeight, c.texH) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(t->getWidth(), c.widthRatio);
        EXPECT_FLOAT_EQ(t->getHeight(), c.heightRatio);
    }
    // An empty texture has no storage, so no ratios.
    EXPECT_EQ(loader().getTexture(64, 64)->getWidth(), 0.0f);
}

TEST_F(TextureLoaderTest, SizesPastTheLimitAreRefusedAsUploadFailures) {
    // 1 << 30 is the largest power of two an int32_t can hold; one more would need 1 << 31, which
    // does not fit.
    EXPECT_EQ(TextureLoader::get2Fold(1 << 30), 1 << 30);
    EXPECT_THROW(TextureLoader::get2Fold((1 << 30) + 1), base::IllegalArgumentException);
    int32_t limit = 0;
    {
        core::GLContextScope scope;
        limit = gl::maxTextureSize();
    }
    testing::internal::CaptureStdout();
    // The refusal comes back as an empty result plus a line on stdout, not as an exception, so
    // callers have to test the pointer.
    EXPECT_FALSE(GLMaster::createTexture(platform::RasterImage(limit + 1, 1)));
    EXPECT_NE(testing::internal::GetCapturedStdout().find("*** OGL ERROR: "), std::string::npos);
}

TEST_F(TextureLoaderTest, RowsOfOpaquePicturesOfAnyLengthArriveAsTheyLie) {
    // Opaque pictures go up as RGB: 2 pixels a row make rows of 6 bytes.
    for (auto [w, h] : {std::pair{2, 3}, {3, 2}, {1, 3}}) {
        platform::RasterImage picture(w, h);
        for (int32_t y = 0; y < h; ++y) {
            for (int32_t x = 0; x < w; ++x) {
                // Red depends on the column and blue on the row, so a shifted or swapped pixel
                // shows: (1, 2) becomes red 41 and blue 123.
                picture.setPixel(x, y,
                                 0xFF000000u | uint32_t(40 * x + 1) << 16 | uint32_t(60 * y + 3));
            }
        }
        // At 3 bytes a pixel, the widths 2, 3 and 1 give rows of 6, 9 and 3 bytes. None is a
        // multiple of GL's default unpack alignment of 4, under which GL would skip padding that
        // is not there and read later rows from the wrong place.
        picture.setOpaque(true);
        GLMaster::cls();
        auto t = GLMaster::createTexture(picture);
        ASSERT_TRUE(t);
        GLMaster::drawImage(t.get(), 1, 2);
        for (int32_t y = 0; y < h; ++y) {
            for (int32_t x = 0; x < w; ++x) {
                EXPECT_EQ(pixel(1 + x, 2 + y), picture.pixel(x, y))
                    << w << "x" << h << " " << x << "," << y;
            }
        }
    }
}

TEST_F(TextureLoaderTest, NamesAreUploadedOnceAndRastersEveryTime) {
    // The files are found by relative path, so the test works inside a directory of its own; the
    // process id keeps parallel runs apart.
    const fs::path old = fs::current_path();
    const fs::path dir = fs::temp_directory_path() / ("zavrosk-tex-" + std::to_string(getpid()));
    fs::create_directories(dir / "res");
    fs::current_path(dir);
    auto picture = std::make_shared<platform::RasterImage>(3, 3, 0xFF336699);
    core::PngEncoderB encoder(picture, core::PngEncoder::ENCODE_ALPHA,
                              core::PngEncoder::FILTER_NONE, 9);
    core::HostFiles::saveFile("res/pic.png", *encoder.pngEncode());

    // The counter is shared by the whole process and other tests raise it, so only differences are
    // compared.
    const int64_t before = TextureLoader::uploadCount();
    auto first = GLMaster::createTexture(std::string("pic.png"));
    auto second = GLMaster::createTexture(std::string("pic.png"));
    const int64_t afterNames = TextureLoader::uploadCount();
    auto rasterA = GLMaster::createTexture(*picture);
    auto rasterB = GLMaster::createTexture(*picture);
    testing::internal::CaptureStdout();
    auto missing = GLMaster::createTexture(std::string("none.png"));
    const std::string report = testing::internal::GetCapturedStdout();
    // Clean up before the checks: a failing ASSERT returns at once and would leave the process in
    // the temporary directory.
    fs::current_path(old);
    fs::remove_all(dir);

    ASSERT_TRUE(first);
    EXPECT_EQ(first, second);
    EXPECT_EQ(afterNames - before, 1);
    EXPECT_EQ(first->getImageWidth(), 3);
    ASSERT_TRUE(rasterA && rasterB);
    EXPECT_NE(rasterA, rasterB);
    // Both textures are still held here, so GL cannot have given the name of one to the other.
    EXPECT_NE(rasterA->textureID, rasterB->textureID);
    EXPECT_EQ(TextureLoader::uploadCount() - afterNames, 2);
    EXPECT_FALSE(missing);
    EXPECT_NE(report.find("*** OGL ERROR: "), std::string::npos);
}

TEST_F(TextureLoaderTest, NameGoesWithTheLastHolderOnTheThreadThatHoldsTheContext) {
    auto texture = GLMaster::createTexture(platform::RasterImage(4, 4, 0xFF000000));
    ASSERT_TRUE(texture);
    // Copy the name now, because the pointer is emptied below and the number is needed after the
    // texture is gone.
    const auto name = static_cast<uint32_t>(texture->textureID);
    auto second = texture;
    texture.reset();
    {
        core::GLContextScope scope;
        EXPECT_TRUE(gl::isTexture(name)) << "a holder is left";
    }
    // Let go on a thread without the context: the name waits for the GL thread.
    std::thread([held = std::move(second)]() mutable { held.reset(); }).join();
    // The join has finished, so the last holder is gone before this scope opens; the name must be
    // freed by the time GL is asked about it.
    core::GLContextScope scope;
    EXPECT_FALSE(gl::isTexture(name));
}

TEST(TextureDumpTest, EachDumpTakesTheNextFreeNumber) {
    const fs::path old = fs::current_path();
    const fs::path dir = fs::temp_directory_path() / ("zavrosk-dump-" + std::to_string(getpid()));
    fs::create_directories(dir / "Textures");
    fs::current_path(dir);
    // The counter is static, so set it to a known start: the first dump takes 07, the second skips
    // the taken 08 for 09, and the next number is 10.
    GLMaster::nextTextID = 7;
    std::ofstream("Textures/texture_08.png") << "taken";
    const platform::RasterImage picture(3, 2, 0x80FF0000);
    GLMaster::saveTexture(picture);
    GLMaster::saveTexture(picture);
    std::vector<uint8_t> bytes;
    {
        // The inner block closes the file before its directory is removed.
        std::ifstream file("Textures/texture_07.png", std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(file), {});
    }
    const bool second = fs::exists("Textures/texture_09.png");
    fs::current_path(old);
    fs::remove_all(dir);
    auto decoded = platform::ImageDecoder::decode(bytes);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->pixel(2, 1), 0x80FF0000u);  // with its alpha
    EXPECT_TRUE(second);
    EXPECT_EQ(GLMaster::nextTextID, 10);
}

}  // namespace
