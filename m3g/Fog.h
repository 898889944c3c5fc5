/*
 * A scene object that keeps the settings of both fog modes side by side, so switching the mode
 * back finds the earlier values. A new object is linear, black, and runs from distance 0 to 1.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "m3g/GLApi.h"
#include "m3g/Object3D.h"

namespace m3g {

// Exponential or linear fog with a colour.
class Fog : public Object3D {
  public:
    // The engine's own mode numbers, not GL's; apply translates them, and setMode accepts no
    // others.
    static constexpr int32_t EXPONENTIAL = 80;
    static constexpr int32_t LINEAR = 81;

    Fog() = default;

    std::shared_ptr<Object3D> createClone() const override;
    bool isCompatible(const AnimationTrack& track) const override;
    void updateProperty(int32_t property, std::span<const float> value) override;

    virtual void apply(GLApi& gl) const;
    virtual int32_t getColor() const;
    virtual float getDensity() const;
    virtual float getFarDistance() const;
    virtual int32_t getMode() const;
    virtual float getNearDistance() const;
    // Keeps the low 24 bits.
    virtual void setColor(int32_t rgb);
    virtual void setDensity(float density);
    // Any distances, also near beyond far.
    virtual void setLinear(float near, float far);
    virtual void setMode(int32_t mode);

    // Static, so fog can be switched off where there is no Fog object.
    static void applyDefaults(GLApi& gl);

  private:
    int32_t fogColor = 0;
    float fogDensity = 1.0f;
    float fogStart = 0.0f;
    float fogEnd = 1.0f;
    int32_t fogMode = LINEAR;
};

}  // namespace m3g
