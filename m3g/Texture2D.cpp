/*
 * Turns an image and its sampling settings into OpenGL texture state. The setters only check and
 * store values; apply later sends them to GL, creating the texture object on first use, then
 * binding it, loading the texture matrix and refreshing the pixel levels. The levels in
 * mipmapImages are rebuilt when the image object, its version or the number of levels in use
 * changes, and pixels are uploaded only then or for a new texture object. Clones share the image
 * and level bytes but get a texture object of their own.
 */
#include "m3g/Texture2D.h"

#include <algorithm>
#include <array>
#include <string>
#include <utility>

#include "base/Errors.h"
#include "m3g/AnimationTrack.h"
#include "m3g/GLApi.h"
#include "m3g/GLContext.h"
#include "m3g/Graphics3D.h"
#include "m3g/Image2D.h"
#include "m3g/Transform.h"
#include "m3g/Util.h"

namespace m3g {

namespace {

// The largest side the renderer reports as its texture limit.
constexpr int32_t MAX_TEXTURE_DIMENSION = 256;

// FUNC_REPLACE has no case of its own and arrives through the default; setBlending refuses values
// outside the FUNC constants.
int32_t envMode(int32_t blendFunc) {
    switch (blendFunc) {
        case Texture2D::FUNC_ADD:
            return GLApi::ADD;
        case Texture2D::FUNC_BLEND:
            return GLApi::BLEND;
        case Texture2D::FUNC_DECAL:
            return GLApi::DECAL;
        case Texture2D::FUNC_MODULATE:
            return GLApi::MODULATE;
        default:
            return GLApi::REPLACE;
    }
}

// (minification, magnification)
std::pair<int32_t, int32_t> filters(int32_t levelFilter, int32_t imageFilter) {
    const bool linear = imageFilter == Texture2D::FILTER_LINEAR;
    const int32_t mag = linear ? GLApi::LINEAR : GLApi::NEAREST;
    // OpenGL magnification never uses mipmaps, so the level filter affects minification alone. A
    // linear image filter with a nearest level filter gives LINEAR_MIPMAP_NEAREST and LINEAR; with
    // the base level, both become LINEAR and only level 0 is sampled.
    switch (levelFilter) {
        case Texture2D::FILTER_LINEAR:
            return {linear ? GLApi::LINEAR_MIPMAP_LINEAR : GLApi::NEAREST_MIPMAP_LINEAR, mag};
        case Texture2D::FILTER_NEAREST:
            return {linear ? GLApi::LINEAR_MIPMAP_NEAREST : GLApi::NEAREST_MIPMAP_NEAREST, mag};
        default:
            return {mag, mag};
    }
}

}  // namespace

Texture2D::Texture2D(const std::shared_ptr<Image2D>& img) {
    // Must come first: the lines below dereference img, and the halving of levels relies on sides
    // that are powers of two.
    checkImage(img);
    image = img;
    format = img->getFormat();
    // Length of the full chain down to 1 x 1, set by the longer side: 64 x 16 gives log2(64) + 1 =
    // 7 levels. apply uses it only with a mipmapping filter.
    levels = log2(std::max(img->getWidth(), img->getHeight())) + 1;
}

Texture2D::~Texture2D() {
    // Name 0 means apply has not created a texture object, so there is nothing to release.
    if (texObjName != 0) {
        GLContext::releaseTexture(texObjOrigin, texObjName);
    }
}

void Texture2D::checkImage(const std::shared_ptr<Image2D>& img) {
    if (!img) {
        throw base::NullPointerException("image is null");
    }
    checkDimension(img->getWidth());
    checkDimension(img->getHeight());
}

// texObjName stays 0 in the clone, so its first apply creates and fills a separate object. Copying
// the name would make both destructors release the same one.
std::shared_ptr<Object3D> Texture2D::createClone() const {
    std::shared_ptr<Texture2D> clone(new Texture2D(Uninitialized{}));
    checkImage(image);
    clone->copy(*this);
    clone->image = image;
    clone->levelFilter = levelFilter;
    clone->imageFilter = imageFilter;
    clone->wrapS = wrapS;
    clone->wrapT = wrapT;
    clone->format = format;
    clone->levels = levels;
    clone->blendFunc = blendFunc;
    clone->blendColor = blendColor;
    clone->newImage = newImage;
    clone->uploadedVersion = uploadedVersion;
    // Each clone gets its own level holders around the shared bytes; a level not yet built stays
    // null.
    for (const auto& level : mipmapImages) {
        clone->mipmapImages.push_back(level ? std::make_unique<TextureImage2D>(level->getPixels())
                                            : nullptr);
    }
    return clone;
}

int32_t Texture2D::doGetReferences(References* refs) const {
    // The image takes the slot after the base class's references. With null refs the method only
    // counts, and the result is the same.
    const int32_t count = Transformable::doGetReferences(refs);
    if (refs != nullptr) {
        (*refs)[static_cast<size_t>(count)] = image;
    }
    return count + 1;
}

bool Texture2D::isCompatible(const AnimationTrack& track) const {
    return track.getTargetProperty() == AnimationTrack::COLOR || Transformable::isCompatible(track);
}

void Texture2D::updateProperty(int32_t property, std::span<const float> value) {
    if (property == AnimationTrack::COLOR) {
        blendColor = Util::getIntColor(value);
    } else {
        Transformable::updateProperty(property, value);
    }
}

void Texture2D::apply(GLApi& gl) {
    if (!image) {
        gl.disable(GLApi::TEXTURE_2D);
        return;
    }
    bool upload = false;
    if (texObjName == 0) {
        texObjName = gl.genTexture();
        // The origin is recorded only when gl belongs to the current drawing context; otherwise it
        // keeps its default value.
        GLContext* const context = Graphics3D::getInstance().getDrawingContext();
        texObjOrigin = context && &context->api() == &gl ? context->textureOrigin()
                                                         : GLContext::TextureOrigin{};
        upload = true;
    }
    gl.bindTexture(GLApi::TEXTURE_2D, texObjName);

    getCompositeTransform(&compositeScratch);
    gl.matrixMode(GLApi::TEXTURE);
    // The stored matrix is already column-major, the order OpenGL loads, so no conversion is
    // needed. MODELVIEW is selected again afterwards so that later matrix calls do not change the
    // texture matrix.
    gl.loadMatrixf(*std::as_const(compositeScratch).getMatrix());
    gl.matrixMode(GLApi::MODELVIEW);

    gl.texEnvi(GLApi::TEXTURE_ENV, GLApi::TEXTURE_ENV_MODE, envMode(blendFunc));
    std::array<float, 4> color{};
    Util::getFloatColor(blendColor, 1.0f, color);
    gl.texEnvfv(GLApi::TEXTURE_ENV, GLApi::TEXTURE_ENV_COLOR, color);

    const size_t count = isMipmaped() ? static_cast<size_t>(levels) : 1;
    // Both flags take in newImage here because it is cleared before the upload loop reads them.
    upload = upload || newImage;
    bool rebuildChain = newImage;
    // The count differs on the first apply, after setImage cleared the chain, or when filtering
    // switched mipmapping on or off for a chain longer than one level.
    if (mipmapImages.size() != count) {
        mipmapImages.clear();
        mipmapImages.resize(count);
        rebuildChain = true;
    }
    // newImage is tested besides the version because a replacement image may carry the same
    // version number as the previous one.
    if (image->getVersion() != uploadedVersion || newImage || !mipmapImages[0]) {
        const auto pixels = image->getImage();
        // The pixels go into a new vector rather than over the old one, which clones may still be
        // using.
        setLevel(0, std::make_shared<const std::vector<uint8_t>>(pixels.begin(), pixels.end()));
        uploadedVersion = image->getVersion();
        rebuildChain = true;
    }
    // Needs level 0 in place, since every further level is derived from the one before it.
    if (count > 1 && rebuildChain) {
        generateMipmap();
    }
    newImage = false;

    // The texture object keeps its levels: only a new image, a changed one or
    // a new chain goes to GL again.
    const int32_t fmt = Image2D::getGLFormat(image->getFormat());
    for (size_t i = 0; (upload || rebuildChain) && i < count; ++i) {
        // Shifting gives the same sides as repeated newLength, as they are powers of two: an 8 x 2
        // image at i = 2 is 2 x 1, the height held at 1.
        const int32_t w = std::max(1, image->getWidth() >> i);
        const int32_t h = std::max(1, image->getHeight() >> i);
        gl.texImage2D(GLApi::TEXTURE_2D, static_cast<int32_t>(i), fmt, w, h, 0, fmt,
                      GLApi::UNSIGNED_BYTE, *mipmapImages[i]->getPixels());
    }
    // Wrapping and filters are sent on every apply, since their setters only change fields.
    gl.texParameteri(GLApi::TEXTURE_2D, GLApi::TEXTURE_WRAP_S,
                     wrapS == WRAP_CLAMP ? GLApi::CLAMP : GLApi::REPEAT);
    gl.texParameteri(GLApi::TEXTURE_2D, GLApi::TEXTURE_WRAP_T,
                     wrapT == WRAP_CLAMP ? GLApi::CLAMP : GLApi::REPEAT);
    const auto [min, mag] = filters(levelFilter, imageFilter);
    gl.texParameteri(GLApi::TEXTURE_2D, GLApi::TEXTURE_MIN_FILTER, min);
    gl.texParameteri(GLApi::TEXTURE_2D, GLApi::TEXTURE_MAG_FILTER, mag);
    gl.enable(GLApi::TEXTURE_2D);
}

// mipmapImages must already be sized past level; apply does that before any call.
void Texture2D::setLevel(size_t level, TextureImage2D::Pixels pixels) {
    if (mipmapImages[level]) {
        mipmapImages[level]->setImage(std::move(pixels));
    } else {
        mipmapImages[level] = std::make_unique<TextureImage2D>(std::move(pixels));
    }
}

void Texture2D::generateMipmap() {
    const int32_t c = Image2D::getNumComponents(image->getFormat());
    int32_t w = image->getWidth();
    int32_t h = image->getHeight();
    // w and h describe level k - 1 at the top of each pass and are halved only after level k is
    // made from it.
    for (size_t k = 1; k < mipmapImages.size(); ++k) {
        auto next = std::make_shared<const std::vector<uint8_t>>(
            generateAveragedBitmap(*mipmapImages[k - 1]->getPixels(), w, h, c));
        setLevel(k, std::move(next));
        w = newLength(w);
        h = newLength(h);
    }
}

std::vector<uint8_t> Texture2D::generateAveragedBitmap(std::span<const uint8_t> level, int32_t w,
                                                       int32_t h, int32_t c) {
    // Each output pixel averages a block of spanX x spanY input pixels, channel by channel. A 4 x
    // 1 level with values 10, 20, 30, 41 becomes 2 x 1 with 15 and 35, as integer division drops
    // the fraction.
    const int32_t nw = newLength(w);
    const int32_t nh = newLength(h);
    // A side of one pixel averages pairs along the other side only.
    const int32_t spanX = w > 1 ? 2 : 1;
    const int32_t spanY = h > 1 ? 2 : 1;
    std::vector<uint8_t> out(size_t(nw) * size_t(nh) * size_t(c));
    for (int32_t y = 0; y < nh; ++y) {
        for (int32_t x = 0; x < nw; ++x) {
            for (int32_t k = 0; k < c; ++k) {
                int32_t sum = 0;
                for (int32_t j = 0; j < spanY; ++j) {
                    for (int32_t i = 0; i < spanX; ++i) {
                        const size_t sx = size_t(x * spanX + i);
                        const size_t sy = size_t(y * spanY + j);
                        sum += level[(sy * size_t(w) + sx) * size_t(c) + size_t(k)];
                    }
                }
                out[(size_t(y) * size_t(nw) + size_t(x)) * size_t(c) + size_t(k)] =
                    static_cast<uint8_t>(sum / (spanX * spanY));
            }
        }
    }
    return out;
}

int32_t Texture2D::newLength(int32_t length) {
    // A side already at 1 stays there while the other one goes on shrinking.
    return std::max(1, length / 2);
}

int32_t Texture2D::getBlendColor() const {
    return blendColor;
}

int32_t Texture2D::getBlending() const {
    return blendFunc;
}

std::shared_ptr<Image2D> Texture2D::getImage() const {
    return image;
}

int32_t Texture2D::getWrappingS() const {
    return wrapS;
}

int32_t Texture2D::getWrappingT() const {
    return wrapT;
}

bool Texture2D::isMipmaped() const {
    return levelFilter != FILTER_BASE_LEVEL;
}

void Texture2D::setBlendColor(int32_t rgb) {
    blendColor = static_cast<int32_t>(static_cast<uint32_t>(rgb) & 0x00FFFFFFu);
}

void Texture2D::setBlending(int32_t func) {
    if (func < FUNC_ADD || func > FUNC_REPLACE) {
        throw base::IllegalArgumentException("texture blending " + std::to_string(func));
    }
    blendFunc = func;
}

void Texture2D::setFiltering(int32_t level, int32_t img) {
    // The range test works because the three filter constants are consecutive. FILTER_BASE_LEVEL
    // is valid for levels only, and a refused pair leaves both fields unchanged.
    if (level < FILTER_BASE_LEVEL || level > FILTER_NEAREST ||
        (img != FILTER_LINEAR && img != FILTER_NEAREST)) {
        throw base::IllegalArgumentException("texture filters " + std::to_string(level) + ", " +
                                             std::to_string(img));
    }
    levelFilter = level;
    imageFilter = img;
}

void Texture2D::setImage(const std::shared_ptr<Image2D>& img) {
    checkImage(img);
    // Setting the same image again costs nothing; changes to its pixels are noticed in apply
    // through the version.
    if (img == image) {
        return;
    }
    const int32_t newLevels = log2(std::max(img->getWidth(), img->getHeight())) + 1;
    // With an equal level count the holders are kept and apply replaces their bytes.
    if (newLevels != levels) {
        mipmapImages.clear();
    }
    levels = newLevels;
    image = img;
    format = img->getFormat();
    newImage = true;
}

void Texture2D::setWrapping(int32_t s, int32_t t) {
    const auto valid = [](int32_t w) { return w == WRAP_CLAMP || w == WRAP_REPEAT; };
    // Both values are checked before either is stored, so a refused call changes nothing.
    if (!valid(s) || !valid(t)) {
        throw base::IllegalArgumentException("texture wrapping " + std::to_string(s) + ", " +
                                             std::to_string(t));
    }
    wrapS = s;
    wrapT = t;
}

void Texture2D::applyDefaults(GLApi& gl) {
    gl.disable(GLApi::TEXTURE_2D);
}

void Texture2D::checkDimension(int32_t d) {
    int32_t p = 1;
    // Finds the first power of two not below d. For 48, p stops at 64 and the side is refused; for
    // 64 it matches. The bound on p ends the loop at 512, so a huge d cannot overflow it.
    while (p < d && p <= MAX_TEXTURE_DIMENSION) {
        p *= 2;
    }
    if (d < 1 || d > MAX_TEXTURE_DIMENSION || p != d) {
        throw base::IllegalArgumentException("texture side " + std::to_string(d));
    }
}

// Counts the shifts needed to reach 1: 256 gives 8 and 1 gives 0.
int32_t Texture2D::log2(int32_t v) {
    int32_t n = 0;
    while (v > 1) {
        v >>= 1;
        ++n;
    }
    return n;
}

}  // namespace m3g
