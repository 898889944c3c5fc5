#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/Object.h"
#include "base/Streams.h"
#include "platform/raster/RasterImage.h"

namespace core {
class Texture;
}

namespace lcdui {

class Graphics;

// The profile's picture: a decoded picture (`image`), an ARGB raster copy
// (`buffImage`, the drawing surface of mutable images), an OpenGL texture and,
// for images made to be drawn on, their own Graphics. The toolkit and the game
// read and write the fields directly.
class Image : public base::Object {
  public:
    std::shared_ptr<core::Texture> glTexture;
    std::shared_ptr<platform::RasterImage> image;
    std::shared_ptr<platform::RasterImage> buffImage;
    std::shared_ptr<Graphics> graphics;

    Image();
    ~Image() override;

    virtual std::shared_ptr<Graphics> getGraphics();
    virtual int32_t getHeight();
    virtual void getRGB(std::vector<int32_t>& rgbData, int32_t offset, int32_t scanlength,
                        int32_t x, int32_t y, int32_t width, int32_t height);
    virtual int32_t getWidth();
    virtual bool isMutable();

    // A resource of the built-in archive read in full, or none.
    static std::shared_ptr<std::vector<int8_t>> _loadFile_(const std::u16string& name);

    static std::shared_ptr<Image> createImage(int32_t width, int32_t height);
    static std::shared_ptr<Image> createImage(int32_t width, int32_t height, int32_t color);
    static std::shared_ptr<Image> createImage(std::shared_ptr<platform::RasterImage> img);
    static std::shared_ptr<Image> createImage(const std::vector<int8_t>& data, int32_t offset,
                                              int32_t length);
    static std::shared_ptr<Image> createImage(const std::u16string& name);
    static std::shared_ptr<Image> createImage(base::InputStream* stream);
    static std::shared_ptr<Image> createImage(const std::shared_ptr<Image>& source);
    static std::shared_ptr<Image> createImage(const std::shared_ptr<Image>& source, int32_t x,
                                              int32_t y, int32_t width, int32_t height,
                                              int32_t transform);
    static std::shared_ptr<Image> createRGBImage(const std::vector<int32_t>& rgb, int32_t width,
                                                 int32_t height, bool processAlpha);
    // An immutable image of decoded pixels, with the drawing copy and texture
    // the OpenGL path needs; none gives an image without a picture.
    static std::shared_ptr<Image> createDecodedImage(
        std::shared_ptr<platform::RasterImage> picture);
    static std::shared_ptr<Image> internalCreateImage(const std::vector<int8_t>& data,
                                                      int32_t offset, int32_t length);

    // The picture of PNG (or other) bytes: the PNG reader, else the system
    // decoder; none when neither gives a picture.
    static std::shared_ptr<platform::RasterImage> decode(std::vector<int8_t> bytes);
    // A new raster of the picture's size with the picture drawn at (0, 0).
    static std::shared_ptr<platform::RasterImage> copyOf(const platform::RasterImage& picture);
    // The OpenGL path's texture of a raster copy (null until the back end exists).
    static std::shared_ptr<core::Texture> textureOf(
        const std::shared_ptr<platform::RasterImage>& raster);

  private:
    // A raster of width x height with a Graphics on it whose colour field is rgb.
    static std::shared_ptr<Image> createDrawable(int32_t width, int32_t height, int32_t rgb);
    static void announce();
};

}  // namespace lcdui
