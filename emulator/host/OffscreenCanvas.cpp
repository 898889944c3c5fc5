/*
 * Replaces the off-screen image and its graphics with a new pair at the current canvas size,
 * filled white. Both old references are dropped before the new image is created.
 */
#include "emulator/host/Emulator.h"
#include "emulator/profile/lcdui/Graphics.h"
#include "emulator/profile/lcdui/Image.h"

namespace host {

void Emulator::createOffscreenCanvasImage() {
    doubleBufferGfx = nullptr;
    doubleBufferImg = nullptr;
    const int32_t width = canvasWidth.load(), height = canvasHeight.load();
    auto img = lcdui::Image::createImage(width, height);
    doubleBufferImg = img;
    doubleBufferGfx = img->graphics;
    doubleBufferGfx->setColor(0xFFFFFF);
    doubleBufferGfx->fillRect(0, 0, width, height);
}

}  // namespace host
