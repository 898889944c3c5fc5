/*
 * Builds pictures from encoded bytes, archive resources, raw ARGB pixels or a plain fill, and
 * reads their pixels back. Encoded input goes through decode, and the result becomes `image`;
 * pictures made for drawing have only `buffImage` and a Graphics bound to it. When the OpenGL path
 * is enabled and initialized, the factories for decoded pictures also attach a texture. Bad ranges
 * and sizes throw, while bytes that cannot be decoded give a null Image.
 */
#include "emulator/profile/lcdui/Image.h"

#include <cstring>

#include "base/Errors.h"
#include "base/Text.h"
#include "emulator/core/ByteArray.h"
#include "emulator/core/DebugOutput.h"
#include "emulator/core/GLMaster.h"
#include "emulator/core/HostState.h"
#include "emulator/core/PNGReader.h"
#include "emulator/profile/lcdui/Font.h"
#include "emulator/profile/lcdui/Graphics.h"
#include "platform/archive/Archive.h"
#include "platform/imagedecode/ImageDecoder.h"
#include "platform/raster/RasterGraphics.h"

namespace lcdui {

namespace {

void imageIsNull() {
    core::DebugOutput::println("--- Image is null!!!");
}

std::string sizeText(int32_t width, int32_t height) {
    return std::to_string(width) + "x" + std::to_string(height);
}

// The private copy of length bytes of data from offset.
std::vector<int8_t> copyRange(const std::vector<int8_t>& data, int32_t offset, int32_t length) {
    // The sum is taken in 64 bits, so an offset near the int32 maximum cannot wrap and pass the
    // test. Offset 4 with length 8 needs at least 12 bytes; length 0 is accepted and gives an
    // empty copy.
    if (offset < 0 || length < 0 || int64_t(offset) + length > int64_t(data.size())) {
        throw base::ArrayIndexOutOfBoundsException("image data range outside the array");
    }
    return {data.begin() + offset, data.begin() + offset + length};
}

}  // namespace

void Image::announce() {
    core::DebugOutput::announceClassOpen("javax.microedition.lcdui.Image");
}

Image::Image() {
    announce();
}
Image::~Image() = default;

// An image with its own surface returns the same Graphics each time, handed a fresh raster context
// over `buffImage`; clip and translation live in that context. Other images, decoded ones
// included, give the host's off-screen Graphics.
std::shared_ptr<Graphics> Image::getGraphics() {
    if (graphics && buffImage) {
        graphics->setGraphics(std::make_shared<platform::RasterGraphics>(buffImage));
        return graphics;
    }
    return core::HostState::doubleBufferGfx;
}

// The decoded picture decides the size when there is one, then the drawing surface; an image with
// neither measures 0.
int32_t Image::getHeight() {
    if (image) return image->height();
    return buffImage ? buffImage->height() : 0;
}

int32_t Image::getWidth() {
    if (image) return image->width();
    return buffImage ? buffImage->width() : 0;
}

bool Image::isMutable() {
    core::DebugOutput::println("Image.isMutable() TBD!!!");
    return false;
}

void Image::getRGB(std::vector<int32_t>& rgbData, int32_t offset, int32_t scanlength, int32_t x,
                   int32_t y, int32_t width, int32_t height) {
    core::DebugOutput::println("Image.getRGB");
    // The decoded picture is itself an ARGB raster, so it is read like the copy.
    const auto& picture = buffImage ? buffImage : image;
    // An empty region returns before the range checks, so its coordinates are not examined.
    if (!picture || width <= 0 || height <= 0) return;
    if (x < 0 || y < 0 || int64_t(x) + width > picture->width() ||
        int64_t(y) + height > picture->height()) {
        throw base::ArrayIndexOutOfBoundsException("getRGB region outside the picture");
    }
    // A negative scanlength stores the rows bottom up, so the lowest index may belong to the last
    // row. With offset 20, scanlength -10, width 10 and height 3, rowSpan is -20 and the indexes
    // run from 0 to 29. Both ends are checked before any copying, so a throw leaves rgbData
    // untouched.
    const int64_t rowSpan = int64_t(height - 1) * scanlength;
    const int64_t first = int64_t(offset) + std::min<int64_t>(0, rowSpan);
    const int64_t last = int64_t(offset) + std::max<int64_t>(0, rowSpan) + width - 1;
    if (first < 0 || last >= int64_t(rgbData.size())) {
        throw base::ArrayIndexOutOfBoundsException("getRGB region outside the pixel array");
    }
    for (int32_t j = 0; j < height; ++j) {
        std::memcpy(rgbData.data() + offset + int64_t(j) * scanlength, picture->row(y + j) + x,
                    size_t(width) * 4);
    }
}

// One leading slash is dropped to form the archive path. A missing entry, a short read or a base
// exception all give null, whereas an entry of size 0 gives an empty vector.
std::shared_ptr<std::vector<int8_t>> Image::_loadFile_(const std::u16string& name) {
    std::string path = base::toUtf8(name);
    if (!path.empty() && path[0] == '/') path.erase(0, 1);
    try {
        auto stream = platform::Archive::open(path);
        if (!stream) return nullptr;
        const int32_t size = stream->available();
        if (size < 0) return nullptr;
        auto bytes = std::make_shared<std::vector<int8_t>>(size_t(size));
        int32_t filled = 0;
        // A read may deliver fewer bytes than asked for, so reading continues from where the last
        // one stopped until the announced size is reached or the stream ends.
        while (filled < size) {
            const int32_t n = stream->read(bytes->data() + filled, size - filled);
            if (n < 0) break;
            filled += n;
        }
        stream->close();
        return filled == size ? bytes : nullptr;
    } catch (const base::Exception&) {
        return nullptr;
    }
}

std::shared_ptr<Image> Image::createDrawable(int32_t width, int32_t height, int32_t rgb) {
    if (width <= 0 || height <= 0) {
        throw base::IllegalArgumentException("Width (" + std::to_string(width) + ") and height (" +
                                             std::to_string(height) + ") cannot be <= 0");
    }
    auto img = std::make_shared<Image>();
    img->buffImage = std::make_shared<platform::RasterImage>(width, height);
    img->graphics = std::make_shared<Graphics>();
    Graphics& g = *img->graphics;
    g.sg = std::make_shared<platform::RasterGraphics>(img->buffImage);
    g.currentFont = Font::getCachedFont(0, 0, 0);
    // Only the colour field is set here; createImage calls setColor as well before it fills the
    // surface.
    g.emuColorRGB = rgb;
    return img;
}

std::shared_ptr<Image> Image::createImage(int32_t width, int32_t height) {
    return createImage(width, height, 0xFFFFFF);
}

std::shared_ptr<Image> Image::createImage(int32_t width, int32_t height, int32_t color) {
    announce();
    core::DebugOutput::println("createImage(" + sizeText(width, height) + ")");
    auto img = createDrawable(width, height, color);
    img->graphics->setColor(color);
    img->graphics->fillRect(0, 0, width, height);
    return img;
}

std::shared_ptr<platform::RasterImage> Image::copyOf(const platform::RasterImage& picture) {
    auto copy = std::make_shared<platform::RasterImage>(picture.width(), picture.height());
    platform::RasterGraphics(copy).drawImage(picture, 0, 0);
    // The opaque flag is set separately from the pixels, so the copy has to be given the source's
    // value.
    copy->setOpaque(picture.isOpaque());
    return copy;
}

std::shared_ptr<core::Texture> Image::textureOf(
    const std::shared_ptr<platform::RasterImage>& raster) {
    if (!raster) return nullptr;
    return core::GLMaster::createTexture(*raster);
}

std::shared_ptr<Image> Image::createImage(std::shared_ptr<platform::RasterImage> img) {
    announce();
    core::DebugOutput::println("Image.createImage(byte[], offset, length)");
    auto result = std::make_shared<Image>();
    if (!img) return result;
    // The copy is made before the pointer is moved into `image`, since the move leaves `img` null.
    result->buffImage = copyOf(*img);
    result->image = std::move(img);
    if (core::GLMaster::enabled && core::GLMaster::initialized) {
        result->glTexture = textureOf(result->buffImage);
    }
    return result;
}

std::shared_ptr<platform::RasterImage> Image::decode(std::vector<int8_t> bytes) {
    // The bytes are held in a shared buffer because the fallback decoder needs them again after
    // the PNG reader has thrown.
    auto shared = std::make_shared<std::vector<int8_t>>(std::move(bytes));
    std::shared_ptr<platform::RasterImage> picture;
    try {
        core::ByteArray data(shared);
        core::PNGReader reader;
        picture = reader.read(data);
    } catch (const base::Exception&) {
        // Only an exception from the PNG reader leads here; a null picture returned by it is
        // passed on as null.
        picture = platform::ImageDecoder::decode(
            {reinterpret_cast<const uint8_t*>(shared->data()), shared->size()});
    }
    if (picture && picture->width() <= 0) return nullptr;
    return picture;
}

std::shared_ptr<Image> Image::internalCreateImage(const std::vector<int8_t>& data, int32_t offset,
                                                  int32_t length) {
    announce();
    auto picture = decode(copyRange(data, offset, length));
    if (!picture) return nullptr;
    auto img = std::make_shared<Image>();
    img->image = std::move(picture);
    return img;
}

std::shared_ptr<Image> Image::createImage(const std::vector<int8_t>& data, int32_t offset,
                                          int32_t length) {
    auto img = internalCreateImage(data, offset, length);
    if (!img) {
        imageIsNull();
        return nullptr;
    }
    // The temporary Image only carries the decoded picture, which moves into a new Image that gets
    // the OpenGL extras.
    return createDecodedImage(std::move(img->image));
}

std::shared_ptr<Image> Image::createDecodedImage(std::shared_ptr<platform::RasterImage> picture) {
    auto img = std::make_shared<Image>();
    img->image = std::move(picture);
    if (img->image && core::GLMaster::enabled) {
        // The copy needs only the enabled flag, while the texture also waits for initialization,
        // so an image made earlier has a copy but no texture.
        img->buffImage = copyOf(*img->image);
        if (core::GLMaster::initialized) img->glTexture = textureOf(img->buffImage);
    }
    return img;
}

std::shared_ptr<Image> Image::createImage(const std::u16string& name) {
    announce();
    core::DebugOutput::println(u"Image.createImage(" + name + u")");
    auto bytes = _loadFile_(name);
    // A resource that cannot be loaded throws, while one that loads but cannot be decoded returns
    // null.
    if (!bytes) throw base::NullPointerException("no resource " + base::toUtf8(name));
    auto picture = decode(std::move(*bytes));
    if (!picture) {
        imageIsNull();
        return nullptr;
    }
    auto img = std::make_shared<Image>();
    img->image = std::move(picture);
    if (core::GLMaster::enabled && core::GLMaster::initialized) {
        std::string file = base::toUtf8(name);
        if (!file.empty() && file[0] == '/') file.erase(0, 1);
        // This texture is requested by file name, with the slash dropped as in _loadFile_, and no
        // raster copy is made.
        img->glTexture = core::GLMaster::createTexture(file);
    }
    return img;
}

std::shared_ptr<Image> Image::createImage(base::InputStream*) {
    announce();
    core::DebugOutput::println("Image.createImage(InputStream) TBD!!!");
    imageIsNull();
    return nullptr;
}

std::shared_ptr<Image> Image::createImage(const std::shared_ptr<Image>&) {
    announce();
    core::DebugOutput::println("Image.createImage(Image) TBD!!!");
    imageIsNull();
    return nullptr;
}

std::shared_ptr<Image> Image::createImage(const std::shared_ptr<Image>&, int32_t, int32_t, int32_t,
                                          int32_t, int32_t) {
    announce();
    core::DebugOutput::println("Image.createImage(Image,i,i,i,i,i) TBD!!!");
    imageIsNull();
    return nullptr;
}

std::shared_ptr<Image> Image::createRGBImage(const std::vector<int32_t>& rgb, int32_t width,
                                             int32_t height, bool processAlpha) {
    announce();
    core::DebugOutput::println("Image.createRGBImage(" + sizeText(width, height) + ")");
    auto img = createDrawable(width, height, 0);
    // createDrawable has already rejected sizes of zero or less, so both casts are of positive
    // values.
    const size_t n = size_t(width) * size_t(height);
    if (rgb.size() < n) {
        throw base::ArrayIndexOutOfBoundsException("createRGBImage: " + std::to_string(rgb.size()) +
                                                   " pixels for " + sizeText(width, height));
    }
    uint32_t* out = img->buffImage->pixels();
    std::memcpy(out, rgb.data(), n * 4);
    if (!processAlpha) {
        // Without alpha processing the top byte is forced to full, so 0x00123456 becomes
        // 0xFF123456. Otherwise the caller's alpha stays as given.
        for (size_t i = 0; i < n; ++i) out[i] |= 0xFF000000u;
        img->buffImage->setOpaque(true);
    }
    return img;
}

}  // namespace lcdui
