#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace archive_compiler {

// An 8-bit RGBA picture read or written with libpng.
class PngImage {
  public:
    PngImage() = default;
    PngImage(int width, int height);

    // Header facts of a PNG held in memory, read without decoding the pixels.
    struct Header {
        int width = 0;
        int height = 0;
        int bitDepth = 0;
        int colorType = 0;
        bool interlaced = false;
        int dataChunks = 0;  // IDAT chunks
    };
    // Raises DataError when the bytes are not a PNG.
    static Header readHeader(const std::vector<uint8_t>& png, const std::string& name);
    static int countDataChunks(const std::vector<uint8_t>& png);
    // True for the formats the game's own PNG reader decodes.
    static bool isSupported(const Header& header);

    static PngImage decode(const std::vector<uint8_t>& png, const std::string& name);
    std::vector<uint8_t> encode() const;
    void write(const std::string& path) const;

    int width() const { return m_width; }
    int height() const { return m_height; }
    uint8_t* pixel(int x, int y) { return &m_rgba[(static_cast<size_t>(y) * m_width + x) * 4]; }
    const uint8_t* pixel(int x, int y) const {
        return &m_rgba[(static_cast<size_t>(y) * m_width + x) * 4];
    }

  private:
    int m_width = 0;
    int m_height = 0;
    std::vector<uint8_t> m_rgba;
};

}  // namespace archive_compiler
