#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "base/ProcessState.h"
#include "platform/raster/RasterImage.h"

namespace core {

class Texture;

// Turns pictures into power-of-two textures: ARGB rasters (uploaded on every
// request), image files under "res/" (uploaded once per name and kept) and
// empty textures of a size. Calls need the OpenGL context (GLContextScope).
class TextureLoader {
  public:
    TextureLoader() = default;
    virtual ~TextureLoader() = default;

    virtual std::shared_ptr<Texture> getTexture(int32_t width, int32_t height);
    virtual std::shared_ptr<Texture> getTexture(int32_t width, int32_t height,
                                                int32_t internalFormat, int32_t minFilter,
                                                int32_t magFilter);
    virtual std::shared_ptr<Texture> getTexture(const platform::RasterImage& img);
    virtual std::shared_ptr<Texture> getTexture(const platform::RasterImage& img, int32_t target,
                                                int32_t internalFormat, int32_t minFilter,
                                                int32_t magFilter);
    virtual std::shared_ptr<Texture> getTexture(const std::string& name);
    virtual std::shared_ptr<Texture> getTexture(const std::string& name, int32_t target,
                                                int32_t internalFormat, int32_t minFilter,
                                                int32_t magFilter);

    // 2 for n of 2 or less, else the smallest power of two not below n;
    // IllegalArgumentException where that passes the 32-bit range.
    static int32_t get2Fold(int32_t n);
    // Picture uploads since the process started.
    static int64_t uploadCount() { return s_uploads.load(); }

  private:
    // The picture in the top-left corner of transparent power-of-two storage,
    // rows from the top down, 4 bytes a pixel (RGBA) or 3 (RGB, opaque pictures).
    std::vector<uint8_t> convertImageData(const platform::RasterImage& img, Texture& texture,
                                          bool alpha);
    std::shared_ptr<Texture> createTextureID(int32_t target);
    // Every pixel has alpha 255, whatever the picture knows of itself.
    static bool allOpaque(const platform::RasterImage& img);
    static std::shared_ptr<platform::RasterImage> loadImage(const std::string& name);

    std::unordered_map<std::string, std::shared_ptr<Texture>> table;
    struct ProcessData {
        std::atomic<int64_t> s_uploads{0};
    };
    static ProcessData& processData() { return base::ProcessState::of<ProcessData>(); }

    static constinit inline auto& s_uploads = base::ProcessState::of<ProcessData>().s_uploads;
};

}  // namespace core
