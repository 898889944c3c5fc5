#pragma once

#include <png.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace testsupport {

// libpng's own reading of a PNG file as rows of 0xAARRGGBB, through its
// high-level interface (expand, 16-bit scaled to 8, grey to RGB, no gamma):
// the reference the project's decoders are compared with.
struct ReferencePicture {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint32_t> argb;
};

inline void quietWarning(png_structp, png_const_charp) {}
inline void quietError(png_structp png, png_const_charp) {
    png_longjmp(png, 1);
}
// Refuses the giant buffers that chunks declaring more than the file holds ask for.
inline png_voidp boundedMalloc(png_structp, png_alloc_size_t n) {
    return n > (png_alloc_size_t(64) << 20) ? nullptr : std::malloc(n);
}
inline void boundedFree(png_structp, png_voidp p) {
    std::free(p);
}

inline std::optional<ReferencePicture> libpngDecode(const std::string& path) {
    FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return std::nullopt;
    png_structp png = png_create_read_struct_2(PNG_LIBPNG_VER_STRING, nullptr, quietError,
                                               quietWarning, nullptr, boundedMalloc, boundedFree);
    png_infop info = png_create_info_struct(png);
    // Filled only after the last libpng call that may fail.
    static thread_local ReferencePicture result;
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        std::fclose(file);
        return std::nullopt;
    }
    png_init_io(png, file);
    png_read_png(png, info,
                 PNG_TRANSFORM_EXPAND | PNG_TRANSFORM_SCALE_16 | PNG_TRANSFORM_GRAY_TO_RGB,
                 nullptr);
    const uint32_t w = png_get_image_width(png, info), h = png_get_image_height(png, info);
    const int channels = png_get_channels(png, info);
    png_bytepp rows = png_get_rows(png, info);
    result.width = int32_t(w);
    result.height = int32_t(h);
    result.argb.assign(size_t(w) * h, 0);
    for (uint32_t y = 0; y < h; ++y) {
        for (uint32_t x = 0; x < w; ++x) {
            const png_bytep p = rows[y] + x * channels;
            const uint32_t a = channels == 4 ? p[3] : 255;
            result.argb[y * w + x] =
                (a << 24) | (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2];
        }
    }
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(file);
    return result;
}

}  // namespace testsupport
