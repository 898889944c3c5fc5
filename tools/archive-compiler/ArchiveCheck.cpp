/*
 * Reads a compiled archive back and counts broken rules instead of stopping at the first. Each
 * file, and then each resource of the pack, is checked inside Checker::step, which turns a
 * DataError into one fault and lets the next step run. The order matters: the texts of l0 bound
 * the ids used by m, the size of 117 is needed to split r0, and image headers read early in the
 * loop serve the glyph tables that follow. If r0 yields no resources, the run ends there.
 */
#include "tools/archive-compiler/ArchiveCheck.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <vector>

#include "tools/archive-compiler/ContactSheet.h"
#include "tools/archive-compiler/DataError.h"
#include "tools/archive-compiler/FileBytes.h"
#include "tools/archive-compiler/GlyphTable.h"
#include "tools/archive-compiler/LanguageFile.h"
#include "tools/archive-compiler/LevelFile.h"
#include "tools/archive-compiler/MenuFile.h"
#include "tools/archive-compiler/PngImage.h"
#include "tools/archive-compiler/ResourcePack.h"

namespace archive_compiler {

namespace {

// These sizes are compared for equality, so a file that is one byte longer or shorter is already a
// fault.
constexpr size_t kMenuBytes = 765;
constexpr size_t kLevelBytes = 1283;
constexpr size_t kGlyphTableBytes = 1598;

// Exact values for a table's own header, and also the upper limits for how far its glyphs reach
// above and below the baseline.
struct FontMetrics {
    int ascent, descent;
};
// Tables 118..121: large, small, small dim, small highlight.
constexpr FontMetrics kFontMetrics[] = {{25, 40}, {20, 22}, {20, 22}, {21, 23}};

class Checker {
  public:
    int faults = 0;

