#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace m3g {

// One mipmap level of a texture. Duplicated textures share the level bytes.
class TextureImage2D final {
  public:
    using Pixels = std::shared_ptr<const std::vector<uint8_t>>;

    // Null pixels are a RuntimeException "null pixels!".
    explicit TextureImage2D(Pixels pixels);

    const Pixels& getPixels() const;
    void setImage(Pixels pixels);

  private:
    Pixels pixels;
};

}  // namespace m3g
