/*
 * Checks the golden picture helper against a temporary directory. A first comparison finds no
 * baseline, so it writes one and fails; later tests use that failing call to set up the baseline
 * they compare with. A mismatch leaves a copy of the actual picture beside the baseline, and a
 * later match removes it.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "tests/support/GoldenImage.h"

namespace {

using platform::RasterImage;

class GoldenImageTest : public testing::Test {
  protected:
    // The process id and test name give each test its own directory, even when several processes
    // run at once. Clearing it first matters because a leftover baseline would make the first
    // comparison pass.
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("golden-test-" + std::to_string(::getpid()) + "-" +
               testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::filesystem::path dir;
};

// Built afresh on each call, so a test can change its copy and still compare with the unchanged
// picture later.
RasterImage picture() {
    RasterImage image(4, 3, 0xFF204060u);
    image.setPixel(1, 2, 0x80FF0000u);  // translucent pixels survive the round trip
    image.setPixel(3, 0, 0x00000000u);
    return image;
}

TEST_F(GoldenImageTest, MissingBaselineIsWrittenAndFails) {
    const auto result = testsupport::matchesGolden(picture(), "scene", dir);
    EXPECT_FALSE(result);
    EXPECT_NE(std::string(result.message()).find("no baseline"), std::string::npos)
        << result.message();
    ASSERT_TRUE(std::filesystem::exists(dir / "scene.png"));
    // The written baseline is the picture, pixel for pixel.
    EXPECT_TRUE(testsupport::matchesGolden(picture(), "scene", dir));
    EXPECT_FALSE(std::filesystem::exists(dir / "scene.actual.png"));
}

TEST_F(GoldenImageTest, MismatchWritesTheActualPictureAndNamesTheFirstPixel) {
    // Writes the baseline, which counts as a failure, hence ASSERT_FALSE.
    ASSERT_FALSE(testsupport::matchesGolden(picture(), "scene", dir));
    RasterImage changed = picture();
    // Pixels are compared row by row, so (2, 1) is the first difference although (0, 2) is further
    // left.
    changed.setPixel(2, 1, 0xFF000000u);
    changed.setPixel(0, 2, 0xFF000000u);
    const auto result = testsupport::matchesGolden(changed, "scene", dir);
    EXPECT_FALSE(result);
    const std::string message = result.message();
    EXPECT_NE(message.find("first difference at (2, 1): 0xff000000, baseline 0xff204060"),
              std::string::npos)
        << message;
    EXPECT_NE(message.find("2 pixel(s) differ"), std::string::npos) << message;
    const auto actual = testsupport::libpngDecode((dir / "scene.actual.png").string());
    ASSERT_TRUE(actual);
    // Pixels are stored by row, y * width + x, so this is (2, 1), read back through libpng.
    EXPECT_EQ(actual->argb[1 * 4 + 2], 0xFF000000u);
    // Once the picture matches again the review copy goes away.
    EXPECT_TRUE(testsupport::matchesGolden(picture(), "scene", dir));
    EXPECT_FALSE(std::filesystem::exists(dir / "scene.actual.png"));
}

TEST_F(GoldenImageTest, ADifferentSizeIsAMismatch) {
    ASSERT_FALSE(testsupport::matchesGolden(picture(), "scene", dir));
    // The fill colour is the same as the baseline's, and the message must name the sizes.
    const auto result = testsupport::matchesGolden(RasterImage(4, 4, 0xFF204060u), "scene", dir);
    EXPECT_FALSE(result);
    EXPECT_NE(std::string(result.message()).find("size 4x4, baseline 4x3"), std::string::npos)
        << result.message();
    EXPECT_TRUE(std::filesystem::exists(dir / "scene.actual.png"));
}

}  // namespace