    // The first DataError ends the body, so the remaining checks of that step are skipped. Other
    // exception types are not caught here and leave run.
    void step(const std::string& what, const std::function<void()>& body) {
        try {
            body();
        } catch (const DataError& e) {
            fault(what + ": " + e.what());
        }
    }
    void fault(const std::string& message) {
        ++faults;
        std::fprintf(stderr, "FAULT %s\n", message.c_str());
    }
};

void requireSize(const std::vector<uint8_t>& file, size_t size, const std::string& name) {
    if (file.size() != size) {
        throw DataError(name + " is " + std::to_string(file.size()) + " bytes, not " +
                        std::to_string(size));
    }
}

// The index selects the expected metrics, so it must belong to one of the tables in kFontMetrics.
// A null strip skips the right and bottom bounds, while all the other checks still apply.
void checkGlyphTable(const std::vector<uint8_t>& bytes, int index, const PngImage::Header* strip) {
    const std::string name = "glyph table " + std::to_string(index);
    requireSize(bytes, kGlyphTableBytes, name);
    const GlyphTable table = GlyphTable::parse(bytes, name);
    const FontMetrics& metrics = kFontMetrics[index - ResourcePack::kFirstGlyphTable];
    if (table.spacing != 0 || table.ascent != metrics.ascent || table.descent != metrics.descent) {
        throw DataError(name + ": spacing, ascent or descent differ");
    }
    // k keeps counting across the runs, so glyph k must hold the k-th character: order is checked
    // as well as presence. The size test comes first to keep the lookup in bounds.
    size_t k = 0;
    for (const auto& [first, last] : GlyphTable::characterRuns()) {
        for (int c = first; c <= last; ++c, ++k) {
            if (k >= table.glyphs.size() || table.glyphs[k].character != c) {
                throw DataError(name + ": characters differ from the font's runs");
            }
        }
    }
    for (const GlyphTable::Glyph& g : table.glyphs) {
        const bool inside =
            g.width >= 0 && g.height >= 0 && g.y >= 0 &&
            (!strip || (g.x + g.width <= strip->width && g.y + g.height <= strip->height));
        // Height minus ascent is the part below the baseline. With limits 20 and 22, a glyph 30
        // high with ascent 20 has 10 below and passes; at height 43 it would have 23 and fail.
        if (!inside || g.ascent > metrics.ascent || g.height - g.ascent > metrics.descent) {
            throw DataError(name + ": glyph of character " + std::to_string(g.character) +
                            " lies outside its strip or metrics");
        }
    }
}

// Pictures whose size the game's drawing relies on.
struct FixedSize {
    // Both ends of the id range are inclusive, and every image in it must have exactly this size.
    int first, last, width, height;
};
constexpr FixedSize kFixedSizes[] = {
    {0, 0, 162, 54},     // three 54 x 54 scroll arrows
    {50, 50, 918, 168},  // six 153 x 168 photos
    {51, 60, 21, 27},    // HUD digits
};

// Images that match no range and neither of the special cases below pass with whatever size they
// have.
void checkImageSize(int index, const PngImage::Header& header) {
    for (const FixedSize& f : kFixedSizes) {
        if (index >= f.first && index <= f.last &&
            (header.width != f.width || header.height != f.height)) {
            throw DataError("image " + std::to_string(index) + " is " +
                            std::to_string(header.width) + " x " + std::to_string(header.height) +
                            ", not " + std::to_string(f.width) + " x " + std::to_string(f.height));
        }
    }
    // The combo digits are a 3 x 3 grid of equal cells.
    if (index == 26 && (header.width % 3 != 0 || header.height % 3 != 0)) {
        throw DataError("image 26 does not split into a 3 x 3 grid");
    }
    // Glyph x positions are single bytes, so no glyph can start beyond column 255. The limit works
    // out at 383: a strip of that width passes and one of 384 is rejected.
    if (index >= 102 && index <= 105 && header.width > 256 + 127) {
        throw DataError("font strip " + std::to_string(index) +
                        " is wider than its glyph table can address");
    }
}

// Texts the game fills in: how many parameters each takes (1 means the single
// "%U", more the numbered "%0U", "%1U", ...).
struct Parameters {
    int id, count;
};
constexpr Parameters kParameters[] = {
    {83, 3}, {90, 4}, {91, 1}, {113, 1}, {114, 2}, {115, 2}, {162, 1}, {163, 1},
};

// A count of 1 looks for "%U" alone, while text 114 with count 2 must contain both "%0U" and
// "%1U". The tags may come in any order and may repeat. The index becomes a single digit, so this
// scheme carries at most ten parameters.
void checkParameters(const std::vector<std::u16string>& texts) {
    for (const Parameters& p : kParameters) {
        const std::u16string& text = texts.at(static_cast<size_t>(p.id));
        for (int i = 0; i < p.count; ++i) {
            std::u16string tag = u"%U";
            if (p.count > 1) tag = u"%" + std::u16string(1, static_cast<char16_t>(u'0' + i)) + u"U";
            if (text.find(tag) == std::u16string::npos) {
                throw DataError("text " + std::to_string(p.id) + " lacks parameter " +
                                std::to_string(i));
            }
        }
    }
}

// Accepts either an ID3 tag or the eleven set bits that open an MPEG audio frame. FF FB passes
// because FB & E0 is E0; FF 1B fails because 1B & E0 is 0. Nothing after the first three bytes is
// looked at.
bool looksLikeMp3(const std::vector<uint8_t>& b) {
    if (b.size() >= 3 && b[0] == 'I' && b[1] == 'D' && b[2] == '3') return true;
    return b.size() >= 2 && b[0] == 0xFF && (b[1] & 0xE0) == 0xE0;
}

}  // namespace

int ArchiveCheck::run(const std::string& dir, Missing missingPolicy,
                      const std::string& contactSheetPath) {
    Checker check;
    // Shared with the step for m. If l0 fails before this is filled, it stays empty, and the first
    // text id that m uses is then reported as a fault too.
    std::vector<std::u16string> texts;
    check.step("l0", [&] {
        const std::vector<uint8_t> l0 = readFileBytes(dir + "/l0");
        // The shipped language: code "en-EN", name "English".
        const std::string head(l0.begin(),
                               l0.begin() + static_cast<long>(std::min<size_t>(l0.size(), 16)));
        // The explicit length is needed because the literal contains zero bytes and would
        // otherwise end at the first one. It adds up as 2 + 5 + 2 + 7 = 16: each string follows
        // its two-byte length.
        if (head != std::string("\0\5en-EN\0\7English", 16))
            throw DataError("l0 is not en-EN, English");
        texts = LanguageFile::check(l0);
        checkParameters(texts);
        std::printf("l0: %zu texts\n", texts.size());
    });
    check.step("m", [&] {
        const std::vector<uint8_t> menu = readFileBytes(dir + "/m");
        requireSize(menu, kMenuBytes, "m");
        const std::set<int> used = MenuFile::check(menu);
        for (int id : used) {
            if (id >= static_cast<int>(texts.size()))
                throw DataError("m uses text " + std::to_string(id) + " that l0 lacks");
        }
        std::printf("m: %zu bytes, %zu texts used\n", menu.size(), used.size());
    });
    // Declared outside the step because its size is passed to the splitting of r0. It is 0 if 117
    // could not be read, and the real size if only the later checks failed.
    std::vector<uint8_t> levels;
    check.step("117", [&] {
        levels = readFileBytes(dir + "/117");
        requireSize(levels, kLevelBytes, "117");
        LevelFile::check(levels);
        std::printf("117: %zu bytes\n", levels.size());
    });
    check.step("icon.png", [&] {
        const auto header = PngImage::readHeader(readFileBytes(dir + "/icon.png"), "icon.png");
        if (!PngImage::isSupported(header))
            throw DataError("icon.png is in a PNG format the game cannot read");
    });

    std::vector<std::vector<uint8_t>> resources;
    check.step("r0", [&] {
        const std::vector<uint8_t> pack = readFileBytes(dir + "/r0");
        resources = ResourcePack::split(pack, levels.size());
        std::printf("r0: %zu bytes\n", pack.size());
    });
    // Returns the faults counted so far, without the contact sheet or the summary line.
    if (resources.empty()) return check.faults;

    std::vector<int> missing;
    std::vector<PngImage::Header> headers(ResourcePack::kImageCount);
    std::vector<ContactSheet::Entry> sheet;
    for (int index = 0; index < ResourcePack::kCount; ++index) {
        if (index == ResourcePack::kLevelIndex) continue;
        const std::vector<uint8_t>& bytes = resources[index];
        const std::string name = "r0 index " + std::to_string(index);
        const bool standIn =
            index < ResourcePack::kLevelIndex && bytes == ResourcePack::standIn(index);
        if (standIn) missing.push_back(index);
        check.step(name, [&] {
            if (index < ResourcePack::kImageCount) {
                // Kept beyond this step because the glyph tables, which come later in the loop,
                // need the dimensions of their strips.
                headers[index] = PngImage::readHeader(bytes, name);
                if (!PngImage::isSupported(headers[index]))
                    throw DataError(name + ": PNG format outside what the game reads");
                // The pixels are discarded; the call is here for the errors it raises, since a
                // good header says nothing about the data behind it.
                PngImage::decode(bytes, name);
                if (!standIn) checkImageSize(index, headers[index]);
                sheet.push_back({index, standIn ? std::vector<uint8_t>() : bytes});
            } else if (index < ResourcePack::kLevelIndex) {
                if (!looksLikeMp3(bytes)) throw DataError(name + ": not an MP3 stream");
            } else {
                // Maps a table to its strip image: 119 - 118 + 102 = 103. A strip no wider than
                // one pixel is passed as null, so its table is checked without the right and
                // bottom bounds.
                const int strip = index - ResourcePack::kFirstGlyphTable + 102;
                checkGlyphTable(bytes, index, headers[strip].width > 1 ? &headers[strip] : nullptr);
            }
        });
    }
    if (!missing.empty()) {
        std::string list;
        for (int index : missing) list += " " + std::to_string(index);
        // However many inputs are missing, they add one fault together, and none when the policy
        // allows them.
        if (missingPolicy == Missing::Fatal) {
            check.fault("r0: inputs missing, stand-ins stored for index" + list);
        } else {
            std::printf("r0: %zu inputs still missing (stand-ins stored):%s\n", missing.size(),
                        list.c_str());
        }
    }
    if (!contactSheetPath.empty()) {
        check.step("contact sheet", [&] {
            ContactSheet::write(sheet, contactSheetPath);
            std::printf("contact sheet: %s\n", contactSheetPath.c_str());
        });
    }
    std::printf("%s: %d faults\n", dir.c_str(), check.faults);
    return check.faults;
}

}  // namespace archive_compiler
