/*
 * Stores image pixels as direct component bytes or as palette indices, and hands out component
 * bytes for upload. The constructors validate format, size and array lengths through shared
 * helpers before they copy or allocate. Each pixel change raises a version number, and getImage
 * compares it with the version of its cached palette expansion to decide whether to rebuild. The
 * dirty flag is separate: getImage clears it for whichever reader comes first, while the version
 * keeps growing.
 */
#include "m3g/Image2D.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <string>

#include "base/Errors.h"
#include "emulator/profile/lcdui/Image.h"
#include "m3g/GLApi.h"

namespace m3g {

namespace {

// One index byte can reach entries 0 to 255, so palette bytes beyond these are unreachable.
constexpr size_t PALETTE_ENTRIES = 256;

}  // namespace

size_t Image2D::checkedSize(int32_t format, int32_t width, int32_t height) {
    const int32_t components = getNumComponents(format);
    // Zero components is how getNumComponents reports an unknown format. Refusing it here lets
    // later code divide by the component count.
    if (components == 0) {
        throw base::IllegalArgumentException("image format " + std::to_string(format));
    }
    if (width < 1 || height < 1) {
        throw base::IllegalArgumentException("image size " + std::to_string(width) + "x" +
                                             std::to_string(height));
    }
    const int64_t bytes = int64_t{width} * height * components;
    if (bytes > std::numeric_limits<int32_t>::max()) {
        throw base::IllegalArgumentException("image too large");
    }
    return static_cast<size_t>(bytes);
}

size_t Image2D::checkedMutableSize(int32_t format, int32_t width, int32_t height) {
    const size_t bytes = checkedSize(format, width, height);
    // The limit itself is allowed: 1024 x 1024 RGBA takes exactly 4194304 bytes and passes.
    if (bytes > MAX_MUTABLE_BYTES) {
        throw base::IllegalArgumentException("mutable image too large");
    }
    return bytes;
}

// Tells a missing array from a short one, each with its own exception. A longer array is accepted
// and cut to the required length, so callers can copy the whole result.
std::span<const uint8_t> Image2D::required(std::optional<std::span<const uint8_t>> array,
                                           size_t length, const char* what) {
    if (!array) {
        throw base::NullPointerException(std::string(what) + " is null");
    }
    if (array->size() < length) {
        throw base::IllegalArgumentException(std::string(what) + " hold " +
                                             std::to_string(array->size()) + " of " +
                                             std::to_string(length) + " bytes");
    }
    return array->first(length);
}

Image2D::Image2D(int32_t fmt, int32_t w, int32_t h)
    : pixels(checkedMutableSize(fmt, w, h), 0xFF),
      width(w),
      height(h),
      numComponents(getNumComponents(fmt)),
      format(fmt),
      mutable_(true) {}

Image2D::Image2D(int32_t fmt, int32_t w, int32_t h, std::optional<std::span<const uint8_t>> data)
    : width(w), height(h), numComponents(getNumComponents(fmt)), format(fmt) {
    // checkedSize is evaluated as an argument, so a bad format or size is reported ahead of a
    // missing array.
    const auto source = required(data, checkedSize(fmt, w, h), "pixels");
    pixels.assign(source.begin(), source.end());
}

Image2D::Image2D(int32_t fmt, int32_t w, int32_t h, std::optional<std::span<const uint8_t>> data,
                 std::optional<std::span<const uint8_t>> pal)
    : palettised(true), width(w), height(h), numComponents(getNumComponents(fmt)), format(fmt) {
    // Called for its checks alone. Its byte count is dropped because a palettised image stores one
    // byte per pixel whatever the format.
    checkedSize(fmt, w, h);
    const auto indices = required(data, size_t(w) * size_t(h), "pixels");
    if (!pal) {
        throw base::NullPointerException("palette is null");
    }
    const size_t full = PALETTE_ENTRIES * size_t(numComponents);
    // Only a palette shorter than full must consist of whole entries. For RGB full is 768: 30
    // bytes give ten entries, 31 are refused, and 800 are accepted with the last 32 ignored. An
    // empty palette passes too, and getImage then throws at the first index.
    if (pal->size() < full && pal->size() % size_t(numComponents) != 0) {
        throw base::IllegalArgumentException("palette of " + std::to_string(pal->size()) +
                                             " bytes");
    }
    pixels.assign(indices.begin(), indices.end());
    const auto entries = pal->first(std::min(pal->size(), full));
    palette.assign(entries.begin(), entries.end());
}

Image2D::Image2D(int32_t fmt, const std::shared_ptr<base::Object>& source) {
    if (!source) {
        throw base::NullPointerException("image is null");
    }
    auto* image = dynamic_cast<lcdui::Image*>(source.get());
    if (image == nullptr) {
        throw base::IllegalArgumentException("not an image");
    }
    const int32_t w = image->getWidth();
    const int32_t h = image->getHeight();
    pixels.resize(checkedSize(fmt, w, h));
    // The handset image is read as packed ARGB with a row stride of w, then converted to the
    // requested format in one pass.
    std::vector<int32_t> argb(size_t(w) * size_t(h));
    image->getRGB(argb, 0, w, 0, 0, w, h);
    convertRGBAPixels(fmt, pixels, argb);
    width = w;
    height = h;
    numComponents = getNumComponents(fmt);
    format = fmt;
}

// The constructors used here produce immutable images, so mutability is carried over afterwards.
// The expanded copy travels with both version numbers, which lets the clone reuse it without
// expanding again.
std::shared_ptr<Object3D> Image2D::createClone() const {
    std::shared_ptr<Image2D> clone =
        palettised ? std::make_shared<Image2D>(format, width, height, pixels, palette)
                   : std::make_shared<Image2D>(format, width, height, pixels);
    clone->copy(*this);
    clone->cleanImage = cleanImage;
    clone->dirty = dirty;
    clone->version = version;
    clone->cleanVersion = cleanVersion;
    clone->mutable_ = mutable_;
    return clone;
}

int32_t Image2D::getFormat() const {
    return format;
}

int32_t Image2D::getHeight() const {
    return height;
}

std::span<const uint8_t> Image2D::getImage() {
    if (!palettised) {
        dirty = false;
        return pixels;
    }
    // Any version change makes the copy stale, including one from setDirty(true). Repeated reads
    // in between return the same buffer.
    if (!cleanImage || cleanVersion != version) {
        const size_t c = size_t(numComponents);
        const size_t entries = palette.size() / c;
        std::vector<uint8_t> expanded(pixels.size() * c);
        for (size_t i = 0; i < pixels.size(); ++i) {
            const size_t index = pixels[i];
            // A short palette leaves indices without an entry.
            if (index >= entries) {
                throw base::ArrayIndexOutOfBoundsException("palette index " +
                                                           std::to_string(index));
            }
            // With RGB, index 5 copies palette bytes 15 to 17.
            std::memcpy(expanded.data() + i * c, palette.data() + index * c, c);
        }
        // Stored only once every index has resolved. If one throws, the previous copy, its version
        // and the dirty flag stay as they were.
        cleanImage = std::move(expanded);
        cleanVersion = version;
    }
    dirty = false;
    return *cleanImage;
}

int32_t Image2D::getNumComponents() const {
    return numComponents;
}

int32_t Image2D::getWidth() const {
    return width;
}

bool Image2D::isDirty() const {
    return dirty;
}

bool Image2D::isMutable() const {
    return mutable_;
}

void Image2D::set(int32_t x, int32_t y, int32_t w, int32_t h,
                  std::optional<std::span<const uint8_t>> data) {
    if (!mutable_) {
        throw base::IllegalStateException("image is immutable");
    }
    // The sums are widened to 64 bits because x near the int32 maximum plus w would overflow and
    // could slip past the bound.
    if (x < 0 || y < 0 || w < 1 || h < 1 || int64_t{x} + w > width || int64_t{y} + h > height) {
        throw base::IllegalArgumentException("rectangle outside the image");
    }
    const size_t row = size_t(w) * size_t(numComponents);
    const auto source = required(data, row * size_t(h), "pixels");
    for (size_t j = 0; j < size_t(h); ++j) {
        // The source rows are tightly packed while the image's rows are width pixels apart. In an
        // RGB image 4 pixels wide, the rectangle at (1, 2) starts at byte (2 * 4 + 1) * 3 = 27.
        const size_t at = ((size_t(y) + j) * size_t(width) + size_t(x)) * size_t(numComponents);
        std::memcpy(pixels.data() + at, source.data() + j * row, row);
    }
    dirty = true;
    // Lets readers that track versions notice the change even after another reader has cleared
    // dirty.
    ++version;
}

void Image2D::setDirty(bool d) {
    dirty = d;
    // Clearing the flag leaves the version alone, since the pixels did not change; raising it
    // counts as a change and forces a palette expansion to be rebuilt.
    if (d) {
        ++version;
    }
}

uint64_t Image2D::getVersion() const {
    return version;
}

int32_t Image2D::getGLFormat(int32_t fmt) {
    switch (fmt) {
        case ALPHA:
            return GLApi::ALPHA;
        case LUMINANCE:
            return GLApi::LUMINANCE;
        case LUMINANCE_ALPHA:
            return GLApi::LUMINANCE_ALPHA;
        case RGBA:
            return GLApi::RGBA;
        default:
            return GLApi::RGB;
    }
}

int32_t Image2D::getNumComponents(int32_t fmt) {
    switch (fmt) {
        case ALPHA:
        case LUMINANCE:
            return 1;
        case LUMINANCE_ALPHA:
            return 2;
        case RGB:
            return 3;
        case RGBA:
            return 4;
        default:
            return 0;
    }
}

void Image2D::convertRGBAPixels(int32_t fmt, std::span<uint8_t> dst,
                                std::span<const int32_t> argb) {
    const size_t c = size_t(getNumComponents(fmt));
    if (c == 0) {
        throw base::IllegalArgumentException("image format " + std::to_string(fmt));
    }
    // Checked up front so that nothing is written when the destination is too short. Bytes beyond
    // the converted pixels are left untouched.
    if (dst.size() < argb.size() * c) {
        throw base::ArrayIndexOutOfBoundsException("destination holds " +
                                                   std::to_string(dst.size()) + " bytes");
    }
    for (size_t i = 0; i < argb.size(); ++i) {
        // Made unsigned so that the shifts bring in zeros when the alpha byte sets the sign bit.
        const auto p = static_cast<uint32_t>(argb[i]);
        uint8_t* out = dst.data() + i * c;
        const auto a = static_cast<uint8_t>(p >> 24);
        const auto r = static_cast<uint8_t>(p >> 16);
        const auto g = static_cast<uint8_t>(p >> 8);
        const auto b = static_cast<uint8_t>(p);
        switch (fmt) {
            case ALPHA:
            // Both one-byte formats store the mean of the colour channels; the source's alpha
            // plays no part.
            case LUMINANCE:
                out[0] = static_cast<uint8_t>(getRGBAverage(argb[i]));
                break;
            case LUMINANCE_ALPHA:
                out[0] = static_cast<uint8_t>(getRGBAverage(argb[i]));
                out[1] = a;
                break;
            case RGBA:
                out[3] = a;
                [[fallthrough]];
            // Only RGB and the RGBA fall-through get here, because unknown formats were refused
            // above.
            default:
                out[0] = r;
                out[1] = g;
                out[2] = b;
                break;
        }
    }
}

int32_t Image2D::getRGBAverage(int32_t argb) {
    const auto p = static_cast<uint32_t>(argb);
    // 0x80FF6400 gives (255 + 100 + 0) / 3 = 118, with alpha ignored. The largest sum, 765, gives
    // 255, so the result always fits a byte.
    return static_cast<int32_t>((((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF)) / 3);
}

}  // namespace m3g
