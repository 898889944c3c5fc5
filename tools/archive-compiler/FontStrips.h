#pragma once

#include <string>

namespace archive_compiler {

// Renders the four image fonts (large, small, small dim, small highlight)
// from a TrueType font: writes the strip images images/102..105.png and the
// glyph table sources fonts/118..121.txt below the assets folder. Run by hand
// when the look of the fonts changes; the outputs are committed.
class FontStrips {
  public:
    static void render(const std::string& fontPath, const std::string& assetsDir);
};

}  // namespace archive_compiler
