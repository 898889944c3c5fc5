/*
 * Builds GL textures from rasters, image files and bare sizes. A request by name alone looks in
 * the loader's table first; on a miss the file is decoded and takes the same path as a raster:
 * sizes checked, name generated and bound, pixels padded to power-of-two storage, then uploaded.
 * Failures surface as exceptions, and a texture already created is then let go with its shared
 * pointer. A newly made texture is left bound.
 */
#include "emulator/core/TextureLoader.h"

#include <fstream>
#include <iterator>
#include <vector>

#include "base/Errors.h"
#include "emulator/core/Texture.h"
#include "platform/gl/GLCalls.h"
#include "platform/imagedecode/ImageDecoder.h"

namespace core {

namespace gl = platform::gl;

// Doubles from 2 until n fits, so 100 gives 128 and 128 stays 128.
int32_t TextureLoader::get2Fold(int32_t n) {
    int32_t size = 2;
    while (size < n) {
        // Tested before the shift, as doubling 2^30 would overflow int32_t; the throw is reached
        // for n above 2^30.
        if (size > (INT32_MAX >> 1)) {
            throw base::IllegalArgumentException("texture size " + std::to_string(n) +
                                                 " has no power of two");
        }
        size <<= 1;
    }
    return size;
}

std::shared_ptr<Texture> TextureLoader::createTextureID(int32_t target) {
    const uint32_t name = gl::genTexture();
    if (name == 0) throw base::IllegalStateException("no texture name: " + gl::takeError());
    return std::make_shared<Texture>(target, static_cast<int32_t>(name));
}

std::shared_ptr<Texture> TextureLoader::getTexture(int32_t width, int32_t height) {
    return getTexture(width, height, gl::FORMAT_RGBA, gl::FILTER_NEAREST, gl::FILTER_NEAREST);
}

// The third argument is not used, and no storage is allocated: texWidth and texHeight stay 0, and
// so do the ratios, until the caller sets them.
std::shared_ptr<Texture> TextureLoader::getTexture(int32_t width, int32_t height, int32_t,
                                                   int32_t minFilter, int32_t magFilter) {
    auto texture = createTextureID(gl::TEXTURE_2D);
    texture->bind();
    texture->setWidth(width);
    texture->setHeight(height);
    gl::textureParameters(gl::TEXTURE_2D, minFilter, magFilter);
    return texture;
}

std::shared_ptr<Texture> TextureLoader::getTexture(const platform::RasterImage& img) {
    return getTexture(img, gl::TEXTURE_2D, gl::FORMAT_RGBA, gl::FILTER_NEAREST, gl::FILTER_NEAREST);
}

std::shared_ptr<Texture> TextureLoader::getTexture(const platform::RasterImage& img, int32_t target,
                                                   int32_t internalFormat, int32_t minFilter,
                                                   int32_t magFilter) {
    // Sizes are checked before anything is made or allocated.
    const int32_t texWidth = get2Fold(img.width());
    const int32_t texHeight = get2Fold(img.height());
    const int32_t limit = gl::maxTextureSize();
    // The limit applies to the rounded sizes: a width of 4097 counts as 8192.
    if (texWidth > limit || texHeight > limit) {
        throw base::IllegalArgumentException(
            "texture of " + std::to_string(texWidth) + "x" + std::to_string(texHeight) +
            " passes the OpenGL limit of " + std::to_string(limit));
    }
    auto texture = createTextureID(target);
    texture->bind();
    texture->setWidth(img.width());
    texture->setHeight(img.height());
    const bool alpha = !img.isOpaque();
    // A picture that is not marked opaque is scanned pixel by pixel; if every alpha is 255 the
    // texture counts as opaque, though it is still uploaded as RGBA.
    texture->opaque = !alpha || allOpaque(img);
    // Also sets texWidth and texHeight, which the upload below reads.
    const std::vector<uint8_t> data = convertImageData(img, *texture, alpha);
    if (target == gl::TEXTURE_2D) gl::textureParameters(target, minFilter, magFilter);
    // Takes an error left by earlier calls, so that the check after the upload does not blame it
    // on this one.
    gl::takeError();
    gl::texImage2D(target, internalFormat, texture->texWidth, texture->texHeight,
                   alpha ? gl::PixelFormat::RGBA : gl::PixelFormat::RGB, data.data());
    const std::string error = gl::takeError();
    if (!error.empty()) throw base::IllegalStateException("texture upload: " + error);
    ++s_uploads;
    return texture;
}

bool TextureLoader::allOpaque(const platform::RasterImage& img) {
    for (int32_t y = 0; y < img.height(); ++y) {
        const uint32_t* row = img.row(y);
        for (int32_t x = 0; x < img.width(); ++x) {
            if ((row[x] >> 24) != 0xFF) return false;
        }
    }
    return true;
}

std::vector<uint8_t> TextureLoader::convertImageData(const platform::RasterImage& img,
                                                     Texture& texture, bool alpha) {
    texture.setTextureWidth(get2Fold(img.width()));
    texture.setTextureHeight(get2Fold(img.height()));
    const size_t channels = alpha ? 4 : 3;
    const size_t rowBytes = static_cast<size_t>(texture.texWidth) * channels;
    // Zero-filled, so the area right of and below the picture is 0. An opaque 100 x 50 picture
    // gets 128 x 64 storage with 384-byte rows, 24576 bytes in all.
    std::vector<uint8_t> data(rowBytes * static_cast<size_t>(texture.texHeight), 0);
    for (int32_t y = 0; y < img.height(); ++y) {
        const uint32_t* row = img.row(y);
        uint8_t* out = data.data() + static_cast<size_t>(y) * rowBytes;
        for (int32_t x = 0; x < img.width(); ++x) {
            const uint32_t p = row[x];
            *out++ = static_cast<uint8_t>(p >> 16);
            *out++ = static_cast<uint8_t>(p >> 8);
            *out++ = static_cast<uint8_t>(p);
            if (alpha) *out++ = static_cast<uint8_t>(p >> 24);
        }
    }
    return data;
}

std::shared_ptr<Texture> TextureLoader::getTexture(const std::string& name) {
    auto found = table.find(name);
    if (found != table.end()) return found->second;
    auto texture =
        getTexture(name, gl::TEXTURE_2D, gl::FORMAT_RGBA, gl::FILTER_NEAREST, gl::FILTER_NEAREST);
    // Entered only after a successful load, so a failed name is tried again next time. The table's
    // pointer keeps the texture alive as long as the loader.
    table.emplace(name, texture);
    return texture;
}

std::shared_ptr<Texture> TextureLoader::getTexture(const std::string& name, int32_t target,
                                                   int32_t internalFormat, int32_t minFilter,
                                                   int32_t magFilter) {
    // loadImage throws rather than returning null, and the picture lives until the upload is done.
    return getTexture(*loadImage(name), target, internalFormat, minFilter, magFilter);
}

std::shared_ptr<platform::RasterImage> TextureLoader::loadImage(const std::string& name) {
    const std::string path = "res/" + name;
    std::ifstream file(path, std::ios::binary);
    if (!file) throw base::IOException("cannot read " + path);
    // The extra parentheses keep this from being parsed as a function declaration.
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)),
                                     std::istreambuf_iterator<char>());
    auto picture = platform::ImageDecoder::decode(bytes);
    if (!picture) throw base::IOException("no picture in " + path);
    return picture;
}

}  // namespace core
