#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "m3g/GLApi.h"
#include "m3g/Object3D.h"

namespace m3g {

class Image2D;

// What a frame is cleared to: a colour, and optionally an RGB or RGBA image
// crop scaled over the viewport, drawn once or tiled on each axis.
class Background : public Object3D {
  public:
    static constexpr int32_t BORDER = 32;
    static constexpr int32_t REPEAT = 33;

    Background() = default;

    std::shared_ptr<Object3D> createClone() const override;
    int32_t doGetReferences(References* refs) const override;
    bool isCompatible(const AnimationTrack& track) const override;
    // ALPHA and COLOR replace their bytes of the colour; CROP of two or four values.
    void updateProperty(int32_t property, std::span<const float> value) override;

    // Clears, then draws the image; an image whose format (Image2D's
    // constants) differs from targetFormat is refused before anything is done.
    virtual void apply(GLApi& gl, int32_t viewportWidth, int32_t viewportHeight,
                       int32_t targetFormat);
    virtual int32_t getColor() const;
    virtual int32_t getCropHeight() const;
    virtual int32_t getCropWidth() const;
    virtual int32_t getCropX() const;
    virtual int32_t getCropY() const;
    virtual std::shared_ptr<Image2D> getImage() const;
    virtual int32_t getImageModeX() const;
    virtual int32_t getImageModeY() const;
    virtual bool isColorClearEnabled() const;
    virtual bool isDepthClearEnabled() const;
    virtual void setColor(int32_t argb);
    virtual void setColorClearEnable(bool enable);
    virtual void setCrop(int32_t x, int32_t y, int32_t width, int32_t height);
    virtual void setDepthClearEnable(bool enable);
    // RGB or RGBA; the crop becomes the whole image.
    virtual void setImage(const std::shared_ptr<Image2D>& image);
    virtual void setImageMode(int32_t x, int32_t y);
    // Clears colour and depth to transparent black with both masks on.
    static void applyDefaults(GLApi& gl);

  private:
    void drawImage(GLApi& gl, int32_t w, int32_t h);

    int32_t color = 0;
    std::shared_ptr<Image2D> image;
    int32_t modeX = BORDER;
    int32_t modeY = BORDER;
    int32_t cropX = 0;
    int32_t cropY = 0;
    int32_t cropWidth = 0;
    int32_t cropHeight = 0;
    bool colorClearEnable = true;
    bool depthClearEnable = true;
};

}  // namespace m3g
