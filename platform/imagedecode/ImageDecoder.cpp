/*
 * Turns PNG bytes held in memory into a RasterImage by way of libpng. decode wraps the bytes in a
 * Source, decodeInto fills plain malloc buffers in an Output, and the finished pixels are then
 * copied into the image. libpng reports failure by longjmp, which runs no destructors, so the
 * buffers belong to decode, which frees them on success and failure alike.
 */
#include "platform/imagedecode/ImageDecoder.h"

#include <png.h>

#include <bit>
#include <cstdlib>
#include <cstring>

namespace platform {

namespace {

// Ancillary chunks larger than this are not buffered.
constexpr png_alloc_size_t kMaxChunk = png_alloc_size_t(1) << 20;
// No single allocation inside libpng may exceed this: a chunk that declares
// more than the file holds would otherwise get a cleared buffer of its size.
constexpr png_alloc_size_t kMaxLibpngAllocation = png_alloc_size_t(4) << 20;

// A null result makes libpng fail the decode or drop an optional chunk, depending on what it was
// allocating for.
png_voidp boundedMalloc(png_structp, png_alloc_size_t n) {
    return n > kMaxLibpngAllocation ? nullptr : std::malloc(n);
}

void boundedFree(png_structp, png_voidp p) {
    std::free(p);
}

struct Source {
    const uint8_t* data;
    size_t size;
    size_t position;
};

// position never passes size, so the subtraction cannot wrap; a truncated file ends up in
// png_error and yields no picture.
void readFromMemory(png_structp png, png_bytep out, size_t n) {
    auto* src = static_cast<Source*>(png_get_io_ptr(png));
    if (n > src->size - src->position) png_error(png, "read past the end of the data");
    std::memcpy(out, src->data + src->position, n);
    src->position += n;
}

void silentWarning(png_structp, png_const_charp) {}
// libpng requires an error handler not to return; this one jumps back to the setjmp in decodeInto
// without printing anything.
void silentError(png_structp png, png_const_charp) {
    png_longjmp(png, 1);
}

// What one decode produced; kept outside the setjmp frame.
struct Output {
    uint32_t* pixels = nullptr;
    png_bytep* rows = nullptr;
    uint32_t width = 0;
    uint32_t height = 0;
};

// Plain C-style body: nothing with a destructor lives across setjmp.
bool decodeInto(Source* src, Output* out) {
    png_structp png = png_create_read_struct_2(PNG_LIBPNG_VER_STRING, nullptr, silentError,
                                               silentWarning, nullptr, boundedMalloc, boundedFree);
    if (png == nullptr) return false;
    png_infop info = png_create_info_struct(png);
    if (info == nullptr) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_set_read_fn(png, src, readFromMemory);
    png_set_user_limits(png, ImageDecoder::MAX_SIDE, ImageDecoder::MAX_SIDE);
    png_set_chunk_malloc_max(png, kMaxChunk);
    png_read_info(png, info);
    out->width = png_get_image_width(png, info);
    out->height = png_get_image_height(png, info);
    // The side limits alone would admit 16384 x 16384. The product is taken in 64 bits: 8192 x
    // 8192 is exactly the limit and passes.
    if (uint64_t(out->width) * out->height > uint64_t(ImageDecoder::MAX_PIXELS)) {
        png_error(png, "image too large");
    }
    // These transforms bring every colour type to 8-bit RGBA: palettes, low bit depths and
    // transparency keys are expanded, 16-bit samples scaled down and grey widened. The opaque
    // filler goes only to images without alpha.
    png_set_expand(png);
    png_set_scale_16(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    // Rows in memory as native 32-bit 0xAARRGGBB.
    if constexpr (std::endian::native == std::endian::little) {
        // Bytes 33 22 11 FF in memory then read as 0xFF112233.
        png_set_bgr(png);
    } else {
        png_set_swap_alpha(png);
    }
    // Has to precede png_read_update_info; it lets png_read_image merge the interlace passes into
    // full rows.
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    // The row pointers below assume four bytes per pixel, so another layout would overrun the
    // buffer.
    if (png_get_rowbytes(png, info) != size_t(out->width) * 4) png_error(png, "unexpected layout");
    out->pixels =
        static_cast<uint32_t*>(std::malloc(size_t(out->width) * out->height * sizeof(uint32_t)));
    out->rows = static_cast<png_bytep*>(std::malloc(out->height * sizeof(png_bytep)));
    if (out->pixels == nullptr || out->rows == nullptr) png_error(png, "out of memory");
    for (uint32_t y = 0; y < out->height; ++y) {
        out->rows[y] = reinterpret_cast<png_bytep>(out->pixels + size_t(y) * out->width);
    }
    png_read_image(png, out->rows);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

}  // namespace

std::shared_ptr<RasterImage> ImageDecoder::decode(std::span<const uint8_t> bytes) {
    Source src{bytes.data(), bytes.size(), 0};
    Output out;
    const bool ok = decodeInto(&src, &out);
    std::shared_ptr<RasterImage> picture;
    if (ok) {
        picture = std::make_shared<RasterImage>(int32_t(out.width), int32_t(out.height));
        std::memcpy(picture->pixels(), out.pixels, size_t(out.width) * out.height * 4);
    }
    std::free(out.pixels);
    std::free(out.rows);
    return picture;
}

}  // namespace platform
