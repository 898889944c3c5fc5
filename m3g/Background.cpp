/*
 * Clears the render target and, when there is an image with a non-empty crop, paints it scaled so
 * that the crop fits the viewport. apply checks the image, clears, then hands over to drawImage,
 * which works out tile positions in pixels from the viewport centre and draws the whole image at
 * each. Setters and animation tracks change the same fields, which take effect at the next apply.
 */
#include "m3g/Background.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "base/Errors.h"
#include "m3g/AnimationTrack.h"
#include "m3g/CompositingMode.h"
#include "m3g/Defs.h"
#include "m3g/Fog.h"
#include "m3g/GLApi.h"
#include "m3g/Image2D.h"
#include "m3g/Texture2D.h"
#include "m3g/Util.h"

namespace m3g {

namespace {

// Where the first tile along one axis starts, and how many are drawn.
struct Tiles {
    // The left edge for x, the top edge for y, with y pointing up.
    float start;
    int32_t count;
};

}  // namespace

std::shared_ptr<Object3D> Background::createClone() const {
    auto clone = std::make_shared<Background>();
    clone->copy(*this);
    clone->color = color;
    clone->image = image;
    clone->modeX = modeX;
    clone->modeY = modeY;
    clone->cropX = cropX;
    clone->cropY = cropY;
    clone->cropWidth = cropWidth;
    clone->cropHeight = cropHeight;
    clone->colorClearEnable = colorClearEnable;
    clone->depthClearEnable = depthClearEnable;
    return clone;
}

int32_t Background::doGetReferences(References* refs) const {
    // The base class counts its entries first, so the image takes the slot after them. With null
    // refs the image is only counted.
    const int32_t count = Object3D::doGetReferences(refs);
    if (!image) {
        return count;
    }
    if (refs != nullptr) {
        (*refs)[static_cast<size_t>(count)] = image;
    }
    return count + 1;
}

bool Background::isCompatible(const AnimationTrack& track) const {
    const int32_t p = track.getTargetProperty();
    return p == AnimationTrack::ALPHA || p == AnimationTrack::COLOR || p == AnimationTrack::CROP ||
           Object3D::isCompatible(track);
}

void Background::updateProperty(int32_t property, std::span<const float> value) {
    const auto packed = [&](size_t n) {
        if (value.empty()) {
            throw base::ArrayIndexOutOfBoundsException("0");
        }
        return static_cast<uint32_t>(Util::getIntColor(value.first(std::min(n, value.size()))));
    };
    const auto bits = static_cast<uint32_t>(color);
    switch (property) {
        case AnimationTrack::ALPHA:
            // ALPHA replaces the top byte and COLOR the lower 24 bits, so separate tracks can
            // drive them: 0x80112233 with COLOR bits FF0000 becomes 0x80FF0000.
            color = static_cast<int32_t>((bits & 0xFFFFFFu) | (packed(1) & 0xFF000000u));
            return;
        case AnimationTrack::COLOR:
            color = static_cast<int32_t>((bits & 0xFF000000u) | (packed(3) & 0xFFFFFFu));
            return;
        case AnimationTrack::CROP:
            break;
        default:
            Object3D::updateProperty(property, value);
            return;
    }
    int32_t* const fields[4] = {&cropX, &cropY, &cropWidth, &cropHeight};
    for (size_t i = 0; i < std::min<size_t>(4, value.size()); ++i) {
        // Two values move the crop, four also resize it. Sizes below zero become 0 here, where
        // setCrop would refuse them.
        const auto v = static_cast<int32_t>(std::lround(value[i]));
        *fields[i] = i >= 2 ? std::max(v, 0) : v;
    }
    if (value.size() != 2 && value.size() < 4) {
        throw base::ArrayIndexOutOfBoundsException(std::to_string(value.size()));
    }
}

void Background::apply(GLApi& gl, int32_t viewportWidth, int32_t viewportHeight,
                       int32_t targetFormat) {
    const bool drawn = image && cropWidth > 0 && cropHeight > 0;
    // Checked before any GL call, so a refused image leaves the GL state as it was.
    if (drawn && image->getFormat() != targetFormat) {
        throw base::IllegalArgumentException("background image format differs from the target");
    }
    // clear obeys the write masks, so they must be open before it.
    gl.depthMask(true);
    gl.colorMask(true, true, true, true);
    std::array<float, 4> c{};
    Util::getFloatColor(color, 1.0f, c);
    gl.clearColor(c[0], c[1], c[2], c[3]);
    const int32_t mask = (colorClearEnable ? GLApi::COLOR_BUFFER_BIT : 0) |
                         (depthClearEnable ? GLApi::DEPTH_BUFFER_BIT : 0);
    if (mask != 0) {
        gl.clear(mask);
    }
    if (drawn) {
        drawImage(gl, viewportWidth, viewportHeight);
    }
}

void Background::drawImage(GLApi& gl, int32_t w, int32_t h) {
    gl.matrixMode(GLApi::PROJECTION);
    gl.loadMatrixf(Defs::IDENTITY_MATRIX);
    gl.matrixMode(GLApi::MODELVIEW);
    gl.loadMatrixf(Defs::IDENTITY_MATRIX);
    const int32_t iw = image->getWidth();
    const int32_t ih = image->getHeight();
    // Viewport pixels per image pixel. The divisions rely on apply calling this only for a crop
    // above zero.
    const float sx = static_cast<float>(w) / static_cast<float>(cropWidth);
    const float sy = static_cast<float>(h) / static_cast<float>(cropHeight);
    const float tw = static_cast<float>(iw) * sx;
    const float th = static_cast<float>(ih) * sy;
    // The image's left edge: with w = 240, cropX = 30 and cropWidth = 120 it is -60 - 120 = -180,
    // so column 30, drawn 60 pixels further right, meets the viewport edge at -120.
    const int32_t x0 = (-w * cropX) / cropWidth - w / 2;
    const int32_t y0 = (h * cropY) / cropHeight + h / 2;
    Tiles xs{static_cast<float>(x0), 1};
    if (modeX == REPEAT) {
        // Moves a tile edge into (-tw, 0]. For x0 = -120, w = 240 and tw = 100, r is -20, four
        // tiles are drawn and the first starts at -220.
        float r = std::fmod(static_cast<float>(x0), tw);
        if (r > 0) {
            r -= tw;
        }
        xs.count = static_cast<int32_t>(static_cast<float>(w) / tw + 2.5f);
        xs.start = r - static_cast<float>(xs.count / 2) * tw;
    }
    Tiles ys{static_cast<float>(y0), 1};
    if (modeY == REPEAT) {
        // The same with y up: r lies in [0, th) and the tiles run downward from the top.
        float r = std::fmod(static_cast<float>(y0), th);
        if (r < 0) {
            r += th;
        }
        ys.count = static_cast<int32_t>(static_cast<float>(h) / th + 2.5f);
        ys.start = r + static_cast<float>(ys.count / 2) * th;
    }
    gl.pixelStorei(GLApi::UNPACK_ROW_LENGTH, iw);
    gl.pixelStorei(GLApi::UNPACK_SKIP_PIXELS, 0);
    gl.pixelStorei(GLApi::UNPACK_SKIP_ROWS, 0);
    // Fragments from drawPixels go through fog and texturing like any others, so state left from
    // earlier drawing would alter them.
    Fog::applyDefaults(gl);
    CompositingMode::applyDefaults(gl, true, true);
    for (int32_t unit = 0; unit < 2; ++unit) {
        gl.activeTexture(GLApi::TEXTURE0 + unit);
        Texture2D::applyDefaults(gl);
    }
    // The image neither tests against depth nor writes it. Both settings are still in force on
    // return.
    gl.depthFunc(GLApi::ALWAYS);
    gl.depthMask(false);
    // The negative factor draws rows downward from the raster position, which puts the first row
    // at the top.
    gl.pixelZoom(sx, -sy);
    const bool alpha = image->getFormat() == Image2D::RGBA;
    if (alpha) {
        gl.enable(GLApi::ALPHA_TEST);
    }
    const std::span<const uint8_t> pixels = image->getImage();
    const int32_t format = alpha ? GLApi::RGBA : GLApi::RGB;
    for (int32_t j = 0; j < ys.count; ++j) {
        for (int32_t i = 0; i < xs.count; ++i) {
            // A raster position set outside the view volume is invalid and draws nothing. The
            // centre is valid, and an empty bitmap may then move it anywhere, even left of the
            // viewport.
            gl.rasterPos4f(0, 0, 0, 1);
            gl.bitmap(0, 0, 0, 0, xs.start + static_cast<float>(i) * tw,
                      ys.start - static_cast<float>(j) * th, {});
            gl.drawPixels(iw, ih, format, GLApi::UNSIGNED_BYTE, pixels);
        }
    }
    gl.pixelStorei(GLApi::UNPACK_ROW_LENGTH, 0);
}

int32_t Background::getColor() const {
    return color;
}

int32_t Background::getCropHeight() const {
    return cropHeight;
}

int32_t Background::getCropWidth() const {
    return cropWidth;
}

int32_t Background::getCropX() const {
    return cropX;
}

int32_t Background::getCropY() const {
    return cropY;
}

std::shared_ptr<Image2D> Background::getImage() const {
    return image;
}

int32_t Background::getImageModeX() const {
    return modeX;
}

int32_t Background::getImageModeY() const {
    return modeY;
}

bool Background::isColorClearEnabled() const {
    return colorClearEnable;
}

bool Background::isDepthClearEnabled() const {
    return depthClearEnable;
}

void Background::setColor(int32_t argb) {
    color = argb;
}

void Background::setColorClearEnable(bool enable) {
    colorClearEnable = enable;
}

void Background::setCrop(int32_t x, int32_t y, int32_t width, int32_t height) {
    // A zero size is accepted and keeps apply from drawing the image.
    if (width < 0 || height < 0) {
        throw base::IllegalArgumentException("crop size is negative");
    }
    cropX = x;
    cropY = y;
    cropWidth = width;
    cropHeight = height;
}

void Background::setDepthClearEnable(bool enable) {
    depthClearEnable = enable;
}

void Background::setImage(const std::shared_ptr<Image2D>& img) {
    if (img && img->getFormat() != Image2D::RGB && img->getFormat() != Image2D::RGBA) {
        throw base::IllegalArgumentException("background image must be RGB or RGBA");
    }
    image = img;
    if (img) {
        // A new image resets the crop to its full size, so setCrop has to come after setImage.
        // Null leaves the crop alone.
        setCrop(0, 0, img->getWidth(), img->getHeight());
    }
}

void Background::setImageMode(int32_t x, int32_t y) {
    const auto valid = [](int32_t m) { return m == BORDER || m == REPEAT; };
    // Both modes are checked before either is stored, so a refusal changes nothing.
    if (!valid(x) || !valid(y)) {
        throw base::IllegalArgumentException("image mode refused");
    }
    modeX = x;
    modeY = y;
}

// Needs no Background object: clears colour to transparent black and depth as well, with the masks
// opened first as in apply.
void Background::applyDefaults(GLApi& gl) {
    gl.depthMask(true);
    gl.colorMask(true, true, true, true);
    gl.clearColor(0, 0, 0, 0);
    gl.clear(GLApi::COLOR_BUFFER_BIT | GLApi::DEPTH_BUFFER_BIT);
}

}  // namespace m3g
