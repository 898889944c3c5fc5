/*
 * Wraps an lcdui Graphics for the handset's drawing calls and makes images prefilled with one
 * colour, reporting the class to the debug output on each call.
 */
#include "emulator/profile/extensions/nokia/DirectUtils.h"

#include "emulator/core/DebugOutput.h"
#include "emulator/profile/extensions/nokia/DirectGraphicsImpl.h"
#include "emulator/profile/lcdui/Graphics.h"
#include "emulator/profile/lcdui/Image.h"

namespace extensions::nokia {

void DirectUtils::announce() {
    core::DebugOutput::announceClassOpen("com.nokia.mid.ui.DirectUtils");
}

std::shared_ptr<DirectGraphics> DirectUtils::getDirectGraphics(lcdui::Graphics& g) {
    announce();
    return std::make_shared<DirectGraphicsImpl>(g);
}

std::shared_ptr<lcdui::Image> DirectUtils::createImage(int32_t width, int32_t height,
                                                       int32_t argb) {
    announce();
    auto img = lcdui::Image::createImage(width, height);
    lcdui::Graphics& g = *img->getGraphics();
    // Splits the colour into its channels, so 0x80FF8000 gives 255, 128 and 0; the masks drop the
    // alpha byte and the sign bits a shift brings in.
    g.setColor((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF);
    g.fillRect(0, 0, width, height);
    return img;
}

std::shared_ptr<lcdui::Image> DirectUtils::createImage(const std::vector<int8_t>&, int32_t,
                                                       int32_t) {
    announce();
    core::DebugOutput::println("DirectUtils - createImage A");
    // The bytes are not decoded, and callers get null.
    return nullptr;
}

}  // namespace extensions::nokia
