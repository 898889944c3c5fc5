/*
 * Checks that pixel transfers are refused with an exception when the caller's buffer is too small
 * for what GL would touch. Each upload case sets the unpack state through pixelStorei() and then
 * tries the same bytes with both drawPixels() and texImage2D().
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "base/Errors.h"
#include "platform/gl/GLApi.h"
#include "platform/gl/OpenGLApi.h"

namespace {

using platform::gl::GLApi;

// Uploads too short for what GL would read under the unpack settings are
// refused before GL sees them, so these run without a current context.
TEST(OpenGLApiTest, ShortPixelUploadsAreRefused) {
    struct Case {
        const char* name;
        int32_t width;
        int32_t height;
        int32_t format;
        int32_t rowLength;
        int32_t skipPixels;
        int32_t skipRows;
        int32_t alignment;
        size_t bytes;
    };
    // The first four buffers are one byte short. Plain RGB needs 4 * 4 * 3 = 48; a row length of 8
    // RGBA pixels needs 32 for the first row and 8 for the last, 40. The unknown format has bytes
    // to spare, so it is refused for the format itself.
    const Case cases[] = {
        {"rgb one byte short", 4, 4, GLApi::RGB, 0, 0, 0, 1, 47},
        {"rows padded to 4", 3, 2, GLApi::RGB, 0, 0, 0, 4, 20},  // needs 12 + 9 = 21
        {"row length wider than the draw", 2, 2, GLApi::RGBA, 8, 0, 0, 1, 39},
        {"skipped rows and pixels", 2, 2, GLApi::ALPHA, 4, 1, 1, 1, 10},  // needs 4 + 4 + 3 = 11
        {"unknown format", 1, 1, 0x1234, 0, 0, 0, 1, 64},
    };
    platform::gl::OpenGLApi gl;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Unpack settings persist in the shared object, so all four are set for each case to
        // replace the previous ones.
        gl.pixelStorei(GLApi::UNPACK_ROW_LENGTH, c.rowLength);
        gl.pixelStorei(GLApi::UNPACK_SKIP_PIXELS, c.skipPixels);
        gl.pixelStorei(GLApi::UNPACK_SKIP_ROWS, c.skipRows);
        gl.pixelStorei(GLApi::UNPACK_ALIGNMENT, c.alignment);
        const std::vector<uint8_t> pixels(c.bytes);
        EXPECT_THROW(gl.drawPixels(c.width, c.height, c.format, GLApi::UNSIGNED_BYTE, pixels),
                     base::IllegalArgumentException);
        EXPECT_THROW(gl.texImage2D(GLApi::TEXTURE_2D, 0, c.format, c.width, c.height, 0, c.format,
                                   GLApi::UNSIGNED_BYTE, pixels),
                     base::IllegalArgumentException);
    }
    const std::vector<uint8_t> bits(8);
    EXPECT_THROW(gl.bitmap(8, 8, 0, 0, 0, 0, bits), base::IllegalArgumentException);
    // At four bytes a pixel, a 2 by 2 area fills 16 bytes.
    std::vector<uint8_t> out(15);
    EXPECT_THROW(gl.readPixels(0, 0, 2, 2, out), base::IllegalArgumentException);
}

}  // namespace
