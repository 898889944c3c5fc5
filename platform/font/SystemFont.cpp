/*
 * Turns a family name or a font file into one-bit glyph masks and paints them through a
 * RasterGraphics. fontconfig picks the file, load opens it with FreeType, and glyph rasterises
 * each code unit once and keeps the result for both measuring and drawing. A font without an Impl
 * is the empty font, which the methods check for before touching a face. They reach the face
 * through impl(), which first waits for a background lookup if there is one, and they hold the
 * Impl's lock while using glyphs.
 */
#include "platform/font/SystemFont.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <climits>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "base/ConsoleOutput.h"
#include "base/ThreadEntry.h"

// fontconfig keeps the configuration it loads for the life of the process;
// LeakSanitizer takes these suppressions from the program itself.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}

namespace platform {

namespace {

struct Glyph {
    int32_t advance = 0;
    int32_t left = 0;
    int32_t top = 0;
    int32_t width = 0;
    int32_t rows = 0;
    // Packed without padding, so pixel (x, y) is at y * width + x.
    std::vector<uint8_t> ink;  // 1 where the glyph covers the pixel
};

void reportMissing(std::string_view request) {
    base::ConsoleOutput::err().writeLine("No usable system font for " + std::string(request) +
                                         ": text will not be drawn.");
}

}  // namespace

struct SystemFont::Impl {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    int32_t ascent = 0;
    // FreeType faces are not thread-safe; the painting thread and others may measure.
    mutable std::mutex lock;
    mutable std::unordered_map<char16_t, Glyph> glyphs;

    // The face belongs to the library, and FT_Done_FreeType would free it too, so the face goes
    // first. The null checks cover an Impl that load gave up on halfway.
    ~Impl() {
        if (face) FT_Done_Face(face);
        if (library) FT_Done_FreeType(library);
    }

    // The caller must hold lock. The reference outlives later insertions, because unordered_map
    // does not move its elements when it grows. A surrogate pair is looked up as two separate
    // units.
    const Glyph& glyph(char16_t code) const {
        auto found = glyphs.find(code);
        if (found != glyphs.end()) return found->second;
        Glyph g;
        FT_UInt index = FT_Get_Char_Index(face, code);
        // If either step fails, the zeroed glyph is cached all the same: it takes no room, draws
        // nothing and is not tried again.
        if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT | FT_LOAD_TARGET_MONO) == 0 &&
            FT_Render_Glyph(face->glyph, FT_RENDER_MODE_MONO) == 0) {
            const FT_GlyphSlot slot = face->glyph;
            const FT_Bitmap& bitmap = slot->bitmap;
            // The advance is in 1/64 pixel, so adding 32 rounds to the nearest pixel: 480 (7.5
            // pixels) gives 512 >> 6 = 8, and 479 gives 7.
            g.advance = static_cast<int32_t>((slot->advance.x + 32) >> 6);
            g.left = slot->bitmap_left;
            g.top = slot->bitmap_top;
            g.width = static_cast<int32_t>(bitmap.width);
            g.rows = static_cast<int32_t>(bitmap.rows);
            g.ink.resize(static_cast<size_t>(g.width) * static_cast<size_t>(g.rows));
            for (int32_t y = 0; y < g.rows; ++y) {
                const unsigned char* row = bitmap.buffer + static_cast<ptrdiff_t>(y) * bitmap.pitch;
                for (int32_t x = 0; x < g.width; ++x) {
                    // Eight pixels share a byte, the leftmost in the top bit: x = 10 reads byte 1
                    // shifted right by 5.
                    g.ink[static_cast<size_t>(y) * g.width + x] =
                        (row[x >> 3] >> (7 - (x & 7))) & 1;
                }
            }
        }
        return glyphs.emplace(code, std::move(g)).first->second;
    }
};

SystemFont::SystemFont(std::unique_ptr<Impl> impl, std::string file, int32_t pixelSize)
    : m_impl(std::move(impl)), m_file(std::move(file)), m_pixelSize(pixelSize) {}

SystemFont::~SystemFont() = default;

std::shared_ptr<SystemFont> SystemFont::load(const std::string& path, int32_t index,
                                             int32_t pixelSize, std::string_view request) {
    auto impl = std::make_unique<Impl>();
    // Each call needs the one before it, and the size is checked first because a negative one
    // would turn into a huge unsigned number. Bitmap-only fonts are turned down, as they cannot be
    // scaled to the size asked for.
    if (pixelSize > 0 && FT_Init_FreeType(&impl->library) == 0 &&
        FT_New_Face(impl->library, path.c_str(), index, &impl->face) == 0 &&
        FT_IS_SCALABLE(impl->face) &&
        FT_Set_Pixel_Sizes(impl->face, 0, static_cast<FT_UInt>(pixelSize)) == 0) {
        // Rounded up to whole pixels: 912 (14.25 pixels) gives 975 >> 6 = 15.
        impl->ascent = static_cast<int32_t>((impl->face->size->metrics.ascender + 63) >> 6);
        return std::shared_ptr<SystemFont>(new SystemFont(std::move(impl), path, pixelSize));
    }
    reportMissing(request);
    return std::shared_ptr<SystemFont>(new SystemFont(nullptr, std::string(), pixelSize));
}

