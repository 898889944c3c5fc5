#pragma once

#include <cstdint>

namespace core {

// One OpenGL texture: a picture in the top-left corner of power-of-two
// storage, with the ratios of picture to storage size that give the texture
// coordinates of the picture's far edges. The GL name is deleted when the
// last holder lets the record go.
class Texture {
  public:
    int32_t target = 0;
    int32_t textureID = 0;
    int32_t height = 0;
    int32_t width = 0;
    int32_t texWidth = 0;
    int32_t texHeight = 0;
    float widthRatio = 0.0f;
    float heightRatio = 0.0f;
    // Every pixel of the picture has alpha 255: drawn plainly it needs no blend.
    bool opaque = false;

    Texture(int32_t glTarget, int32_t glName);
    virtual ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    virtual void bind();
    // The ratios, not pixel sizes.
    virtual float getHeight() { return heightRatio; }
    virtual int32_t getImageHeight() { return height; }
    virtual int32_t getImageWidth() { return width; }
    virtual int32_t getTextureID() { return textureID; }
    virtual float getWidth() { return widthRatio; }
    virtual void setHeight(int32_t h);
    virtual void setTextureHeight(int32_t th);
    virtual void setTextureWidth(int32_t tw);
    virtual void setWidth(int32_t w);

  private:
    void recomputeHeightRatio();
    void recomputeWidthRatio();

    uint64_t m_generation;
};

}  // namespace core
