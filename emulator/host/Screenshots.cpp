#include <filesystem>

#include "emulator/core/GLMaster.h"
#include "emulator/core/PngEncoderB.h"
#include "emulator/host/Emulator.h"
#include "emulator/profile/lcdui/Image.h"

namespace host {

void Emulator::saveScreenShot() {
    if (GLMaster::initialized) {
        // The OpenGL path draws on the display, not into the off-screen image.
        if (auto shown = readGLDisplay()) saveScreenShot(*shown);
        return;
    }
    std::shared_ptr<lcdui::Image> screen = doubleBufferImg;
    if (screen && screen->buffImage) saveScreenShot(*screen->buffImage);
}

void Emulator::saveScreenShot(const platform::RasterImage& picture) {
    const std::filesystem::path folder = "Screenshots";
    std::error_code error;
    if (!std::filesystem::exists(folder, error)) std::filesystem::create_directory(folder, error);

    std::string name;
    do {
        std::string number = std::to_string(screenShotCnt);
        if (number.size() == 1) number = "0" + number;
        ++screenShotCnt;
        name = "Screenshots/shot_" + number + ".png";
    } while (std::filesystem::exists(name, error));
    println("saving screenshot: " + name);

    // The encoder reads the pixels in place: the caller keeps the picture
    // still (the game thread, at the end of its repaint).
    auto view = std::shared_ptr<const platform::RasterImage>(&picture, [](auto*) {});
    PngEncoderB encoder(view, PngEncoder::NO_ALPHA, PngEncoder::FILTER_NONE, 9);
    std::optional<Bytes> png = encoder.pngEncode();
    if (!png) {
        printLine("Error Grabando: " + name);
        return;
    }
    saveFile(name, *png);
}

}  // namespace host
