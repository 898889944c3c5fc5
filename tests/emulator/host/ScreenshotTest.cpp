/*
 * Saves small pictures through the emulator and checks which file names come out, what the PNG
 * holds and how the counter moves. The fixture makes an empty folder the working directory,
 * because the saved files land in the relative folder Screenshots. Afterwards it goes back to the
 * old directory before deleting that folder.
 */
#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "emulator/host/Emulator.h"

namespace {

namespace fs = std::filesystem;

// Runs each case in a fresh working directory of its own.
class Screenshots : public ::testing::Test {
  protected:
    void SetUp() override {
        m_previous = fs::current_path();
        // The process id keeps test processes that run side by side out of one another's folder.
        // Whatever an earlier run left there is removed first.
        m_dir = fs::temp_directory_path() / ("zavrosk-shots-" + std::to_string(::getpid()));
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
        fs::current_path(m_dir);
    }
    void TearDown() override {
        fs::current_path(m_previous);
        fs::remove_all(m_dir);
    }

    static platform::RasterImage picture() {
        platform::RasterImage raster(3, 2);
        const uint32_t colours[] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF,
                                    0x80FFFFFF, 0xFF000000, 0xFF123456};
        // Fills row by row: i = 4 gives x = 1, y = 1.
        for (int i = 0; i < 6; ++i) raster.setPixel(i % 3, i / 3, colours[i]);
        return raster;
    }

    fs::path m_previous;
    fs::path m_dir;
    host::Emulator m_emulator;
};

// Returns one 0xAARRGGBB value per pixel, which is how BGRA bytes read on a little-endian machine.
// An unreadable file gives an empty vector, so a comparison with real pixels fails.
std::vector<uint32_t> decodeFile(const fs::path& path) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return {};
    image.format = PNG_FORMAT_BGRA;
    std::vector<uint32_t> pixels(static_cast<size_t>(image.width) * image.height);
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) return {};
    return pixels;
}

TEST_F(Screenshots, NumbersSkipNamesAlreadyTaken) {
    fs::create_directory("Screenshots");
    // With 01 occupied, three saves have to land on 00, 02 and 03.
    std::ofstream("Screenshots/shot_01.png") << "taken";
    for (int i = 0; i < 3; ++i) m_emulator.saveScreenShot(picture());
    for (const char* name : {"shot_00.png", "shot_02.png", "shot_03.png"}) {
        EXPECT_TRUE(fs::exists(fs::path("Screenshots") / name)) << name;
    }
    std::ifstream kept("Screenshots/shot_01.png");
    std::string text;
    kept >> text;
    EXPECT_EQ(text, "taken");
    // Written without alpha: the half-transparent pixel comes back opaque.
    EXPECT_EQ(decodeFile("Screenshots/shot_02.png"),
              (std::vector<uint32_t>{0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF, 0xFF000000,
                                     0xFF123456}));
}

TEST_F(Screenshots, TheHundredthAndFirstIsShot100) {
    m_emulator.screenshots().screenShotCnt = 100;
    m_emulator.saveScreenShot(picture());
    EXPECT_TRUE(fs::exists("Screenshots/shot_100.png"));
    EXPECT_EQ(m_emulator.screenshots().screenShotCnt, 101);
}

TEST_F(Screenshots, AFolderThatCannotBeMadeIsReportedAndUsesTheNumberUp) {
    std::ofstream("Screenshots") << "a file where the folder should be";
    testing::internal::CaptureStdout();
    m_emulator.saveScreenShot(picture());
    // The counter still moves from 0 to 1 although no picture was written.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Error Grabando: Screenshots/shot_00.png\n");
    EXPECT_EQ(m_emulator.screenshots().screenShotCnt, 1);
}

}  // namespace
