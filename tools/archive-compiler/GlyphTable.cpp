/*
 * Holds an image font's glyph table in memory and moves it between an editable text form and a
 * compact binary form. readSource and parse each fill the metrics and the glyph vector;
 * writeSource and compile write them out again. The order of the vector matters: readSource
 * insists on strictly ascending characters, and compile finds its runs by comparing neighbours.
 * parse accepts just the layout that compile writes, so the two must change together.
 */
#include "tools/archive-compiler/GlyphTable.h"

#include <cstdio>
#include <fstream>

#include "tools/archive-compiler/ByteReader.h"
#include "tools/archive-compiler/ByteWriter.h"
#include "tools/archive-compiler/DataError.h"
#include "tools/archive-compiler/SourceFile.h"

namespace archive_compiler {

const std::vector<std::pair<int, int>>& GlyphTable::characterRuns() {
    // Latin-1 printable, the French oe ligature, Greek with its accented
    // capitals, and the trade mark sign.
    static const std::vector<std::pair<int, int>> runs = {
        {0x20, 0x7E},   {0xA1, 0xFF},   {0x153, 0x153}, {0x386, 0x386},   {0x388, 0x38A},
        {0x38C, 0x38C}, {0x38E, 0x3A1}, {0x3A3, 0x3CE}, {0x2122, 0x2122},
    };
    return runs;
}

int GlyphTable::characterCount() {
    // Both ends of a run belong to it, hence the + 1: 0x20 to 0x7E gives 95 characters, and the
    // table above adds up to 261.
    int n = 0;
    for (const auto& [first, last] : characterRuns()) n += last - first + 1;
    return n;
}

GlyphTable GlyphTable::readSource(const std::string& path) {
    const SourceFile source(path);
    GlyphTable table;
    for (const SourceFile::Line& line : source.lines()) {
        const std::string& w = line.words[0];
        // A metric line may stand anywhere among the glyph lines. A repeated one replaces the
        // earlier value, and a missing one leaves 0.
        if (w == "spacing" || w == "ascent" || w == "descent") {
            if (line.words.size() != 2) source.fail(line, w + " takes one number");
            const int v = static_cast<int>(source.number(line, line.words[1]));
            (w == "spacing" ? table.spacing : w == "ascent" ? table.ascent : table.descent) = v;
            continue;
        }
        if (line.words.size() != 6)
            source.fail(line, "expected <char> <x> <y> <width> <height> <ascent>");
        Glyph g;
        // The character column carries no prefix, so 0x is added to have it read as hexadecimal:
        // 0041 becomes 65.
        g.character = static_cast<int>(source.number(line, "0x" + w));
        g.x = static_cast<int>(source.number(line, line.words[1]));
        g.y = static_cast<int>(source.number(line, line.words[2]));
        g.width = static_cast<int>(source.number(line, line.words[3]));
        g.height = static_cast<int>(source.number(line, line.words[4]));
        g.ascent = static_cast<int>(source.number(line, line.words[5]));
        // The test is strict, so a character listed twice is refused as well as one out of order.
        if (!table.glyphs.empty() && g.character <= table.glyphs.back().character) {
            source.fail(line, "glyphs must be listed in ascending character order");
        }
        table.glyphs.push_back(g);
    }
    return table;
}

void GlyphTable::writeSource(const std::string& path, const std::string& comment) const {
    // Binary mode keeps the line ends as a single newline on Windows too, so the output is the
    // same on every platform.
    std::ofstream out(path, std::ios::binary);
    if (!out) throw DataError(path + ": cannot create");
    out << "# " << comment << "\n# character x y width height ascent\n";
    out << "spacing " << spacing << "\nascent " << ascent << "\ndescent " << descent << "\n";
    for (const Glyph& g : glyphs) {
        char code[8];
        std::snprintf(code, sizeof code, "%04X", g.character);
        out << code << ' ' << g.x << ' ' << g.y << ' ' << g.width << ' ' << g.height << ' '
            << g.ascent << '\n';
    }
}

std::vector<uint8_t> GlyphTable::compile() const {
    ByteWriter out;
    out.s16(static_cast<int>(glyphs.size()));
    out.s8(spacing);
    out.s8(ascent);
    out.s8(descent);
    size_t i = 0;
    while (i < glyphs.size()) {
        size_t end = i + 1;
        // A run grows while the next character is exactly one higher. It stops at 255 because its
        // length is stored in one byte: 300 consecutive characters become runs of 255 and 45.
        while (end < glyphs.size() && end - i < 255 &&
               glyphs[end].character == glyphs[end - 1].character + 1)
            ++end;
        out.u8(static_cast<int>(end - i));
        // Only the first character of a run is stored; parse works out the others as first + k.
        out.u16(glyphs[i].character);
        for (size_t k = i; k < end; ++k) {
            const Glyph& g = glyphs[k];
            out.u8(g.x);
            // y takes two bytes and the other fields one each, so a glyph costs six bytes.
            out.s16(g.y);
            out.s8(g.width);
            out.s8(g.height);
            out.s8(g.ascent);
        }
        i = end;
    }
    return out.data();
}

GlyphTable GlyphTable::parse(const std::vector<uint8_t>& bytes, const std::string& name) {
    ByteReader in(bytes, name);
    GlyphTable table;
    const int count = in.s16();
    if (count < 0) in.fail("negative glyph count");
    table.spacing = in.s8();
    table.ascent = in.s8();
    table.descent = in.s8();
    while (static_cast<int>(table.glyphs.size()) < count) {
        const int n = in.u8();
        // A run of length 0 would add no glyph, and compile gives each run at least one.
        if (n == 0) in.fail("empty run");
        const int first = in.u16();
        for (int k = 0; k < n; ++k) {
            Glyph g;
            g.character = first + k;
            g.x = in.u8();
            g.y = in.s16();
            g.width = in.s8();
            g.height = in.s8();
            g.ascent = in.s8();
            table.glyphs.push_back(g);
        }
    }
    // The loop looks at the count only between runs, so the last run can overshoot: a count of 10
    // with two runs of 6 yields 12 glyphs.
    if (static_cast<int>(table.glyphs.size()) != count)
        in.fail("the last run goes past the glyph count");
    if (in.remaining() != 0) in.fail("bytes after the last run");
    return table;
}

}  // namespace archive_compiler
