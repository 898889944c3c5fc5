// A glyph table over the shipped small-font strip: building the font, then
// measuring and drawing every character.
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "base/Errors.h"
#include "emulator/profile/lcdui/Graphics.h"
#include "emulator/profile/lcdui/Image.h"
#include "toolkit/ByteArrayInputStream.h"
#include "toolkit/DataInputStream.h"
#include "toolkit/ImageFont.h"
#include "toolkit/Resource.h"
#include "toolkit/ResourceIDs.h"

using lcdui::Graphics;
using toolkit::ImageFont;

namespace {

// Loads the strip on the first call and keeps it for the whole run; the static pointer holds the
// picture after freeResources.
std::shared_ptr<lcdui::Image> shippedStrip() {
    static const std::shared_ptr<lcdui::Image> strip = [] {
        toolkit::Resource::initialize();
        auto image = toolkit::Resource::getImage(toolkit::ResourceIDs::RID_GFX_FONT_SMALL);
        toolkit::Resource::freeResources();
        return image;
    }();
    return strip;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // One canvas serves every input. Drawings pile up on it, which does not matter as no pixel is
    // read back.
    static const auto canvas = lcdui::Image::createImage(64, 64);
    // Without the strip the font would draw with the system font instead.
    if (!shippedStrip() || !shippedStrip()->image) std::abort();
    toolkit::DataInputStream table(
        std::make_unique<toolkit::ByteArrayInputStream>(std::vector<int8_t>(data, data + size)));
    try {
        ImageFont font(shippedStrip(), &table, nullptr, 0, -1);
        auto g = canvas->getGraphics();
        g->setClip(0, 0, 64, 64);
        std::u16string all;
        // Every 61st code unit up to 0xFFFF, surrogates included: 1075 characters spread over the
        // range, whatever the input's table covers.
        for (char32_t c = 0; c < 0x10000; c += 61) all += char16_t(c);
        all += u"Az\u00e9\u2122";
        font.stringWidth(all);
        font.getHeight();
        // Anchored left at x 0 and then right at x 63, so long text can run out over either side
        // of the 64-pixel clip.
        font.drawString(*g, all, 0, 32, Graphics::LEFT | Graphics::BASELINE);
        font.drawString(*g, all, 63, 0, Graphics::RIGHT | Graphics::TOP);
    } catch (const base::Exception&) {
    }
    return 0;
}
