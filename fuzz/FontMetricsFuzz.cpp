// A handset font's metrics file in place of the shipped one: widths of
// every character and drawing with the shipped glyph atlas.
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "base/Errors.h"
#include "emulator/core/HostConfiguration.h"
#include "emulator/profile/lcdui/Font.h"
#include "platform/raster/RasterGraphics.h"
#include "platform/raster/RasterImage.h"

using core::HostConfiguration;
using lcdui::Font;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A shipped handset set gives the glyph atlas the metrics are drawn with.
    static const std::shared_ptr<Font> shipped = [] {
        HostConfiguration::emuHandsetFont = "NK-6600";
        return std::make_shared<Font>(Font::FACE_SYSTEM, Font::STYLE_PLAIN, Font::SIZE_MEDIUM);
    }();
    static auto target = std::make_shared<platform::RasterImage>(96, 32);
    if (!shipped->emuFontImg) std::abort();  // no atlas: the drawing path would go untested
    Font font = *shipped;
    font.emuFontCor = std::make_shared<core::Bytes>(data, data + size);
    font.printFontHeight = size >= 4 ? int8_t(data[3]) : 0;
    std::u16string all;
    for (char32_t c = 0; c < 0x400; c += 3) all += char16_t(c);
    try {
        font.stringWidth(std::u16string_view(all));
        font.substringWidth(all, 1, int32_t(all.size()) - 2);
        platform::RasterGraphics g(target);
        font.drawString(g, std::u16string_view(all), 0, 0, 0xFF0000);
        font.drawString(g, std::u16string_view(u"Az\u00e9"), -5, 20, 0x00FF00);
    } catch (const base::Exception&) {
    }
    return 0;
}
