#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace archive_compiler {

// The glyph table of an image font: where each character's glyph lies in the
// font's strip image.
class GlyphTable {
  public:
    struct Glyph {
        int character = 0;
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
        int ascent = 0;
    };

    // The characters every table of the game covers, as (first, last) runs.
    static const std::vector<std::pair<int, int>>& characterRuns();
    static int characterCount();

    int spacing = 0;
    int ascent = 0;
    int descent = 0;
    std::vector<Glyph> glyphs;  // in character order

    // Source: "spacing n", "ascent n", "descent n", then one line per glyph:
    // <character as hexadecimal> <x> <y> <width> <height> <ascent>.
    static GlyphTable readSource(const std::string& path);
    void writeSource(const std::string& path, const std::string& comment) const;

    // Consecutive characters form one run of the binary table.
    std::vector<uint8_t> compile() const;
    static GlyphTable parse(const std::vector<uint8_t>& table, const std::string& name);
};

}  // namespace archive_compiler
