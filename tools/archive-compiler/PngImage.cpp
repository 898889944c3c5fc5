/*
 * Converts between PNG bytes in memory and 8-bit RGBA pixels, and reports header facts without
 * decoding. Reading goes through PngReader, which pairs the libpng read structures with a cursor
 * over the caller's bytes; encode() collects its output in a vector. A libpng error stores its
 * message, jumps back to the setjmp of the running method and leaves it as a DataError. Each
 * method therefore sets its jump point before the libpng calls that process the picture.
 */
#include "tools/archive-compiler/PngImage.h"

#include <png.h>

#include <algorithm>
#include <cstring>

#include "tools/archive-compiler/DataError.h"
#include "tools/archive-compiler/FileBytes.h"

namespace archive_compiler {

namespace {

constexpr int kMaxSide = 8192;

// Borrows the caller's bytes, which must outlive the reader; position never passes the end, so the
// remaining size cannot wrap below zero.
struct MemoryInput {
    const std::vector<uint8_t>* data;
    size_t position;
};

void readFromMemory(png_structp png, png_bytep out, png_size_t length) {
    auto* in = static_cast<MemoryInput*>(png_get_io_ptr(png));
    if (length > in->data->size() - in->position) png_error(png, "truncated PNG");
    std::memcpy(out, in->data->data() + in->position, length);
    in->position += length;
}

// libpng requires that an error handler never returns. The text is saved first because the jump
// carries only the value 1.
void raiseError(png_structp png, png_const_charp message) {
    auto* text = static_cast<std::string*>(png_get_error_ptr(png));
    *text = message;
    png_longjmp(png, 1);
}

void ignoreWarning(png_structp, png_const_charp) {}

void writeToMemory(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

// Owns a libpng read structure for one decode.
class PngReader {
  public:
    PngReader(const std::vector<uint8_t>& data, const std::string& name)
        : m_name(name), m_input{&data, 0} {
        // The size test comes first because the signature compare reads 8 bytes. The cursor stays
        // at 0, so libpng still reads the signature itself.
        if (data.size() < 8 || png_sig_cmp(data.data(), 0, 8) != 0)
            throw DataError(name + ": not a PNG");
        m_png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &m_error, raiseError, ignoreWarning);
        m_info = m_png ? png_create_info_struct(m_png) : nullptr;
        if (!m_info) throw DataError(name + ": out of memory");
        png_set_read_fn(m_png, &m_input, readFromMemory);
    }
    ~PngReader() { png_destroy_read_struct(&m_png, &m_info, nullptr); }
    // libpng holds the addresses of m_error and m_input, so the object must stay where it was
    // built.
    PngReader(const PngReader&) = delete;
    PngReader& operator=(const PngReader&) = delete;

    png_structp png() { return m_png; }
    png_infop info() { return m_info; }
    // Called from the setjmp branch, after the jump has landed, so the throw unwinds normally and
    // the destructor frees the libpng structures.
    [[noreturn]] void fail() { throw DataError(m_name + ": " + m_error); }

  private:
    std::string m_name;
    std::string m_error;
    MemoryInput m_input;
    png_structp m_png = nullptr;
    png_infop m_info = nullptr;
};

}  // namespace

PngImage::PngImage(int width, int height)
    : m_width(width), m_height(height), m_rgba(static_cast<size_t>(width) * height * 4, 0) {}

PngImage::Header PngImage::readHeader(const std::vector<uint8_t>& png, const std::string& name) {
    PngReader reader(png, name);
    Header header;
    if (setjmp(png_jmpbuf(reader.png()))) reader.fail();
    png_read_info(reader.png(), reader.info());
    header.width = static_cast<int>(png_get_image_width(reader.png(), reader.info()));
    header.height = static_cast<int>(png_get_image_height(reader.png(), reader.info()));
    header.bitDepth = png_get_bit_depth(reader.png(), reader.info());
    header.colorType = png_get_color_type(reader.png(), reader.info());
    header.interlaced = png_get_interlace_type(reader.png(), reader.info()) != PNG_INTERLACE_NONE;
    header.dataChunks = countDataChunks(png);
    return header;
}

// Walks the chunks after the 8-byte signature without checking CRCs. Each has 12 bytes around its
// data (length, type, CRC), so an IHDR of 13 data bytes at 8 puts the next chunk at 8 + 12 + 13 =
// 33.
int PngImage::countDataChunks(const std::vector<uint8_t>& png) {
    int count = 0;
    size_t pos = 8;
    while (pos + 12 <= png.size()) {
        const uint32_t length = (uint32_t(png[pos]) << 24) | (uint32_t(png[pos + 1]) << 16) |
                                (uint32_t(png[pos + 2]) << 8) | png[pos + 3];
        if (std::equal(png.begin() + static_cast<std::ptrdiff_t>(pos + 4),
                       png.begin() + static_cast<std::ptrdiff_t>(pos + 8), "IDAT")) {
            ++count;
        }
        // Tested after counting, so an IDAT whose data is cut short still counts; the comparison
        // also keeps pos within the file.
        if (length > png.size() - pos - 12) break;
        pos += 12 + length;
    }
    return count;
}

bool PngImage::isSupported(const Header& h) {
    // The game's reader inflates each data chunk as the whole picture.
    if (h.interlaced || h.dataChunks != 1) return false;
    switch (h.colorType) {
        case PNG_COLOR_TYPE_RGBA:
        case PNG_COLOR_TYPE_RGB:
        case PNG_COLOR_TYPE_GRAY:
        case PNG_COLOR_TYPE_GRAY_ALPHA:
            return h.bitDepth == 8;
        case PNG_COLOR_TYPE_PALETTE:
            return h.bitDepth == 4 || h.bitDepth == 8;
        default:
            return false;
    }
}

PngImage PngImage::decode(const std::vector<uint8_t>& data, const std::string& name) {
    PngReader reader(data, name);
    // Both objects exist before setjmp, so an error jump does not skip their destructors.
    PngImage image;
    std::vector<png_bytep> rows;
    if (setjmp(png_jmpbuf(reader.png()))) reader.fail();
    png_read_info(reader.png(), reader.info());
    const png_uint_32 width = png_get_image_width(reader.png(), reader.info());
    const png_uint_32 height = png_get_image_height(reader.png(), reader.info());
    // Checked before allocating: the largest accepted picture takes 8192 * 8192 * 4 bytes, or 256
    // MiB.
    if (width == 0 || height == 0 || width > kMaxSide || height > kMaxSide) {
        throw DataError(name + ": picture size out of range");
    }
    // These requests turn every input format into four bytes per pixel, the row size pixel()
    // assumes; 0xFF fills alpha only where the file has none. They must precede
    // png_read_update_info, which applies them.
    png_set_expand(reader.png());
    png_set_strip_16(reader.png());
    png_set_gray_to_rgb(reader.png());
    png_set_add_alpha(reader.png(), 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(reader.png());
    png_read_update_info(reader.png(), reader.info());
    image = PngImage(static_cast<int>(width), static_cast<int>(height));
    for (png_uint_32 y = 0; y < height; ++y) rows.push_back(image.pixel(0, static_cast<int>(y)));
    png_read_image(reader.png(), rows.data());
    return image;
}

// A picture with a zero side fails in png_set_IHDR and raises DataError. The compression buffer
// counts one filter byte per row: 2 x 2 pixels give 2 * (2 * 4 + 1) + 1024 = 1042 bytes.
std::vector<uint8_t> PngImage::encode() const {
    std::string error;
    std::vector<uint8_t> out;
    png_structp png =
        png_create_write_struct(PNG_LIBPNG_VER_STRING, &error, raiseError, ignoreWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        throw DataError("PNG encoder: out of memory");
    }
    std::vector<png_bytep> rows;
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        throw DataError("PNG encoder: " + error);
    }
    png_set_write_fn(png, &out, writeToMemory, nullptr);
    png_set_IHDR(png, info, static_cast<png_uint_32>(m_width), static_cast<png_uint_32>(m_height),
                 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, 9);
    // One buffer larger than the raw rows keeps the whole stream in one IDAT
    // chunk, which is all the game's own reader takes.
    png_set_compression_buffer_size(
        png, static_cast<size_t>(m_height) * (static_cast<size_t>(m_width) * 4 + 1) + 1024);
    png_write_info(png, info);
    rows.reserve(static_cast<size_t>(m_height));
    for (int y = 0; y < m_height; ++y) rows.push_back(const_cast<png_bytep>(pixel(0, y)));
    png_write_image(png, rows.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}

// Encoding finishes before the file is touched, so a libpng failure leaves an existing file
// unchanged.
void PngImage::write(const std::string& path) const {
    writeFileBytes(path, encode());
}

}  // namespace archive_compiler
