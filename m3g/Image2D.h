#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "m3g/Object3D.h"

namespace base {
class Object;
}

namespace m3g {

// The pixels of textures, sprites and backgrounds: width x height pixels,
// rows from the top, components in the order the format names them, or one
// palette index per pixel. Missing arrays are std::nullopt.
class Image2D : public Object3D {
  public:
    static constexpr int32_t ALPHA = 96;
    static constexpr int32_t LUMINANCE = 97;
    static constexpr int32_t LUMINANCE_ALPHA = 98;
    static constexpr int32_t RGB = 99;
    static constexpr int32_t RGBA = 100;

    // The most bytes a mutable image holds: its size comes from nothing but
    // the caller's word (a scene file's, say), not from pixels it brings along.
    static constexpr size_t MAX_MUTABLE_BYTES = size_t{4} << 20;

    // Mutable, every byte 0xFF; more than MAX_MUTABLE_BYTES is refused.
    Image2D(int32_t format, int32_t width, int32_t height);
    // Immutable copy of the first width x height x components bytes.
    Image2D(int32_t format, int32_t width, int32_t height,
            std::optional<std::span<const uint8_t>> pixels);
    // Immutable palettised image: one index byte per pixel and up to 256
    // palette entries of the format's components.
    Image2D(int32_t format, int32_t width, int32_t height,
            std::optional<std::span<const uint8_t>> pixels,
            std::optional<std::span<const uint8_t>> palette);
    // Immutable copy of a handset lcdui::Image; any other object is refused.
    Image2D(int32_t format, const std::shared_ptr<base::Object>& image);

    std::shared_ptr<Object3D> createClone() const override;

    virtual int32_t getFormat() const;
    virtual int32_t getHeight() const;
    // The bytes to upload: the live pixels of a direct image (callers must not
    // keep the view past a change), else the palette-expanded copy. Clears dirty.
    virtual std::span<const uint8_t> getImage();
    virtual int32_t getNumComponents() const;
    virtual int32_t getWidth() const;
    // The pixels changed since getImage last read them. Several readers of one
    // image each compare getVersion with the version they last read instead.
    virtual bool isDirty() const;
    virtual bool isMutable() const;
    // Copies width x height pixels into the rectangle at (x, y) of a mutable image.
    virtual void set(int32_t x, int32_t y, int32_t width, int32_t height,
                     std::optional<std::span<const uint8_t>> pixels);
    virtual void setDirty(bool dirty);
    // Grows with every change of the pixels (set, or setDirty(true)).
    virtual uint64_t getVersion() const;

    // The GL pixel format of an image format.
    static int32_t getGLFormat(int32_t format);
    // Components per pixel of a format; 0 for anything else.
    static int32_t getNumComponents(int32_t format);
    // 0xAARRGGBB pixels into the format's bytes; grey is the truncated mean of R, G, B.
    static void convertRGBAPixels(int32_t format, std::span<uint8_t> dst,
                                  std::span<const int32_t> argb);
    static int32_t getRGBAverage(int32_t argb);

  private:
    // Checks format and size; returns the byte count of the direct pixels.
    static size_t checkedSize(int32_t format, int32_t width, int32_t height);
    static size_t checkedMutableSize(int32_t format, int32_t width, int32_t height);
    static std::span<const uint8_t> required(std::optional<std::span<const uint8_t>> array,
                                             size_t length, const char* what);

    std::vector<uint8_t> pixels;
    // Empty: not palettised.
    std::vector<uint8_t> palette;
    bool palettised = false;
    int32_t width = 1;
    int32_t height = 1;
    int32_t numComponents = 3;
    int32_t format = RGB;
    std::optional<std::vector<uint8_t>> cleanImage;
    bool dirty = true;
    uint64_t version = 0;
    // The version the palette-expanded copy was built from.
    uint64_t cleanVersion = 0;
    bool mutable_ = false;
};

}  // namespace m3g
