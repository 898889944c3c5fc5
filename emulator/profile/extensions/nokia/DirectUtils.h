#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace lcdui {
class Graphics;
class Image;
}  // namespace lcdui

namespace extensions::nokia {

class DirectGraphics;

class DirectUtils {
  public:
    // A new DirectGraphics on g's raster surface on every call.
    static std::shared_ptr<DirectGraphics> getDirectGraphics(lcdui::Graphics& g);
    // A mutable image filled with argb's colour at full opacity (its alpha is ignored).
    static std::shared_ptr<lcdui::Image> createImage(int32_t width, int32_t height, int32_t argb);
    // Not supported: none.
    static std::shared_ptr<lcdui::Image> createImage(const std::vector<int8_t>& data,
                                                     int32_t offset, int32_t length);

  private:
    static void announce();
};

}  // namespace extensions::nokia
