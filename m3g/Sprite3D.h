#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>

#include "m3g/Node.h"
#include "m3g/Transform.h"

namespace m3g {

class Appearance;
class Image2D;

// A screen-aligned crop of an image at a point of the scene: scaled sprites
// are one unit wide and high in their own coordinates, unscaled ones keep
// the crop's pixel size. A negative crop size mirrors the sprite.
class Sprite3D : public Node {
  public:
    // The largest crop side, the renderer's largest texture side.
    static constexpr int32_t maxCropDimension = 256;
    // Added to the appearance's sort key so sprites draw after meshes of the same layer.
    static constexpr int32_t SORT_KEY_OFFSET = 1 << 23;

    using Node::copy;

    Sprite3D(bool scaled, const std::shared_ptr<Image2D>& image,
             const std::shared_ptr<Appearance>& appearance);

    int32_t applyAnimation(int32_t worldTime) override;
    std::shared_ptr<Object3D> createClone() const override;
    int32_t doGetReferences(References* refs) const override;
    // The crop drawn with raster operations, centred on the projected origin.
    void doRender(Graphics3D& g3d, int32_t submeshIndex) override;
    bool isCompatible(const AnimationTrack& track) const override;
    // Only scaled sprites with an appearance are hit, by picks through a camera;
    // the distance is the ray parameter at the sprite's depth, as for meshes.
    bool rayIntersect(int32_t scopeMask, std::span<const float> ray, RayIntersection& ri,
                      const Transform& t) override;
    void setupRender(RenderQueue& queue, Node* from, const Transform& t) override;
    // CROP of two or four values; sizes clamped to the largest crop side.
    void updateProperty(int32_t property, std::span<const float> value) override;

    virtual std::shared_ptr<Appearance> getAppearance() const;
    // Negative when mirrored.
    virtual int32_t getCropHeight() const;
    virtual int32_t getCropWidth() const;
    virtual int32_t getCropX() const;
    virtual int32_t getCropY() const;
    virtual std::shared_ptr<Image2D> getImage() const;
    virtual const Transform& getTransformToCamera() const;
    virtual bool isScaled() const;
    virtual void setAppearance(const std::shared_ptr<Appearance>& appearance);
    virtual void setCrop(int32_t x, int32_t y, int32_t width, int32_t height);
    // The crop becomes the image, up to the largest crop side.
    virtual void setImage(const std::shared_ptr<Image2D>& image);

  private:
    void storeWidth(int32_t width);
    void storeHeight(int32_t height);
    // Alpha of image pixel (x, y); 255 for formats without alpha.
    int32_t alphaAt(int32_t x, int32_t y) const;

    bool scaled;
    std::shared_ptr<Image2D> image;
    std::array<int32_t, 4> crop{};
    std::shared_ptr<Appearance> appearance;
    Transform transformToCamera;
    bool depthTest = true;
    bool flipX = false;
    bool flipY = false;
};

}  // namespace m3g
