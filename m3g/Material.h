#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>

#include "m3g/GLApi.h"
#include "m3g/Object3D.h"

namespace m3g {

// Lighting colours and shininess of a submesh. Colours are 0xAARRGGBB.
class Material : public Object3D {
  public:
    static constexpr int32_t AMBIENT = 1024;
    static constexpr int32_t DIFFUSE = 2048;
    static constexpr int32_t EMISSIVE = 4096;
    static constexpr int32_t SPECULAR = 8192;
    static constexpr int32_t ALL_TARGET_MASK = AMBIENT | DIFFUSE | EMISSIVE | SPECULAR;

    Material() = default;

    std::shared_ptr<Object3D> createClone() const override;
    bool isCompatible(const AnimationTrack& track) const override;
    // Animated colours keep their alpha byte, unlike those set by setColor.
    void updateProperty(int32_t property, std::span<const float> value) override;

    // The diffuse alpha is multiplied by alphaFactor.
    virtual void apply(GLApi& gl, float alphaFactor);
    // Exactly one target.
    virtual int32_t getColor(int32_t target) const;
    virtual float getShininess() const;
    virtual bool isVertexColorTrackingEnabled() const;
    // Any non-empty set of targets; only the diffuse colour keeps its alpha.
    virtual void setColor(int32_t target, int32_t argb);
    virtual void setShininess(float shininess);
    virtual void setVertexColorTrackingEnable(bool enable);

    // The state of an absent material: no colour material, no lighting.
    static void applyDefaults(GLApi& gl);

  private:
    std::array<float, 4> tempColor{};
    int32_t ambientColor = 0x333333;
    int32_t diffuseColor = static_cast<int32_t>(0xFFCCCCCCu);
    int32_t emissiveColor = 0;
    int32_t specularColor = 0;
    float shininess = 0;
    bool vertexColorTracking = false;
};

}  // namespace m3g
