#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "m3g/GLApi.h"
#include "m3g/Node.h"
#include "m3g/Transform.h"
#include "m3g/Vec4f.h"

namespace m3g {

// A fixed-function light: ambient, directional, omni or spot, with colour,
// intensity and attenuation. Never hit by picking.
class Light : public Node {
  public:
    static constexpr int32_t AMBIENT = 128;
    static constexpr int32_t DIRECTIONAL = 129;
    static constexpr int32_t OMNI = 130;
    static constexpr int32_t SPOT = 131;

    static const Vec4f LOCAL_ORIGIN;
    static const Vec4f POSITIVE_Z_AXIS;
    static const Vec4f NEGATIVE_Z_AXIS;
    static const Vec4f ZERO;

    using Node::copy;

    Light() = default;

    std::shared_ptr<Object3D> createClone() const override;
    bool isCompatible(const AnimationTrack& track) const override;
    bool rayIntersect(int32_t scopeMask, std::span<const float> ray, RayIntersection& ri,
                      const Transform& t) override;
    // A light visible below the queue's root goes to the queue's light list.
    void setupRender(RenderQueue& queue, Node* from, const Transform& t) override;
    void updateProperty(int32_t property, std::span<const float> value) override;

    // Sets up OpenGL light index in the light's own coordinates.
    virtual void apply(GLApi& gl, int32_t index) const;
    virtual int32_t getColor() const;
    virtual float getConstantAttenuation() const;
    virtual float getIntensity() const;
    virtual float getLinearAttenuation() const;
    virtual int32_t getMode() const;
    virtual float getQuadraticAttenuation() const;
    virtual float getSpotAngle() const;
    virtual float getSpotExponent() const;
    virtual void getTransformToCamera(Transform& out) const;
    // Refuses a negative value and all three 0.
    virtual void setAttenuation(float constant, float linear, float quadratic);
    // Keeps the low 24 bits.
    virtual void setColor(int32_t rgb);
    virtual void setIntensity(float value);
    virtual void setMode(int32_t value);
    virtual void setSpotAngle(float angle);
    virtual void setSpotExponent(float exponent);
    // Set by the renderer while it collects lights.
    virtual void setTransformToCamera(const Transform& t);

  private:
    float constantAttenuation = 1;
    float linearAttenuation = 0;
    float quadraticAttenuation = 0;
    float intensity = 1.0f;
    int32_t color = 0xFFFFFF;
    int32_t mode = DIRECTIONAL;
    float spotAngle = 45;
    float spotExponent = 0;
    Transform transformToCamera;
};

}  // namespace m3g
