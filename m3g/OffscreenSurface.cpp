/*
 * Lets a 2D image be drawn into through a GL framebuffer. drawInto picks the target and its size,
 * open builds the framebuffer and paints the target's pixels into it, copyToTarget reads the
 * result back, and close deletes the GL objects. They have to run in that order, with copyToTarget
 * while the framebuffer is still bound. Both directions go through pixels, which holds RGBA bytes
 * with the bottom row first, while the targets keep their top row first.
 */
#include "m3g/OffscreenSurface.h"

#include <algorithm>

#include "base/Errors.h"
#include "m3g/Defs.h"
#include "m3g/Image2D.h"
#include "platform/raster/RasterImage.h"

namespace m3g {

void OffscreenSurface::drawInto(Image2D& target) {
    // Dropping the old target first keeps at most one of image and raster set; the copying code
    // tells the two kinds apart by image alone.
    forgetTarget();
    // Only a plain pointer is kept, so the image must stay alive until the target is forgotten or
    // replaced. A raster is held by shared ownership instead.
    image = &target;
    width = target.getWidth();
    height = target.getHeight();
}

void OffscreenSurface::drawInto(std::shared_ptr<platform::RasterImage> target) {
    forgetTarget();
    raster = std::move(target);
    width = raster->width();
    height = raster->height();
}

void OffscreenSurface::forgetTarget() {
    image = nullptr;
    raster.reset();
}

int32_t OffscreenSurface::getWidth() const {
    return width;
}

int32_t OffscreenSurface::getHeight() const {
    return height;
}

void OffscreenSurface::open(GLApi& gl) {
    // Each name goes into its field as soon as it is made, so close can delete whatever exists
    // even if a later step fails.
    framebuffer = gl.genFramebuffer();
    gl.bindFramebuffer(GLApi::FRAMEBUFFER, framebuffer);
    colorBuffer = gl.genRenderbuffer();
    gl.bindRenderbuffer(GLApi::RENDERBUFFER, colorBuffer);
    gl.renderbufferStorage(GLApi::RENDERBUFFER, GLApi::RGBA8, width, height);
    gl.framebufferRenderbuffer(GLApi::FRAMEBUFFER, GLApi::COLOR_ATTACHMENT0, GLApi::RENDERBUFFER,
                               colorBuffer);
    depthBuffer = gl.genRenderbuffer();
    gl.bindRenderbuffer(GLApi::RENDERBUFFER, depthBuffer);
    gl.renderbufferStorage(GLApi::RENDERBUFFER, GLApi::DEPTH_COMPONENT24, width, height);
    gl.framebufferRenderbuffer(GLApi::FRAMEBUFFER, GLApi::DEPTH_ATTACHMENT, GLApi::RENDERBUFFER,
                               depthBuffer);
    gl.bindRenderbuffer(GLApi::RENDERBUFFER, 0);
    if (gl.checkFramebufferStatus(GLApi::FRAMEBUFFER) != GLApi::FRAMEBUFFER_COMPLETE) {
        throw base::IllegalStateException("no off-screen surface for the target");
    }

    fillFromTarget();
    // These tests and blending could drop or alter the copied pixels. They stay off afterwards,
    // and the viewport and matrices set below stay in force too.
    gl.disable(GLApi::SCISSOR_TEST);
    gl.disable(GLApi::BLEND);
    gl.disable(GLApi::ALPHA_TEST);
    gl.disable(GLApi::DEPTH_TEST);
    gl.viewport(0, 0, width, height);
    gl.matrixMode(GLApi::PROJECTION);
    gl.loadMatrixf(Defs::IDENTITY_MATRIX);
    gl.matrixMode(GLApi::MODELVIEW);
    gl.loadMatrixf(Defs::IDENTITY_MATRIX);
    gl.pixelStorei(GLApi::UNPACK_ALIGNMENT, 1);
    gl.pixelZoom(1, 1);
    // With identity matrices, (-1, -1) is the lower left corner of the viewport, so the first row
    // of pixels lands at the bottom.
    gl.rasterPos4f(-1, -1, 0, 1);
    gl.drawPixels(width, height, GLApi::RGBA, GLApi::UNSIGNED_BYTE, pixels);
}

void OffscreenSurface::fillFromTarget() {
    const auto w = static_cast<size_t>(width);
    const auto h = static_cast<size_t>(height);
    pixels.assign(w * h * 4, 0);
    if (image) {
        const auto src = image->getImage();
        const size_t c = static_cast<size_t>(image->getNumComponents());
        for (size_t y = 0; y < h; ++y) {
            for (size_t x = 0; x < w; ++x) {
                const uint8_t* p = src.data() + (y * w + x) * c;
                // Turns the rows over: with h = 4, source row 0 goes to row 3.
                uint8_t* q = pixels.data() + ((h - 1 - y) * w + x) * 4;
                q[0] = p[0];
                q[1] = p[1];
                q[2] = p[2];
                // An image without an alpha component counts as opaque.
                q[3] = c == 4 ? p[3] : 255;
            }
        }
        return;
    }
    for (size_t y = 0; y < h; ++y) {
        const uint32_t* row = raster->pixels() + y * w;
        uint8_t* q = pixels.data() + (h - 1 - y) * w * 4;
        for (size_t x = 0; x < w; ++x, q += 4) {
            // Splits a packed pixel into bytes in RGBA order: 0x80112233 becomes 11 22 33 80.
            q[0] = static_cast<uint8_t>(row[x] >> 16);
            q[1] = static_cast<uint8_t>(row[x] >> 8);
            q[2] = static_cast<uint8_t>(row[x]);
            q[3] = static_cast<uint8_t>(row[x] >> 24);
        }
    }
}

void OffscreenSurface::copyToTarget(GLApi& gl, int32_t clipX, int32_t clipY, int32_t clipWidth,
                                    int32_t clipHeight) {
    const auto w = static_cast<size_t>(width);
    const auto h = static_cast<size_t>(height);
    pixels.resize(w * h * 4);
    gl.finish();
    gl.readPixels(0, 0, width, height, pixels);
    if (image) {
        const size_t c = static_cast<size_t>(image->getNumComponents());
        std::vector<uint8_t> bytes(w * h * c);
        for (size_t y = 0; y < h; ++y) {
            for (size_t x = 0; x < w; ++x) {
                const uint8_t* p = pixels.data() + ((h - 1 - y) * w + x) * 4;
                // Copies the first c bytes of each pixel, so a three-component image drops the
                // alpha read back. The clip plays no part for an Image2D.
                std::copy(p, p + c, bytes.data() + (y * w + x) * c);
            }
        }
        image->set(0, 0, width, height, bytes);
        return;
    }
    // Only the clip is the renderer's to change.
    const int32_t x0 = std::max(clipX, 0);
    const int32_t y0 = std::max(clipY, 0);
    // Trims the clip to the surface: clipX = -5 and clipWidth = 20 on a width of 10 give columns 0
    // to 9. A clip wholly outside leaves the loops nothing to do.
    const int32_t x1 = std::min(clipX + clipWidth, width);
    const int32_t y1 = std::min(clipY + clipHeight, height);
    for (int32_t y = y0; y < y1; ++y) {
        uint32_t* row = raster->pixels() + static_cast<size_t>(y) * w;
        // The same row flip as when filling, now from bottom-first back to top-first.
        const uint8_t* p = pixels.data() + (h - 1 - static_cast<size_t>(y)) * w * 4;
        for (int32_t x = x0; x < x1; ++x) {
            const uint8_t* q = p + static_cast<size_t>(x) * 4;
            // Mutable images are opaque.
            row[x] = 0xFF000000u | uint32_t{q[0]} << 16 | uint32_t{q[1]} << 8 | q[2];
        }
    }
}

void OffscreenSurface::close(GLApi& gl) {
    gl.bindFramebuffer(GLApi::FRAMEBUFFER, 0);
    if (depthBuffer != 0) {
        gl.deleteRenderbuffer(depthBuffer);
    }
    if (colorBuffer != 0) {
        gl.deleteRenderbuffer(colorBuffer);
    }
    if (framebuffer != 0) {
        gl.deleteFramebuffer(framebuffer);
    }
    // Zero marks a name as not held, so closing again deletes nothing twice.
    framebuffer = colorBuffer = depthBuffer = 0;
}

}  // namespace m3g
