#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "m3g/GLApi.h"
#include "m3g/Object3D.h"

namespace m3g {

class CompositingMode;
class Fog;
class Material;
class PolygonMode;
class Texture2D;

// The rendering state a submesh or sprite is drawn with: layer, component
// objects and one texture per unit. Components are shared, not owned.
class Appearance : public Object3D {
  public:
    static constexpr int32_t NUM_TEXTURE_UNITS = 2;

    Appearance() = default;

    int32_t applyAnimation(int32_t worldTime) override;
    std::shared_ptr<Object3D> createClone() const override;
    int32_t doGetReferences(References* refs) const override;

    // All state for a submesh; absent components load their defaults.
    virtual void apply(GLApi& gl, float alphaFactor);
    // Compositing and fog for one sprite pass; texturing off on every unit.
    virtual void applySprite(GLApi& gl, bool colorPass, bool alphaPass);
    virtual std::shared_ptr<CompositingMode> getCompositingMode() const;
    virtual std::shared_ptr<Fog> getFog() const;
    virtual int32_t getLayer() const;
    virtual std::shared_ptr<Material> getMaterial() const;
    virtual std::shared_ptr<PolygonMode> getPolygonMode() const;
    // layer x 2^25, plus 2^24 when blended: the render queue draws in ascending order.
    virtual int32_t getSortKey() const;
    virtual std::shared_ptr<Texture2D> getTexture(int32_t unit) const;
    // The VertexBuffer arrays a submesh drawn with this appearance needs.
    virtual int32_t getVertexMask() const;
    virtual void setCompositingMode(std::shared_ptr<CompositingMode> mode);
    virtual void setFog(std::shared_ptr<Fog> fog);
    // -63 .. 63
    virtual void setLayer(int32_t layer);
    virtual void setMaterial(std::shared_ptr<Material> material);
    virtual void setPolygonMode(std::shared_ptr<PolygonMode> mode);
    virtual void setTexture(int32_t unit, std::shared_ptr<Texture2D> texture);

  private:
    static void checkUnit(int32_t unit);

    std::shared_ptr<CompositingMode> compositingMode;
    std::shared_ptr<Fog> fog;
    int32_t layer = 0;
    std::shared_ptr<PolygonMode> polygonMode;
    std::shared_ptr<Material> material;
    std::array<std::shared_ptr<Texture2D>, NUM_TEXTURE_UNITS> textures;
};

}  // namespace m3g
