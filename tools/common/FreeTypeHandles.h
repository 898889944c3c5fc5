#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

#include <stdexcept>
#include <string>

namespace tools {

// The FreeType library and a loaded face, released with their owners. The
// build-time font tools share them; failures are std::runtime_error.
class FreeTypeLibrary {
  public:
    FreeTypeLibrary() {
        if (FT_Init_FreeType(&m_library) != 0) throw std::runtime_error("FreeType does not start");
    }
    ~FreeTypeLibrary() { FT_Done_FreeType(m_library); }
    FreeTypeLibrary(const FreeTypeLibrary&) = delete;
    FreeTypeLibrary& operator=(const FreeTypeLibrary&) = delete;
    FT_Library get() const { return m_library; }

  private:
    FT_Library m_library = nullptr;
};

class FreeTypeFace {
  public:
    FreeTypeFace(const FreeTypeLibrary& library, const std::string& path) {
        if (FT_New_Face(library.get(), path.c_str(), 0, &m_face) != 0) {
            throw std::runtime_error(path + ": cannot load font");
        }
    }
    ~FreeTypeFace() { FT_Done_Face(m_face); }
    FreeTypeFace(const FreeTypeFace&) = delete;
    FreeTypeFace& operator=(const FreeTypeFace&) = delete;
    FT_Face get() const { return m_face; }

  private:
    FT_Face m_face = nullptr;
};

}  // namespace tools
