/*
 * Checks a rendered raster pixel by pixel against a PNG baseline kept in the source tree.
 * matchesGolden decodes the baseline with libpngDecode and compares exact 0xAARRGGBB values,
 * without tolerance. writeGoldenPng serves both outcomes that leave a file behind: a first
 * baseline and the picture of a failed comparison.
 */
#pragma once

#include <gtest/gtest.h>
#include <png.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "platform/raster/RasterImage.h"
#include "tests/support/LibpngReference.h"

namespace testsupport {

// Where whole-picture baselines live; regenerated only on purpose (delete
// the file, run the test, look at the new picture, commit it).
inline std::filesystem::path goldenDirectory() {
    return std::filesystem::path(ZAVROSK_SOURCE_DIR) / "tests" / "golden";
}

// Writes the raster as an 8-bit RGBA PNG; false when the file cannot be made.
inline bool writeGoldenPng(const platform::RasterImage& image, const std::filesystem::path& path) {
    // The picture is built under a temporary name and renamed only once complete, so a failed
    // write does not leave a broken file at path or spoil the one already there.
    const std::filesystem::path partial = path.string() + ".partial";
    FILE* file = std::fopen(partial.c_str(), "wb");
    if (file == nullptr) return false;
    png_structp png =
        png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, quietError, quietWarning);
    png_infop info = png_create_info_struct(png);
    // Constructed before setjmp, so that a jump back from libpng stays within the vector's
    // lifetime and its memory is still freed on return.
    std::vector<png_byte> row(size_t(image.width()) * 4);
    // quietError jumps back here from a failing libpng call below, which makes this branch the
    // single cleanup path for them: the structs, the open file and the partial file.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        std::filesystem::remove(partial);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, png_uint_32(image.width()), png_uint_32(image.height()), 8,
                 PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int32_t y = 0; y < image.height(); ++y) {
        for (int32_t x = 0; x < image.width(); ++x) {
            const uint32_t p = image.pixel(x, y);
            png_byte* out = &row[size_t(x) * 4];
            // PNG wants the bytes as R, G, B, A while the raster packs alpha on top: 0x80FF4020 is
            // written as FF 40 20 80.
            out[0] = png_byte(p >> 16);
            out[1] = png_byte(p >> 8);
            out[2] = png_byte(p);
            out[3] = png_byte(p >> 24);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    // fclose flushes what is still buffered, so a full disk may show up only here; the rename
    // depends on its result.
    const bool closed = std::fclose(file) == 0;
    std::error_code error;
    if (closed) std::filesystem::rename(partial, path, error);
    return closed && !error;
}

// Compares a whole picture with <directory>/<name>.png. A missing baseline is
// written from the picture and the check fails saying so; a mismatch writes
// <name>.actual.png beside the baseline and names the first differing pixel
// and how many differ. A match removes a stale .actual.png.
inline testing::AssertionResult matchesGolden(
    const platform::RasterImage& image, const std::string& name,
    const std::filesystem::path& directory = goldenDirectory()) {
    const std::filesystem::path baseline = directory / (name + ".png");
    const std::filesystem::path actual = directory / (name + ".actual.png");
    const auto expected = libpngDecode(baseline.string());
    if (!expected) {
        // libpngDecode returns nothing for a missing file and for a damaged one alike. Only the
        // missing one may be filled in from the current picture; a damaged baseline is reported
        // and left as it is.
        if (std::filesystem::exists(baseline)) {
            return testing::AssertionFailure() << "unreadable baseline " << baseline;
        }
        std::filesystem::create_directories(directory);
        if (!writeGoldenPng(image, baseline)) {
            return testing::AssertionFailure()
                   << "no baseline " << baseline << " and it could not be written";
        }
        return testing::AssertionFailure() << "no baseline " << baseline
                                           << ": wrote the current picture there; check it and "
                                              "commit it";
    }
    std::ostringstream difference;
    // Sizes must agree before pixels are compared, because the loop below indexes the baseline
    // with the picture's own width and height.
    if (expected->width != image.width() || expected->height != image.height()) {
        difference << "size " << image.width() << "x" << image.height() << ", baseline "
                   << expected->width << "x" << expected->height;
    } else {
        int64_t count = 0;
        for (int32_t y = 0; y < image.height(); ++y) {
            for (int32_t x = 0; x < image.width(); ++x) {
                const uint32_t want = expected->argb[size_t(y) * size_t(image.width()) + size_t(x)];
                const uint32_t got = image.pixel(x, y);
                if (want == got) continue;
                // The old value of count is tested, so only the first mismatch in row order is
                // described while the later ones are just counted.
                if (count++ == 0) {
                    difference << "first difference at (" << x << ", " << y << "): 0x" << std::hex
                               << got << ", baseline 0x" << want << std::dec;
                }
            }
        }
        if (count == 0) {
            std::filesystem::remove(actual);
            return testing::AssertionSuccess();
        }
        difference << "; " << count << " pixel(s) differ";
    }
    const bool written = writeGoldenPng(image, actual);
    return testing::AssertionFailure()
           << name << " differs from " << baseline << ": " << difference.str() << "; "
           << (written ? "the picture is in " + actual.string() : "could not write the picture");
}

}  // namespace testsupport
