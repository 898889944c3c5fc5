/*
 * Turns a picture into a numbered PNG file. Both entry points end in save, which looks for a free
 * number, encodes the pixels and writes the bytes.
 */
#include "emulator/host/Screenshots.h"

#include <filesystem>
#include <optional>

#include "emulator/core/DebugOutput.h"
#include "emulator/core/HostFiles.h"
#include "emulator/core/HostState.h"
#include "emulator/core/PngEncoderB.h"
#include "emulator/profile/lcdui/Image.h"

using core::Bytes;
using core::DebugOutput;
using core::HostFiles;
using core::HostState;
using core::PngEncoder;
using core::PngEncoderB;

namespace host {

void Screenshots::saveOffscreenImage() {
    std::shared_ptr<lcdui::Image> screen = HostState::doubleBufferImg;
    // Without an ARGB copy in the off-screen image nothing is saved and no number is used up.
    if (screen && screen->buffImage) save(*screen->buffImage);
}

void Screenshots::save(const platform::RasterImage& picture) {
    const std::filesystem::path folder = "Screenshots";
    std::error_code error;
    if (!std::filesystem::exists(folder, error)) std::filesystem::create_directory(folder, error);

    std::string name;
    do {
        // Pads to two digits at least: 7 gives shot_07.png, 123 gives shot_123.png. The counter
        // moves on before the file check, so if 00 and 01 exist, 02 is taken and the counter
        // stands at 3, even when encoding then fails.
        std::string number = std::to_string(screenShotCnt);
        if (number.size() == 1) number = "0" + number;
        ++screenShotCnt;
        name = "Screenshots/shot_" + number + ".png";
    } while (std::filesystem::exists(name, error));
    DebugOutput::println("saving screenshot: " + name);

    // The encoder reads the pixels in place: the caller keeps the picture
    // still (the game thread, at the end of its repaint).
    auto view = std::shared_ptr<const platform::RasterImage>(&picture, [](auto*) {});
    PngEncoderB encoder(view, PngEncoder::NO_ALPHA, PngEncoder::FILTER_NONE, 9);
    std::optional<Bytes> png = encoder.pngEncode();
    if (!png) {
        DebugOutput::printLine("Error Grabando: " + name);
        return;
    }
    HostFiles::saveFile(name, *png);
}

}  // namespace host