std::shared_ptr<SystemFont> SystemFont::fromFile(const std::string& path, int32_t pixelSize) {
    return load(path, 0, pixelSize, path);
}

std::shared_ptr<SystemFont> SystemFont::match(std::string_view family, Weight weight,
                                              int32_t pixelSize) {
    std::string request =
        std::string(family) + (weight == Weight::Bold ? " bold " : " ") + std::to_string(pixelSize);
    std::string file;
    int index = 0;
    if (FcInit()) {
        FcPattern* pattern = FcPatternCreate();
        std::string name(family);
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.c_str()));
        FcPatternAddInteger(pattern, FC_WEIGHT,
                            weight == Weight::Bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
        FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
        FcPatternAddDouble(pattern, FC_PIXEL_SIZE, pixelSize);
        FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
        // FcFontMatch expects both substitutions to have been applied to the pattern, so they must
        // stay ahead of it.
        FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        FcPattern* found = FcFontMatch(nullptr, pattern, &result);
        FcChar8* path = nullptr;
        if (found && FcPatternGetString(found, FC_FILE, 0, &path) == FcResultMatch && path) {
            // The path belongs to the found pattern, so it is copied before that pattern is
            // destroyed.
            file = reinterpret_cast<const char*>(path);
            FcPatternGetInteger(found, FC_INDEX, 0, &index);
        }
        if (found) FcPatternDestroy(found);
        FcPatternDestroy(pattern);
    }
    if (file.empty()) {
        reportMissing(request);
        return std::shared_ptr<SystemFont>(new SystemFont(nullptr, std::string(), pixelSize));
    }
    return load(file, index, pixelSize, request);
}

std::shared_ptr<SystemFont> SystemFont::matchInBackground(std::string_view family, Weight weight,
                                                          int32_t pixelSize) {
    // Detached, with its answer in a promise: the font may live as long as the
    // process, and a lookup nobody waits for must not hold the exit.
    auto answer = std::make_shared<std::promise<std::shared_ptr<SystemFont>>>();
    std::future<std::shared_ptr<SystemFont>> lookup = answer->get_future();
    // The family is copied into the lambda, since the caller's view may be gone before the thread
    // reads it.
    base::ThreadEntry::startDetached(
        "font lookup",
        [answer, name = std::string(family), weight, pixelSize] {
            try {
                answer->set_value(match(name, weight, pixelSize));
            } catch (...) {
                answer->set_exception(std::current_exception());
            }
        },
        base::ThreadEntry::Reach::OwnDataOnly);
    return std::shared_ptr<SystemFont>(new SystemFont(std::move(lookup), pixelSize));
}

SystemFont::SystemFont(std::future<std::shared_ptr<SystemFont>> pending, int32_t pixelSize)
    : m_pending(std::move(pending)), m_pixelSize(pixelSize) {}

const SystemFont::Impl* SystemFont::impl() const {
    // Concurrent first callers block here until one of them has taken the result. After that
    // m_impl and m_file no longer change, so they are read without a lock.
    std::call_once(m_settled, [this] {
        if (!m_pending.valid()) return;
        std::shared_ptr<SystemFont> found = m_pending.get();
        m_impl = std::move(found->m_impl);
        m_file = std::move(found->m_file);
    });
    return m_impl.get();
}

const std::string& SystemFont::file() const {
    // Settles a pending lookup first; until then m_file is empty.
    impl();
    return m_file;
}

bool SystemFont::available() const {
    return impl() != nullptr;
}

int32_t SystemFont::ascent() const {
    const Impl* face = impl();
    return face ? face->ascent : 0;
}

int32_t SystemFont::stringWidth(std::u16string_view text) const {
    const Impl* face = impl();
    if (!face) return 0;
    std::lock_guard<std::mutex> guard(face->lock);
    int32_t width = 0;
    for (char16_t c : text) width += face->glyph(c).advance;
    return width;
}

void SystemFont::drawString(RasterGraphics& g, std::u16string_view text, int32_t x, int32_t y) {
    const Impl* face = impl();
    if (!face) return;
    std::lock_guard<std::mutex> guard(face->lock);
    // Kept in 64 bits, so that a long text can run past the int32_t range without overflow.
    int64_t penX = x;
    for (char16_t c : text) {
        const Glyph& glyph = face->glyph(c);
        const int64_t gx = penX + glyph.left;
        // top counts rows up from the baseline while y grows downwards: y = 100 and top = 9 start
        // the glyph at row 91.
        const int64_t gy = int64_t{y} - glyph.top;
        // Glyphs that would start outside the coordinate range cannot be visible.
        if (gx >= INT32_MIN && gx <= INT32_MAX && gy >= INT32_MIN && gy <= INT32_MAX) {
            g.drawMask(static_cast<int32_t>(gx), static_cast<int32_t>(gy), glyph.width, glyph.rows,
                       glyph.ink.data(), glyph.width);
        }
        penX += glyph.advance;
    }
}

}  // namespace platform
